// The circular pattern as the user sets it up: the centre picked, the count, sweep, rings
// and ring spacing typed or chosen, refused values, and the copied relationships adapted to
// each copy's turn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <set>
#include <string>

#include "drawcore/elements/dimension.h"
#include "drawcore/elements/line.h"
#include "patternerfixture.h"
#include "patternerids.h"

namespace patterner_testing {
namespace {

constexpr double kPi = std::numbers::pi;

class patterner_CirPattern : public PatternSession {
 protected:
  // A line from (9, 0) to (11, 0), selected: its reference point is (10, 0); the centre
  // picked at the origin puts every copy's start on the circle of radius 9.
  void StartOnALine() {
    Select({AddLine(9, 0, 11, 0)});
    StartCommand("Cir_Matrix_Command");
  }
  void PickCentre(double x, double y) {
    Move(x, y);
    Click(x, y);
  }
  // The copies' starts as CopyStartsPolar gives them, the angles up to whole turns.
  void ExpectCopyStartsPolar(const std::vector<Point>& expected, const std::string& name) {
    const std::vector<Point> copies = CopyStartsPolar();
    ASSERT_EQ(copies.size(), expected.size()) << name;
    for (size_t i = 0; i < copies.size(); ++i) {
      EXPECT_NEAR(std::remainder(copies[i].first - expected[i].first, 360.0), 0.0, 1e-6) << name << " copy " << i;
      EXPECT_NEAR(copies[i].second, expected[i].second, 1e-9) << name << " copy " << i;
    }
  }
  // The names of the engine calls since its log was last cleared, in order.
  static std::vector<std::string> EngineCallNames() {
    std::vector<std::string> names;
    for (const drawcore::EngineCall& call : drawcore::EngineCallLog()) names.push_back(call.name);
    return names;
  }
  // The polar angle (degrees) and radius of each copy's start, in the order made.
  std::vector<Point> CopyStartsPolar() {
    std::vector<Point> polar;
    auto lines = Lines();
    for (size_t i = 1; i < lines.size(); ++i) {
      auto [x, y] = Start(lines[i]);
      polar.emplace_back(std::atan2(y, x) * 180 / kPi, std::hypot(x, y));
    }
    return polar;
  }
};

TEST_F(patterner_CirPattern, TheCopiesSpreadOverTheSweepTurnedWithTheirPositions) {
  struct Case {
    std::string name;
    std::function<void()> setUp;
    std::vector<Point> copies;  // polar angle in degrees, radius
  };
  const std::vector<Case> cases = {
      {"four over a quarter turn", [] {}, {{30, 9}, {60, 9}, {90, 9}}},
      {"four over a full turn, none on the selection", [this] { Type(IDC_CIRPATTERN_SWEEP, "360"); }, {{90, 9}, {180, 9}, {-90, 9}}},
      {"a negative sweep turns clockwise", [this] { Type(IDC_CIRPATTERN_SWEEP, "-180"); }, {{-60, 9}, {-120, 9}, {180, 9}}},
      {"two rings inward add a copy per position",
       [this] {
         AnswerDialog(IDD_CIRPATTERN_OPTIONS, {{IDC_CIROPT_INWARD, L"1"}});
         Press(IDC_CIRPATTERN_OPTIONS);
         Type(IDC_CIRPATTERN_RINGS, "2");
       },
       {{0, 7}, {30, 9}, {30, 7}, {60, 9}, {60, 7}, {90, 9}, {90, 7}}},
      {"a count of 4.9 is 4", [this] { Type(IDC_CIRPATTERN_COUNT, "6"), Type(IDC_CIRPATTERN_COUNT, "4.9"); }, {{30, 9}, {60, 9}, {90, 9}}},
  };
  for (const Case& c : cases) {
    Fresh();
    StartOnALine();
    PickCentre(0, 0);
    c.setUp();
    Press(IDC_CIRPATTERN_FINISH);
    ExpectCopyStartsPolar(c.copies, c.name);
    EXPECT_EQ(Beeps(), 0u) << c.name;
    EXPECT_EQ(Errors(), 0u) << c.name;
    EXPECT_EQ(UndoNames().front(), L"Circular Pattern") << c.name;
  }
}

TEST_F(patterner_CirPattern, RefusedValuesBeepUnlockTheFieldAndChangeNothing) {
  struct Case {
    int field;
    const char* typed;
    double kept;
  };
  for (const Case& c : {Case{IDC_CIRPATTERN_SWEEP, "0", kPi / 2}, Case{IDC_CIRPATTERN_SWEEP, "401", kPi / 2}, Case{IDC_CIRPATTERN_COUNT, "0.5", 4},
                        Case{IDC_CIRPATTERN_RINGS, "0", 1}}) {
    Fresh();
    StartOnALine();
    PickCentre(0, 0);
    if (c.field == IDC_CIRPATTERN_RINGS) {  // the rings field takes typing once the options ask for rings
      AnswerDialog(IDD_CIRPATTERN_OPTIONS, {{IDC_CIROPT_INWARD, L"1"}});
      Press(IDC_CIRPATTERN_OPTIONS);
    }
    Type(c.field, c.typed);
    EXPECT_EQ(Beeps(), 1u) << c.typed;
    BOOL locked = TRUE;
    EXPECT_NEAR(Field(c.field, &locked), c.kept, 1e-12) << c.typed;
    EXPECT_FALSE(locked) << c.typed;
    Press(IDC_CIRPATTERN_FINISH);
    EXPECT_EQ(CopyStartsPolar().size(), 3u) << c.typed << ": the pattern is as before";
  }
}

TEST_F(patterner_CirPattern, ACentreOnTheOriginIsIgnoredUntilThePointerMovesAway) {
  StartOnALine();
  EXPECT_EQ(Prompt(), L"Click the centre of the pattern.");
  PickCentre(10, 0);
  EXPECT_EQ(Prompt(), L"Click the centre of the pattern.") << "still waiting for a centre";
  Press(IDC_CIRPATTERN_FINISH);
  EXPECT_EQ(Lines().size(), 1u) << "no centre, no copies";
  Fresh();
  StartOnALine();
  PickCentre(10, 0);
  PickCentre(0, 0);
  EXPECT_EQ(Prompt(), L"");
  Press(IDC_CIRPATTERN_FINISH);
  EXPECT_EQ(CopyStartsPolar().size(), 3u);
}

// With the pattern set, choosing to pick the sweep asks for its end: the sweep follows the
// pointer, held on the sweep's circle, and the click fixes it; the copies spread over it. The
// temporary arc the pointer is held on is taken out of the engine when the command ends.
TEST_F(patterner_CirPattern, APickedSweepEndGivesTheSweep) {
  struct Case {
    const char* name;
    Point pointer;  // the end picked, off the circle of radius 10 through the origin (10, 0)
    double sweep;
    std::vector<Point> copies;
  };
  const Case cases[] = {
      {"a half turn, picked inside the circle", {-4, 0}, kPi, {{60, 9}, {120, 9}, {180, 9}}},
      {"three quarters, picked outside it", {0, -25}, 1.5 * kPi, {{90, 9}, {180, 9}, {-90, 9}}},
  };
  for (const Case& c : cases) {
    Fresh();
    StartOnALine();
    PickCentre(0, 0);
    ASSERT_EQ(Prompt(), L"") << c.name << ": the pattern is set";
    AnswerDialog(IDD_CIRPATTERN_OPTIONS, {{IDC_CIROPT_SWEEP_PICKED, L"1"}});
    Press(IDC_CIRPATTERN_OPTIONS);
    EXPECT_EQ(Prompt(), L"Click the end of the sweep.") << c.name;
    Move(c.pointer.first, c.pointer.second);
    EXPECT_NEAR(Field(IDC_CIRPATTERN_SWEEP), c.sweep, 1e-9) << c.name << ": the sweep follows the pointer";
    Click(c.pointer.first, c.pointer.second);
    EXPECT_EQ(Prompt(), L"") << c.name << ": the end is set";
    EXPECT_NEAR(Field(IDC_CIRPATTERN_SWEEP), c.sweep, 1e-9) << c.name;
    drawcore::EngineCallLog().clear();
    Press(IDC_CIRPATTERN_FINISH);
    EXPECT_FALSE(Running()) << c.name;
    // The sweep arc is the one object taken out, as the command goes to sleep for good: before
    // the copies are made.
    const std::vector<std::string> calls = EngineCallNames();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "EngDeleteObject"), 1) << c.name;
    const auto at = [&calls](const char* name) { return std::find(calls.begin(), calls.end(), name) - calls.begin(); };
    EXPECT_LT(at("EngDeleteObject"), at("EngCopyObjects")) << c.name;
    ExpectCopyStartsPolar(c.copies, c.name);
    EXPECT_EQ(Errors(), 0u) << c.name;
  }
}

// Two selected lines, a horizontal one held horizontal and a vertical one held vertical, their
// starts held level: one copy turned by the sweep.
TEST_F(patterner_CirPattern, TheCopiedRelationshipsFollowTheTurn) {
  struct Case {
    const char* sweep;
    std::multiset<std::pair<std::string, size_t>> copied;  // kind, members
  };
  const std::multiset<std::pair<std::string, size_t>> swapped = {{"vertical", 1}, {"horizontal", 1}, {"vertical", 2}};
  const std::multiset<std::pair<std::string, size_t>> kept = {{"horizontal", 1}, {"vertical", 1}, {"horizontal", 2}};
  for (const Case& c : {Case{"90", swapped}, Case{"270", swapped}, Case{"180", kept}, Case{"45", {}},
                        Case{"-90", {}}}) {
    Fresh();
    drawcore::Line* a = AddLine(1, 0, 3, 0);
    drawcore::Line* b = AddLine(4, 0, 4, 2);
    ASSERT_EQ(Relate(solvekit::RelKind::Horizontal, {Whole(a)}), S_OK);
    ASSERT_EQ(Relate(solvekit::RelKind::Vertical, {Whole(b)}), S_OK);
    ASSERT_EQ(Relate(solvekit::RelKind::Horizontal, {{a->Identity(), 0}, {b->Identity(), 0}}), S_OK);
    const std::set<long> sources = {static_cast<long>(Lines()[0]["id"]), static_cast<long>(Lines()[1]["id"])};
    Select({a, b});
    StartCommand("Cir_Matrix_Command");
    PickCentre(20, 20);
    Type(IDC_CIRPATTERN_COUNT, "2");
    Type(IDC_CIRPATTERN_SWEEP, c.sweep);
    Press(IDC_CIRPATTERN_FINISH);
    ASSERT_EQ(Lines().size(), 4u) << c.sweep;
    std::multiset<std::pair<std::string, size_t>> copied;
    for (const auto& r : Relationships()) {
      EXPECT_TRUE(r["satisfied"].get<bool>()) << c.sweep << ": the solver holds " << r.dump();
      const auto& members = r["elements"];
      if (std::none_of(members.begin(), members.end(), [&](const auto& id) { return sources.count(id.template get<long>()); }))
        copied.insert({r["kind"].get<std::string>(), members.size()});
    }
    EXPECT_EQ(copied, c.copied) << c.sweep;
    EXPECT_EQ(Errors(), 0u) << c.sweep;
  }
}

TEST_F(patterner_CirPattern, ACopiedDrivingDimensionEndsNotDriving) {
  drawcore::Line* line = AddLine(9, 0, 11, 0);
  drawcore::Dimension* dimension = drawcore::Dimension::Create(drawcore::Dimension::Type::LineLength, line->Identity());
  ASSERT_NE(dimension, nullptr);
  ASSERT_EQ(dimension->SetDriving(VARIANT_TRUE), S_OK);
  PutDirectly(dimension);
  Select({line, dimension});
  StartCommand("Cir_Matrix_Command");
  PickCentre(0, 0);
  Type(IDC_CIRPATTERN_COUNT, "2");
  Press(IDC_CIRPATTERN_FINISH);
  auto dimensions = Elements("dimension");
  ASSERT_EQ(dimensions.size(), 2u);
  EXPECT_TRUE(dimensions[0]["geometry"]["driving"].get<bool>()) << "the source drives as before";
  EXPECT_FALSE(dimensions[1]["geometry"]["driving"].get<bool>()) << "the copy follows its copied line";
  for (const auto& r : Relationships()) EXPECT_TRUE(r["satisfied"].get<bool>()) << r.dump();
  EXPECT_EQ(Errors(), 0u);
}

}  // namespace
}  // namespace patterner_testing
