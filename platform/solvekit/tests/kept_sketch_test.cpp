// A document keeps the sketch of a solve for the next solve of the same structure: over a
// drag it must solve to the very bits of a sketch built anew at every step, also when an
// edit between two steps changes what the sketch is made of.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "com/ref.h"
#include "drawcore/elements/dimension.h"
#include "drawcore/elements/parametric.h"
#include "drawcore/elements/rectangle.h"
#include "drawcore/geometry_interfaces.h"
#include "solvekit_fixture.h"

namespace solvekit::testing {
namespace {

// Ten rectangles of four connected lines, level and at a pitch from each other, the third
// one's width a driving dimension; corners off their places.
struct Chain {
  std::vector<drawcore::Line*> all;
  std::vector<drawcore::Line*> firsts;
  drawcore::Dimension* width = nullptr;
  IUnknown* lengthBetween = nullptr;  // the pitch between the last two rectangles
  MovingPoint command;                // once it stands in for a corner, it moves at every step
  drawcore::Line* commanded = nullptr;
};

// The lines go from corner to corner, or where ends says (every line's ends, in order).
void PlaceChain(DocumentFixture& fixture, Chain& chain, const std::vector<double>& ends = {}) {
  unsigned seed = 11;
  const auto jitter = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return static_cast<double>((seed >> 8) % 1000) / 2000.0 - 0.25;
  };
  const auto place = [&](const double (&corners)[4][2], int k) {
    if (ends.empty()) return fixture.Place(corners[k][0], corners[k][1], corners[(k + 1) % 4][0], corners[(k + 1) % 4][1]);
    const double* at = ends.data() + 4 * chain.all.size();
    return fixture.Place(at[0], at[1], at[2], at[3]);
  };
  for (int i = 0; i < 10; ++i) {
    const double x = 15.0 * i;
    double corners[4][2] = {{x, 0}, {x + 10, 0}, {x + 10, 5}, {x, 5}};
    for (auto& c : corners) c[0] += jitter(), c[1] += jitter();
    drawcore::Line* l[4];
    for (int k = 0; k < 4; ++k) chain.all.push_back(l[k] = place(corners, k));
    for (int k = 0; k < 4; ++k) RelAddConnectPoints(l[k]->Identity(), 1, l[(k + 1) % 4]->Identity(), 0, nullptr, nullptr, 0);
    for (int k = 0; k < 4; ++k) CreateRelationship({k % 2 ? RelKind::Vertical : RelKind::Horizontal, {{l[k]->Identity(), -1}}}, nullptr);
    if (i == 2) {
      chain.width = fixture.Add(drawcore::Dimension::Create(drawcore::Dimension::Type::LineLength, l[0]->Identity()));
      chain.width->SetValue(10.0);
    } else {
      CreateRelationship({RelKind::Length, {{l[0]->Identity(), -1}}, 10.0}, nullptr);
    }
    CreateRelationship({RelKind::Length, {{l[1]->Identity(), -1}}, 5.0}, nullptr);
    if (!chain.firsts.empty()) {
      CreateRelationship({RelKind::HorizontalPoints, {{chain.firsts.back()->Identity(), 0}, {l[0]->Identity(), 0}}}, nullptr);
      if (chain.lengthBetween) chain.lengthBetween->Release();
      CreateRelationship({RelKind::Length, {{chain.firsts.back()->Identity(), 0}, {l[0]->Identity(), 0}}, 15.0},
                         &chain.lengthBetween);
    }
    chain.firsts.push_back(l[0]);
  }
}

struct Step {
  HRESULT result;
  std::vector<double> values;  // every line's ends
  std::string relationships;   // every relationship, whether it holds among the rest
};

std::vector<double> Coordinates(const Chain& chain) {
  std::vector<double> values;
  for (drawcore::Line* line : chain.all)
    for (double v : DocumentFixture::Ends(line)) values.push_back(v);
  values.push_back(chain.command.at.x);
  values.push_back(chain.command.at.y);
  return values;
}

using Edit = std::function<void(DocumentFixture&, Chain&, TempRelationshipSet&)>;

// The first solve of the chain, then a drag of the fifth rectangle's first corner in twelve
// steps; after the sixth, edit runs.
std::vector<Step> Drag(DocumentFixture& fixture, bool keep, const Edit& edit) {
  fixture.document = drawcore::Application::Get().NewDocument(keep ? L"Kept" : L"Rebuilt");
  KeepSolveSketches(fixture.Doc(), keep);
  Chain chain;
  PlaceChain(fixture, chain);
  std::vector<Step> steps;
  steps.push_back({EngRecompute(), Coordinates(chain), fixture.Relationships().dump()});
  drawcore::Line* dragged = chain.firsts[4];
  TempRelationshipSet holds(fixture.Doc());
  ULONG held = 0;
  holds.AddFixed(dragged->Identity(), 0, nullptr, &held);
  double x = 0, y = 0;
  dragged->GetStartPoint(&x, &y);
  for (int step = 0; step < 12; ++step) {
    if (step == 6 && edit) edit(fixture, chain, holds);
    if (chain.commanded) chain.command.at.x += 0.05, chain.command.at.y -= 0.03;
    x += step % 2 ? -0.3 : 0.5, y += 0.2;
    dragged->SetKeyPoint(0, x, y, 0.0);
    steps.push_back({EngRecompute(), Coordinates(chain), fixture.Relationships().dump()});
  }
  holds.Clear();
  if (chain.commanded) chain.commanded->SetKeyPointCallback(nullptr);
  if (chain.lengthBetween) chain.lengthBetween->Release();
  return steps;
}

struct EditCase {
  const char* name;
  Edit edit;
};

using solvekit_KeptSketch = DocumentFixture;

TEST_F(solvekit_KeptSketch, AKeptSketchSolvesADragToTheBitsOfOneBuiltAnewAtEveryStep) {
  const std::vector<EditCase> cases = {
      {"no edit", nullptr},
      // As the select tool solves again after each step of its drag, its holds set aside.
      {"a solve with nothing changed and nothing held",
       [](DocumentFixture&, Chain&, TempRelationshipSet& holds) {
         holds.Enable(false);
         EXPECT_EQ(EngRecompute(), S_OK);
         holds.Enable(true);
       }},
      {"a relationship made",
       [](DocumentFixture&, Chain& c, TempRelationshipSet&) {
         RelAddEqual(c.all[4]->Identity(), c.all[6]->Identity(), nullptr, nullptr, 0);
       }},
      {"a relationship deleted", [](DocumentFixture&, Chain& c, TempRelationshipSet&) { RelDelete(c.lengthBetween); }},
      {"a driving dimension's value changed", [](DocumentFixture&, Chain& c, TempRelationshipSet&) { c.width->SetValue(12.0); }},
      {"another rectangle moved by the user",
       [](DocumentFixture&, Chain& c, TempRelationshipSet&) {
         double x0, y0;
         c.firsts[8]->GetStartPoint(&x0, &y0);
         c.firsts[8]->SetStartPoint(x0 + 0.5, y0 + 0.25);
       }},
      {"a second point held", [](DocumentFixture&, Chain& c, TempRelationshipSet& holds) {
         ULONG id = 0;
         holds.AddFixed(c.firsts[1]->Identity(), 0, nullptr, &id);
       }},
      {"a line added and connected", [](DocumentFixture& f, Chain& c, TempRelationshipSet&) {
         drawcore::Line* added = f.Place(60, 20, 70, 30);
         RelAddConnectPoints(added->Identity(), 0, c.all[18]->Identity(), 1, nullptr, nullptr, 0);
         c.all.push_back(added);
       }},
      {"an offset copy tied, its distance then changed",
       [](DocumentFixture& f, Chain& c, TempRelationshipSet&) {
         // The relationship's own value, not a dimension's: the solve reads it where it is held.
         drawcore::Line* copy = f.Place(0, -1, 10, -1);
         double distance = 1.0;
         LONG side = 0;
         com::Ref<IUnknown> offset;
         ASSERT_EQ(RelAddOffset(c.all[0]->Identity(), copy->Identity(), &distance, &side, nullptr, offset.put(), 0), S_OK);
         ASSERT_EQ(EngRecompute(), S_OK);
         com::Ref<IVexModifyTarget> target = COM_QUERY_AS(IVexModifyTarget, offset.get());
         ASSERT_TRUE(target);
         ASSERT_EQ(target->SetDistance(2.5), S_OK);
         c.all.push_back(copy);
       }},
      {"a command stands in for a corner", [](DocumentFixture&, Chain& c, TempRelationshipSet&) {
         c.commanded = c.all[13];  // its end: the fourth rectangle's third corner
         double x, y;
         c.commanded->GetEndPoint(&x, &y);
         c.command.at = {x + 0.2, y + 0.1, 0.0};
         c.commanded->SetKeyPointCallback(&c.command);
       }},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Step> kept = Drag(*this, true, c.edit);
    const std::vector<Step> rebuilt = Drag(*this, false, c.edit);
    ASSERT_EQ(kept.size(), rebuilt.size());
    for (size_t s = 0; s < kept.size(); ++s) {
      EXPECT_EQ(kept[s].result, rebuilt[s].result) << "step " << s;
      EXPECT_EQ(kept[s].relationships, rebuilt[s].relationships) << "step " << s;
      ASSERT_EQ(kept[s].values.size(), rebuilt[s].values.size()) << "step " << s;
      for (size_t i = 0; i < kept[s].values.size(); ++i)
        ASSERT_EQ(std::memcmp(&kept[s].values[i], &rebuilt[s].values[i], sizeof(double)), 0)
            << "step " << s << ", coordinate " << i << ": " << kept[s].values[i] << " kept, " << rebuilt[s].values[i]
            << " built anew";
    }
    // The drag moved the chain.
    EXPECT_NE(kept.front().values, kept.back().values);
  }
}

// A line's end held where its tie to a fixed line cannot let it be, then where it can, and so
// on: a step that fails and one that holds are solved by different sketches, and each gives
// every relationship the flag of its own outcome, as sketches built anew at every step do.
TEST_F(solvekit_KeptSketch, EachSolveFlagsTheRelationshipsByItsOwnOutcome) {
  struct Outcome {
    HRESULT result;
    std::string relationships;
  };
  const auto play = [this](bool keep) {
    document = drawcore::Application::Get().NewDocument(keep ? L"Kept" : L"Rebuilt");
    KeepSolveSketches(Doc(), keep);
    drawcore::Line* fixed = Place(0, 0, 5, 0);
    drawcore::Line* arm = Place(5, 0, 8, 0);
    CreateRelationship({RelKind::Fix, {{fixed->Identity(), -1}}}, nullptr);
    RelAddConnectPoints(fixed->Identity(), 1, arm->Identity(), 0, nullptr, nullptr, 0);
    CreateRelationship({RelKind::Length, {{arm->Identity(), -1}}, 3.0}, nullptr);
    std::vector<Outcome> outcomes{{EngRecompute(), Relationships().dump()}};
    TempRelationshipSet holds(Doc());
    ULONG held = 0;
    holds.AddFixed(arm->Identity(), 1, nullptr, &held);
    for (const tagGPosition2d& at : std::vector<tagGPosition2d>{{8, 0}, {9, 0}, {5, 3}, {9, 1}, {8, 0}}) {
      arm->SetKeyPoint(1, at.x, at.y, 0.0);
      outcomes.push_back({EngRecompute(), Relationships().dump()});
    }
    holds.Clear();
    return outcomes;
  };
  const std::vector<Outcome> kept = play(true), rebuilt = play(false);
  ASSERT_EQ(kept.size(), rebuilt.size());
  for (size_t s = 0; s < kept.size(); ++s) {
    const bool reached = kept[s].relationships.find("\"satisfied\":false") == std::string::npos;
    EXPECT_EQ(reached, s % 2 == 1 || s == 0) << "step " << s << ": the end held 3 from (5, 0) or not";
    EXPECT_EQ(kept[s].result, rebuilt[s].result) << "step " << s;
    EXPECT_EQ(kept[s].relationships, rebuilt[s].relationships) << "step " << s;
  }
}

// A line's start held on a rectangle's side through a relationship that names the side with a
// key point of its own: the rectangle comes into the sketch only with that relationship's
// equations. The user moves the rectangle and holds the line's start while its end is tied at
// a length to a post: the solve of the edited elements alone fails against the post held
// still, and the widened one moves the post. The next steps solve the same way, and a kept
// sketch must give every element the tiers and the results a sketch built anew gives.
TEST_F(solvekit_KeptSketch, ARectangleTheEquationsBringInIsSolvedAsOneBuiltAnewAfterAWidenedStep) {
  struct Outcome {
    HRESULT result;
    std::vector<double> values;
    std::string relationships;
  };
  const auto play = [this](bool keep) {
    document = drawcore::Application::Get().NewDocument(keep ? L"Kept" : L"Rebuilt");
    KeepSolveSketches(Doc(), keep);
    drawcore::Rectangle* box = Add(drawcore::Rectangle::Create({{0, 0}, 20, 10, 0}));
    drawcore::Line* arm = Place(20, 4, 30, 4);
    drawcore::Line* post = Place(30, 4, 30, 14);
    com::Ref<IUnknown> side;
    com::Ref<IVexGraphicContainer> sides = COM_QUERY_AS(IVexGraphicContainer, box->Identity());
    EXPECT_EQ(sides->GetMember(1, side.put()), S_OK);
    EXPECT_EQ(CreateRelationship({RelKind::PointOn, {{arm->Identity(), 0}, {side.get(), 3}}}, nullptr), S_OK);
    RelAddConnectPoints(arm->Identity(), 1, post->Identity(), 0, nullptr, nullptr, 0);
    CreateRelationship({RelKind::Length, {{arm->Identity(), -1}}, 10.0}, nullptr);
    CreateRelationship({RelKind::Length, {{post->Identity(), -1}}, 10.0}, nullptr);
    const auto values = [&] {
      std::vector<double> all = drawcore::Parametric::Of(box->Identity())->Parameters();
      for (drawcore::Line* line : {arm, post})
        for (double v : Ends(line)) all.push_back(v);
      return all;
    };
    std::vector<Outcome> outcomes{{EngRecompute(), values(), Relationships().dump()}};
    TempRelationshipSet holds(Doc());
    ULONG held = 0;
    holds.AddFixed(arm->Identity(), 0, nullptr, &held);
    for (int step = 0; step < 4; ++step) {
      std::vector<double> moved = drawcore::Parametric::Of(box->Identity())->Parameters();
      moved[0] += 0.7, moved[1] -= 0.4;
      EXPECT_EQ(drawcore::Parametric::Of(box->Identity())->SetParameters(moved), S_OK);
      double x = 0, y = 0;
      arm->GetStartPoint(&x, &y);
      arm->SetKeyPoint(0, x + 0.5, y + 0.3, 0.0);
      outcomes.push_back({EngRecompute(), values(), Relationships().dump()});
    }
    holds.Clear();
    return outcomes;
  };
  const std::vector<Outcome> kept = play(true), rebuilt = play(false);
  ASSERT_EQ(kept.size(), rebuilt.size());
  for (size_t s = 0; s < kept.size(); ++s) {
    EXPECT_EQ(kept[s].result, S_OK) << "step " << s;
    EXPECT_EQ(kept[s].result, rebuilt[s].result) << "step " << s;
    EXPECT_EQ(kept[s].relationships, rebuilt[s].relationships) << "step " << s;
    ASSERT_EQ(kept[s].values.size(), rebuilt[s].values.size());
    for (size_t i = 0; i < kept[s].values.size(); ++i)
      EXPECT_EQ(std::memcmp(&kept[s].values[i], &rebuilt[s].values[i], sizeof(double)), 0)
          << "step " << s << ", value " << i << ": " << kept[s].values[i] << " kept, " << rebuilt[s].values[i] << " built anew";
  }
  // The post was moved: the steps were solved beyond what was edited.
  EXPECT_NE(kept.front().values.back(), kept.back().values.back());
}

// What a solve leaves each element answering is what the next solve compares it with. After a
// drag, a user's move of another rectangle solves as it does in a chain placed anew where the
// drag left it: there every element answers what it had as it joined.
TEST_F(solvekit_KeptSketch, AMoveAfterADragSolvesAsInAChainPlacedWhereTheDragLeftIt) {
  const auto moveAndSolve = [this](const Chain& chain) {
    double x = 0, y = 0;
    chain.firsts[8]->GetStartPoint(&x, &y);
    chain.firsts[8]->SetStartPoint(x + 0.5, y + 0.25);
    EXPECT_EQ(EngRecompute(), S_OK);
    return Coordinates(chain);
  };
  document = drawcore::Application::Get().NewDocument(L"Dragged");
  Chain dragged;
  PlaceChain(*this, dragged);
  ASSERT_EQ(EngRecompute(), S_OK);
  {
    TempRelationshipSet holds(Doc());
    ULONG held = 0;
    holds.AddFixed(dragged.firsts[4]->Identity(), 0, nullptr, &held);
    double x = 0, y = 0;
    dragged.firsts[4]->GetStartPoint(&x, &y);
    for (int step = 0; step < 5; ++step) {
      dragged.firsts[4]->SetKeyPoint(0, x += 0.5, y += 0.2, 0.0);
      ASSERT_EQ(EngRecompute(), S_OK) << "step " << step;
    }
    holds.Clear();
  }
  std::vector<double> left = Coordinates(dragged);
  left.resize(4 * dragged.all.size());  // the lines' ends, without the command's point
  const std::vector<double> afterDrag = moveAndSolve(dragged);
  if (dragged.lengthBetween) dragged.lengthBetween->Release();

  document = drawcore::Application::Get().NewDocument(L"Placed");
  Chain placed;
  PlaceChain(*this, placed, left);
  const std::vector<double> afterPlacing = moveAndSolve(placed);
  if (placed.lengthBetween) placed.lengthBetween->Release();
  ASSERT_EQ(afterDrag.size(), afterPlacing.size());
  for (size_t i = 0; i < afterDrag.size(); ++i)
    EXPECT_NEAR(afterDrag[i], afterPlacing[i], 1e-9) << "coordinate " << i;
  // The moved rectangle held where it was put, and the ones tied to it followed.
  EXPECT_NE(std::vector<double>(afterDrag.begin(), afterDrag.begin() + 4 * 40), left);
}

}  // namespace
}  // namespace solvekit::testing
