// What trims, extensions and corners do to relationships, as the dump shows them: those on
// geometry that no longer exists go, those at a kept end stay with the element that keeps
// it, new ends are put on their cutter or boundary, a corner's new ends are connected; undo
// gives every one back and redo makes the change again.
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "clipperfixture.h"
#include "drawcore/elements/dimension.h"
#include "solvekit/solvekit.h"

namespace clipper_testing {
namespace {

// One relationship as the dump has it: kind, element ids, key points.
using Rel = std::tuple<std::string, std::vector<LONG>, std::vector<LONG>>;

class clipper_Relations : public ClipperSession {
 protected:
  std::set<Rel> Relations() {
    std::set<Rel> rels;
    const nlohmann::json dump = Dump();
    for (const auto& r : dump["relationships"])
      rels.insert({r["kind"].get<std::string>(), r["elements"].get<std::vector<LONG>>(),
                   r["keyPoints"].get<std::vector<LONG>>()});
    return rels;
  }
  void Relate(solvekit::RelKind kind, std::vector<solvekit::RelationshipMember> members, double value = 0.0) {
    solvekit::RelationshipSpec spec{kind, std::move(members), value};
    ASSERT_EQ(solvekit::CreateRelationship(spec, nullptr), S_OK);
  }
  IUnknown* Of(drawcore::Element* element) { return element->Identity(); }
  // A driven dimension of type on element, put into the document directly.
  void Measure(drawcore::Dimension::Type type, drawcore::Element* element) {
    drawcore::Dimension* dimension = drawcore::Dimension::Create(type, element->Identity());
    ASSERT_NE(dimension, nullptr);
    ASSERT_EQ(dimension->SetDriving(VARIANT_FALSE), S_OK);
    EXPECT_EQ(Doc()->AddMember(Doc()->Root(), dimension), S_OK);
    dimension->Release();
  }
  // The dimensions the dump shows: type and the id of the element measured.
  std::set<std::pair<std::string, LONG>> Dimensions() {
    std::set<std::pair<std::string, LONG>> dimensions;
    for (const auto& d : Elements("dimension"))
      dimensions.insert({d["geometry"]["type"].get<std::string>(), d["geometry"]["element"].get<LONG>()});
    return dimensions;
  }
  LONG NewestLineId() { return Lines().back()["id"]; }
  // Undo gives the drawing back with its relationships; redo makes the change again.
  void ExpectUndoAndRedo(const nlohmann::json& before, const nlohmann::json& after) {
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Drawing(), before);
    ASSERT_TRUE(Redo());
    EXPECT_EQ(Drawing(), after);
  }
};

// A wall from (10, 30) to (70, 30), cut by posts at x = 30 and x = 50; a stub tied to each
// end of the wall and the wall kept horizontal.
struct TiedWall {
  drawcore::Line* wall;
  drawcore::Line* left;
  drawcore::Line* right;
  drawcore::Line* postA;
  drawcore::Line* postB;
};

TEST_F(clipper_Relations, ATrimDropsWhatWasOnTheCutOffEndAndPutsTheNewEndOnItsCutter) {
  struct Case {
    const char* name;
    double x;        // the pick on the wall
    bool split;      // a middle piece
  };
  const Case cases[] = {{"end piece", 20, false}, {"middle piece", 40, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewSession();
    TiedWall t{AddLine(10, 30, 70, 30), AddLine(10, 30, 10, 50), AddLine(70, 30, 70, 50), AddLine(30, 20, 30, 40),
               AddLine(50, 20, 50, 40)};
    using solvekit::RelKind;
    ASSERT_EQ(RelAddConnectPoints(Of(t.wall), 0, Of(t.left), 0, nullptr, nullptr, 0), S_OK);
    ASSERT_EQ(RelAddConnectPoints(Of(t.wall), 1, Of(t.right), 0, nullptr, nullptr, 0), S_OK);
    Relate(RelKind::Horizontal, {{Of(t.wall), -1}});
    Relate(RelKind::Length, {{Of(t.wall), -1}}, 60.0);
    nlohmann::json before = Drawing();
    Begin("Trim_Command");
    Move(c.x, 30);
    Click(c.x, 30);
    LONG wall = t.wall->Id(), left = t.left->Id(), right = t.right->Id();
    LONG postA = t.postA->Id(), postB = t.postB->Id();
    std::set<Rel> expected;
    if (c.split) {
      LONG far = NewestLineId();
      expected = {{"connect", {wall, left}, {0, 0}},
                  {"connect", {far, right}, {1, 0}},
                  {"horizontal", {wall}, {-1}},
                  {"pointOn", {wall, postA}, {1, -1}},
                  {"pointOn", {far, postB}, {0, -1}}};
    } else {
      expected = {{"connect", {wall, right}, {1, 0}}, {"horizontal", {wall}, {-1}}, {"pointOn", {wall, postA}, {0, -1}}};
    }
    EXPECT_EQ(Relations(), expected);
    EXPECT_DOUBLE_EQ(t.wall->Start().x, c.split ? 10.0 : 30.0) << "the solver keeps the trimmed wall";
    ExpectUndoAndRedo(before, Drawing());
  }
}

// Driven dimensions follow the same rules as driving ones: the wall's length no longer
// exists once an end was cut off, its direction does; the cutter keeps its own; a circle an
// arc took the place of takes its radius along instead of leaving it measuring nothing.
TEST_F(clipper_Relations, DrivenDimensionsOnGeometryThatNoLongerExistsGoAndTheOthersStay) {
  using Type = drawcore::Dimension::Type;
  drawcore::Line* wall = AddLine(10, 30, 70, 30);
  drawcore::Line* post = AddLine(30, 20, 30, 40);
  drawcore::Circle* circle = AddCircle(55, 45, 5);
  AddLine(45, 45, 65, 45);  // across the circle
  Measure(Type::LineLength, wall);
  Measure(Type::LineAngle, wall);
  Measure(Type::LineLength, post);
  Measure(Type::Radius, circle);
  nlohmann::json before = Drawing();
  Begin("Trim_Command");
  Move(20, 30);
  Click(20, 30);  // the wall's end left of the post goes
  std::set<std::pair<std::string, LONG>> kept = {{"lineAngle", wall->Id()}, {"lineLength", post->Id()}};
  LONG circleId = circle->Id();
  EXPECT_EQ(Dimensions(), (std::set<std::pair<std::string, LONG>>{{"lineAngle", wall->Id()},
                                                                  {"lineLength", post->Id()},
                                                                  {"radius", circleId}}));
  nlohmann::json afterWall = Drawing();
  Move(55, 50);
  Click(55, 50);  // the circle's upper half goes: an arc takes its place
  ASSERT_EQ(Elements("arc").size(), 1u);
  EXPECT_EQ(Dimensions(), kept);
  ExpectUndoAndRedo(afterWall, Drawing());
  ASSERT_TRUE(Undo());
  ExpectUndoAndRedo(before, afterWall);
}

TEST_F(clipper_Relations, APieceOfACircleLeavesAnArcThatKeepsTheCentresRelationships) {
  drawcore::Circle* circle = AddCircle(40, 30, 10);
  drawcore::Line* across = AddLine(20, 30, 60, 30);
  drawcore::Line* spoke = AddLine(40, 30, 40, 5);
  ASSERT_EQ(RelAddConnectPoints(Of(circle), 0, Of(spoke), 0, nullptr, nullptr, 0), S_OK);
  nlohmann::json before = Drawing();
  Begin("Trim_Command");
  Move(40, 40);
  Click(40, 40);  // the upper half goes
  nlohmann::json arcs = Elements("arc");
  ASSERT_EQ(arcs.size(), 1u);
  LONG arc = arcs[0]["id"];
  std::set<Rel> expected = {{"connect", {arc, spoke->Id()}, {0, 0}},
                            {"pointOn", {arc, across->Id()}, {1, -1}},
                            {"pointOn", {arc, across->Id()}, {2, -1}}};
  EXPECT_EQ(Relations(), expected);
  ExpectUndoAndRedo(before, Drawing());
}

TEST_F(clipper_Relations, AnExtendedEndIsPutOnTheBoundaryItReachedAndItsLengthGoes) {
  drawcore::Line* line = AddLine(10, 30, 30, 30);
  drawcore::Line* wall = AddLine(60, 10, 60, 50);
  drawcore::Line* stub = AddLine(10, 30, 10, 50);
  ASSERT_EQ(RelAddConnectPoints(Of(line), 0, Of(stub), 0, nullptr, nullptr, 0), S_OK);
  Relate(solvekit::RelKind::Length, {{Of(line), -1}}, 20.0);
  nlohmann::json before = Drawing();
  Begin("Extend_to_Next_Command");
  Move(28, 30);
  Click(28, 30);
  EXPECT_DOUBLE_EQ(line->End().x, 60.0);
  std::set<Rel> expected = {{"connect", {line->Id(), stub->Id()}, {0, 0}}, {"pointOn", {line->Id(), wall->Id()}, {1, -1}}};
  EXPECT_EQ(Relations(), expected);
  ExpectUndoAndRedo(before, Drawing());
}

TEST_F(clipper_Relations, ACornersNewEndsAreConnectedAndWhatWasOnTheCutEndsGoes) {
  drawcore::Line* a = AddLine(10, 30, 50, 30);
  drawcore::Line* b = AddLine(40, 10, 40, 50);
  drawcore::Line* stub = AddLine(50, 30, 55, 40);
  ASSERT_EQ(RelAddConnectPoints(Of(a), 1, Of(stub), 0, nullptr, nullptr, 0), S_OK);
  nlohmann::json before = Drawing();
  Begin("Corner_Trim_Command");
  Move(20, 30);
  Click(20, 30);
  Move(40, 20);
  Click(40, 20);
  EXPECT_DOUBLE_EQ(a->End().x, 40.0);
  std::set<Rel> expected = {{"connect", {a->Id(), b->Id()}, {1, 1}}};
  EXPECT_EQ(Relations(), expected);
  ExpectUndoAndRedo(before, Drawing());
}

}  // namespace
}  // namespace clipper_testing
