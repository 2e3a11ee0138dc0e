// The centre arc command, driven through a session as a user drives it: three clicks
// (centre, start, end direction), values typed into the ribbon, the right button.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "com/bstr.h"  // before the engine's command interfaces, which name BSTR
#include "com/ref.h"
#include "drawcore/command_interfaces.h"
#include "drawcore/views/commandmanager.h"
#include "drawcore/views/view.h"
#include "prefkeeper/preferences.h"
#include "shell/session.h"
#include "verbframe/kalffhelper.h"
#include "verbframe/kalplace.h"
#include "verbframe/placement.h"
#include "verbframe/vexdisplaygtype2d.h"
#include "verbframe/vexmsgtarget.h"
#include "verbframe/vexribbon.h"
#include "planar/arcs.h"
#include "planar/lines.h"
#include "shapepenfixture.h"

namespace {

constexpr char kArcCenterClass[] = "{2B8E8560-B889-11CE-9BF2-08003601C5EA}";
constexpr const wchar_t* kCentrePrompt = L"Click for the centre of the arc.";
constexpr const wchar_t* kStartPrompt = L"Click for the start point of the arc.";
constexpr const wchar_t* kCentreArcEndPrompt = L"Click for the end point of the arc.";
constexpr double kEps = 1e-9;

using shapepen_testing::RecordingClient;
using shapepen_testing::Point;
using namespace shell::testing::session_words;

// The shared session with the centre arc command running in place of the line command.
class shapepen_ArcCenter : public shapepen_testing::LineSession {
 protected:
  void SetUp() override {
    NewSession();
    Start(kArcCenterClass);
  }

  void Start(const std::string& name) {
    std::string error;
    ASSERT_TRUE(session->Start(name, "", &error)) << error;
  }
  nlohmann::json Arcs() {
    nlohmann::json arcs = nlohmann::json::array();
    const nlohmann::json dump = Dump();
    for (const auto& e : dump["elements"])
      if (e["kind"] == "arc") arcs.push_back(e["geometry"]);
    return arcs;
  }
  // The one arc placed, after checking there is exactly one.
  nlohmann::json OnlyArc() {
    auto arcs = Arcs();
    EXPECT_EQ(arcs.size(), 1u) << ErrorText();
    return arcs.empty() ? nlohmann::json::object() : arcs[0];
  }
  static void ExpectPoint(const nlohmann::json& point, Point expected, const char* what) {
    auto [x, y] = At(point);
    EXPECT_NEAR(x, expected.first, kEps) << what;
    EXPECT_NEAR(y, expected.second, kEps) << what;
  }
  // The curves the command shows as dynamics, by kind ('t' arc, 'g' line), without the
  // glyphs of sensing.
  std::vector<const VexDisplayGType2d::Curve*> Shown(unsigned char kind) {
    std::vector<const VexDisplayGType2d::Curve*> curves;
    for (const auto* curve : VexDisplayGType2d::ShownIn(session->DocumentView()->Identity()))
      if (curve->kind == kind && curve->colour != 0) curves.push_back(curve);
    return curves;
  }
  com::Ref<IVexPlacementCommand> Placement() { return shapepen_testing::RunningPlacement(*session); }
  std::string ErrorText() {
    std::string text;
    for (const auto& e : session->Events().OfType("error"))
      text += "\n" + e.source + ":" + std::to_string(e.line) + " " + std::to_string(static_cast<unsigned>(e.hr));
    return text;
  }
};

TEST_F(shapepen_ArcCenter, ThreeClicksPlaceAnArcWithLiveValuesAsOneNamedUndoStep) {
  EXPECT_EQ(Prompt(), kCentrePrompt);
  Click(20, 20);
  EXPECT_EQ(Prompt(), kStartPrompt);
  ExpectLiveValue(30, 20, IDC_ARC_RADIUS, 10.0, "the radius follows the start before there is an arc");
  Click(30, 20);
  EXPECT_EQ(Prompt(), kCentreArcEndPrompt);
  ExpectLiveValue(20, 28, IDC_ARC_RADIUS, 10.0);
  EXPECT_NEAR(Field(IDC_ARC_SWEEP), M_PI / 2, kEps) << "the live sweep up to the pointer's ray";
  EXPECT_EQ(Shown('t').size(), 1u) << "the arc follows the pointer";
  EXPECT_EQ(Shown('g').size(), 2u) << "with its two radius lines";
  EXPECT_TRUE(Arcs().empty()) << "the arc following the pointer is not in the drawing";
  Click(20, 28);
  auto arc = OnlyArc();
  ExpectPoint(arc["center"], {20, 20}, "centre");
  EXPECT_NEAR(arc["radius"].get<double>(), 10.0, kEps);
  ExpectPoint(arc["start"], {30, 20}, "start");
  ExpectPoint(arc["end"], {20, 30}, "end on the ray through the third click");
  EXPECT_NEAR(arc["sweep"].get<double>(), M_PI / 2, kEps);
  ExpectOneUndoStep(12494, "Arc");
  EXPECT_EQ(Prompt(), kCentrePrompt) << "the input restarts for the next arc";
  EXPECT_TRUE(Shown('t').empty()) << "the dynamics are gone";
  EXPECT_EQ(Errors(), 0u);
}

// The arc sweeps toward the side of the start ray (centre (20, 20) to start (30, 20)) that
// the pointer lies on, whichever side it came from.
TEST_F(shapepen_ArcCenter, TheArcSweepsTowardTheSideOfTheStartRayThePointerIsOn) {
  struct Case {
    std::vector<Point> moves;
    Point end;
    double sweep;
  } cases[] = {
      {{{20, 28}}, {20, 30}, M_PI / 2},
      {{{20, 12}}, {20, 10}, -M_PI / 2},
      {{{28, 21}, {28, 19}, {20, 14}}, {20, 10}, -M_PI / 2},  // passes under the ray
      {{{28, 19}, {28, 21}, {14, 26}}, {12.928932188134524, 27.071067811865476}, 3 * M_PI / 4},
      // beyond a quarter turn the arc keeps its direction past the opposite ray
      {{{25, 24}, {14, 26}, {14, 14}, {20, 12}}, {20, 10}, 3 * M_PI / 2},
      {{{25, 16}, {14, 14}, {14, 26}, {20, 28}}, {20, 30}, -3 * M_PI / 2},
      // outside the circle, just past the start: still the side of the ray
      {{{35, 22}, {20, 35}}, {20, 30}, M_PI / 2},
      {{{35, 18}, {20, 5}}, {20, 10}, -M_PI / 2},
  };
  for (const Case& c : cases) {
    Click(20, 20);
    Click(30, 20);
    for (Point p : c.moves) Move(p.first, p.second);
    Click(c.moves.back().first, c.moves.back().second);
  }
  auto arcs = Arcs();
  ASSERT_EQ(arcs.size(), std::size(cases));
  for (size_t i = 0; i < arcs.size(); ++i) {
    SCOPED_TRACE(i);
    ExpectPoint(arcs[i]["start"], {30, 20}, "start");
    ExpectPoint(arcs[i]["end"], cases[i].end, "end");
    EXPECT_NEAR(arcs[i]["sweep"].get<double>(), cases[i].sweep, kEps);
  }
  EXPECT_EQ(Dump()["undo"].size(), std::size(cases)) << "one undo step per arc";
  std::string error;
  ASSERT_TRUE(session->Undo(1, &error)) << error;
  EXPECT_EQ(Arcs().size(), std::size(cases) - 1) << "undo takes back the last arc alone";
}

// A start on the centre, an end on the centre or on the start admit no arc: the click is
// refused, tested once as clicked and once as sensed, so it beeps twice.
TEST_F(shapepen_ArcCenter, ACoincidentClickBeepsTwiceAndTheSamePointIsAskedForAgain) {
  Click(20, 20);
  size_t beeps = Beeps();
  Click(20, 20);
  EXPECT_EQ(Beeps(), beeps + 2);
  EXPECT_EQ(Prompt(), kStartPrompt);
  Click(30, 20);
  for (Point p : {Point(30, 20), Point(20, 20)}) {
    beeps = Beeps();
    Click(p.first, p.second);
    EXPECT_EQ(Beeps(), beeps + 2);
    EXPECT_EQ(Prompt(), kCentreArcEndPrompt);
    EXPECT_TRUE(Arcs().empty());
  }
  Click(20, 30);
  auto arc = OnlyArc();
  ExpectPoint(arc["center"], {20, 20}, "the first clicks still hold");
  ExpectPoint(arc["start"], {30, 20}, "start");
  EXPECT_EQ(Errors(), 0u) << "a refused point is no failure";
}

TEST_F(shapepen_ArcCenter, ARadiusOfZeroIsRefusedANegativeOneIsTakenAsItsSize) {
  ExpectTypedSizeRule(IDC_ARC_RADIUS);

  Click(20, 20);
  Move(33, 24);
  auto lines = Shown('g');
  ASSERT_EQ(lines.size(), 1u) << "the rubber radius line";
  const G2dLine& line = lines[0]->record.line;
  EXPECT_NEAR(line.t1 - line.t0, 5.0, kEps) << "of the locked length toward the pointer";
  Click(30, 20);
  Click(20, 30);
  auto arc = OnlyArc();
  EXPECT_NEAR(arc["radius"].get<double>(), 5.0, kEps);
  ExpectPoint(arc["start"], {25, 20}, "the start at the locked distance toward the click");
  ExpectPoint(arc["end"], {20, 25}, "end");
  ExpectField(IDC_ARC_RADIUS, 0.0, false, "a placed arc releases the locks");
}

// Sweeps are typed in radians here. A full turn either way is no arc; more than a full turn
// is taken; a negative value is taken as its size.
TEST_F(shapepen_ArcCenter, ASweepOfAFullTurnOrZeroIsRefused) {
  struct Case {
    const char* typed;
    bool refused;
    double value;
  } cases[] = {
      {"1 rad", false, 1.0},
      {"6.28318530718 rad", true, 1.0},
      {"0", true, 1.0},
      {"7 rad", false, 7.0},
      {"-6.283185307179586 rad", true, 7.0},
      {"-2 rad", false, 2.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    size_t beeps = Beeps();
    Type(IDC_ARC_SWEEP, c.typed);
    EXPECT_EQ(Beeps(), beeps + (c.refused ? 1 : 0));
    BOOL locked = FALSE;
    EXPECT_NEAR(Field(IDC_ARC_SWEEP, &locked), c.value, kEps);
    EXPECT_TRUE(locked);
  }
}

// With the sweep locked the arc appears while the start is placed, the third click only
// chooses its side: the locked sweep is laid off from the start toward it.
TEST_F(shapepen_ArcCenter, ALockedSweepIsLaidOffTowardThePointersSide) {
  Click(20, 20);
  Type(IDC_ARC_SWEEP, "90");
  EXPECT_NEAR(Field(IDC_ARC_SWEEP), M_PI / 2, kEps);
  Move(20, 30);
  ASSERT_EQ(Shown('t').size(), 1u) << "an arc as soon as the start moves";
  tagGPosition2d start{}, end{};
  int status = 0;
  G2dArcEndPoints(&Shown('t')[0]->record.arc, &start, &end, &status);
  EXPECT_NEAR(start.x, 20.0, kEps) << "starting toward the pointer";
  EXPECT_NEAR(start.y, 30.0, kEps);
  Click(20, 30);
  for (const wchar_t* other : {kCentrePrompt, kStartPrompt, kCentreArcEndPrompt, L""})
    EXPECT_NE(Prompt(), other) << "the prompt of an end with a locked sweep";
  Move(26, 27);
  MoveAndClick(25, 26);
  auto arc = OnlyArc();
  ExpectPoint(arc["start"], {20, 30}, "start");
  EXPECT_NEAR(arc["sweep"].get<double>(), -M_PI / 2, kEps) << "clockwise: the pointer is right of the start ray";
  ExpectPoint(arc["end"], {30, 20}, "the locked sweep, not the pointer's ray");
}

TEST_F(shapepen_ArcCenter, RadiusAndSweepLockedBeforeAnyClickCarryTheArcAboutThePointer) {
  Type(IDC_ARC_RADIUS, "5");
  Type(IDC_ARC_SWEEP, "90");
  Move(40, 40);
  Move(20, 20);
  EXPECT_TRUE(Shown('t').empty()) << "nothing is drawn while start and end lie on the origin";
  Click(20, 20);
  EXPECT_EQ(Prompt(), kStartPrompt);
  MoveAndClick(20, 31);
  MoveAndClick(14, 22);
  auto arc = OnlyArc();
  ExpectPoint(arc["center"], {20, 20}, "centre");
  EXPECT_NEAR(arc["radius"].get<double>(), 5.0, kEps);
  ExpectPoint(arc["start"], {20, 25}, "the locked radius toward the start click");
  EXPECT_NEAR(arc["sweep"].get<double>(), M_PI / 2, kEps) << "counter-clockwise: the pointer is left of the ray";
  ExpectPoint(arc["end"], {15, 20}, "end");
}

TEST_F(shapepen_ArcCenter, ALockedRadiusWithNothingPlacedRunsAlongXFromThePointer) {
  Type(IDC_ARC_RADIUS, "4");
  Move(30, 30);
  auto lines = Shown('g');
  ASSERT_EQ(lines.size(), 1u);
  tagGPosition2d start{}, end{};
  int status = 0;
  G2dLineEndPoints(&lines[0]->record.line, &start, &end, &status);
  EXPECT_NEAR(start.x, 30.0, kEps);
  EXPECT_NEAR(end.x, 34.0, kEps);
  EXPECT_NEAR(end.y, 30.0, kEps);
}

// A start sensed on nothing within the locate tolerance of the centre's x (else y)
// coordinate takes it exactly: the live radius shows it.
TEST_F(shapepen_ArcCenter, AStartCloseToTheCentresAxisLinesUpWithIt) {
  Click(20, 20);
  Move(20.2, 30);
  EXPECT_DOUBLE_EQ(Field(IDC_ARC_RADIUS), 10.0) << "x taken from the centre";
  Move(28, 20.1);
  EXPECT_DOUBLE_EQ(Field(IDC_ARC_RADIUS), 8.0) << "y taken from the centre";
  ExpectLiveValue(28, 23, IDC_ARC_RADIUS, std::hypot(8.0, 3.0), "farther off nothing lines up");
}

TEST_F(shapepen_ArcCenter, ARightClickRestartsTheInput) {
  Click(20, 20);
  Click(30, 20);
  Move(25, 25);
  session->RightClick(25, 25);
  EXPECT_EQ(Prompt(), kCentrePrompt);
  EXPECT_TRUE(Shown('t').empty());
  Click(40, 40);
  Click(40, 45);
  Click(35, 40);
  auto arc = OnlyArc();
  ExpectPoint(arc["center"], {40, 40}, "a new centre");
  ExpectPoint(arc["end"], {35, 40}, "end");
  EXPECT_EQ(Dump()["undo"].size(), 1u);
}

// The centre placed on a line's end is connected to it; the solver keeps them together.
TEST_F(shapepen_ArcCenter, WhatWasSensedAtTheCentreBecomesARelationshipOfTheArc) {
  PlaceLine({10, 10}, {20, 20});
  Start(kArcCenterClass);
  Click(20.1, 20.1);
  Click(30, 20);
  Click(20, 30);
  auto dump = Dump();
  int lineId = -1, arcId = -1;
  for (const auto& e : dump["elements"]) {
    if (e["kind"] == "line") lineId = e["id"];
    if (e["kind"] == "arc") arcId = e["id"];
  }
  bool connected = false;
  for (const auto& r : dump["relationships"]) {
    if (r["kind"] != "connect") continue;
    std::vector<std::pair<int, int>> ends = {{r["elements"][0], r["keyPoints"][0]}, {r["elements"][1], r["keyPoints"][1]}};
    connected = connected || (ends[0] == std::pair(arcId, 0) && ends[1] == std::pair(lineId, 1)) ||
                (ends[1] == std::pair(arcId, 0) && ends[0] == std::pair(lineId, 1));
  }
  EXPECT_TRUE(connected) << dump["relationships"].dump();
  ExpectPoint(OnlyArc()["center"], {20, 20}, "the centre sits on the line's end");
}

TEST_F(shapepen_ArcCenter, AClientsPointAtTheCurrentIndexRestartsTheInputAsTheCentre) {
  com::Ref<IVexPlacementCommand> placement = Placement();
  ASSERT_TRUE(placement);
  Click(50, 50);
  const tagGPosition2d centre{20, 20};
  EXPECT_EQ(placement->SetPoint(0, &centre), S_OK) << "another index than the current one is ignored";
  EXPECT_EQ(placement->SetPoint(1, &centre), S_OK) << "the current index restarts the input";
  placement.reset();
  EXPECT_EQ(Prompt(), kStartPrompt) << "the point is the new centre";
  Click(30, 20);
  Click(20, 30);
  ExpectPoint(OnlyArc()["center"], {20, 20}, "the client's centre");
}

TEST_F(shapepen_ArcCenter, LockedValuesBecomeDrivingDimensionsWhenThePreferenceSaysSo) {
  session->StopActiveCommand();
  prefkeeper::SetPreference("DrivingDimensions", "1");
  Start(kArcCenterClass);
  Type(IDC_ARC_RADIUS, "6");
  Type(IDC_ARC_SWEEP, "45");
  Click(20, 20);
  Click(30, 20);
  Click(25, 24);
  auto dump = Dump();
  size_t dimensions = 0;
  for (const auto& e : dump["elements"])
    if (e["kind"] == "dimension") ++dimensions;
  EXPECT_EQ(dimensions, 2u) << "radius and sweep" << dump["elements"].dump();
  auto arc = OnlyArc();
  EXPECT_NEAR(arc["radius"].get<double>(), 6.0, kEps);
  EXPECT_NEAR(arc["sweep"].get<double>(), M_PI / 4, kEps);
  EXPECT_EQ(Dump()["undo"].size(), 1u) << "the arc and its dimensions are one step";
}

TEST_F(shapepen_ArcCenter, AnUnlockedValueFollowsThePointerAgain) {
  Click(20, 20);
  Type(IDC_ARC_RADIUS, "3");
  Move(30, 20);
  Unlock(IDC_ARC_RADIUS);
  Move(28, 20);
  BOOL locked = TRUE;
  EXPECT_NEAR(Field(IDC_ARC_RADIUS, &locked), 8.0, kEps);
  EXPECT_FALSE(locked);
  Click(28, 20);
  Click(20, 28);
  EXPECT_NEAR(OnlyArc()["radius"].get<double>(), 8.0, kEps);
}

// The pointer's message repeated with the same keys at the same place changes nothing:
// the radius freed meanwhile shows the pointer's value again only after a real move.
TEST_F(shapepen_ArcCenter, ARepeatedPointerMessageIsIgnored) {
  Click(20, 20);
  ExpectLiveValue(30, 20, IDC_ARC_RADIUS, 10.0);
  Type(IDC_ARC_RADIUS, "3");
  Unlock(IDC_ARC_RADIUS);
  Move(30, 20);
  EXPECT_DOUBLE_EQ(Field(IDC_ARC_RADIUS), 0.0);
  ExpectLiveValue(30, 24, IDC_ARC_RADIUS, std::hypot(10.0, 4.0));
}

TEST_F(shapepen_ArcCenter, ARecognisedStrokeIsPlacedAtOnceAndAnInvalidOneGivesNoArc) {
  const tagGCurve2d stroke = shapepen_testing::ArcStrokeAbout({20, 20}, {30, 20}, {20, 30});
  ASSERT_NO_FATAL_FAILURE(DrawRecognisedStroke(kVexStrokeArc, stroke, {30, 20}, {20, 30}));
  auto arc = OnlyArc();
  ExpectPoint(arc["start"], {30, 20}, "start");
  ExpectPoint(arc["end"], {20, 30}, "end");
  EXPECT_EQ(Dump()["undo"].size(), 1u);
  EXPECT_EQ(Prompt(), kCentrePrompt);

  tagGCurve2d empty = stroke;
  empty.arc.end = empty.arc.start;  // no range: not an arc
  ASSERT_NO_FATAL_FAILURE(DrawRecognisedStroke(kVexStrokeArc, empty, {50, 20}, {40, 30}));
  EXPECT_EQ(Arcs().size(), 1u) << "an invalid arc places nothing";
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(shapepen_ArcCenter, AClientHearsOfTheValuesAccepted) {
  RecordingClient client;
  com::Ref<IVexPlacementCommand> placement = Placement();
  ASSERT_TRUE(placement);
  placement->SetClient(&client);
  Type(IDC_ARC_RADIUS, "0");
  Type(IDC_ARC_RADIUS, "-4");
  Type(IDC_ARC_SWEEP, "2 rad");
  placement->SetClient(nullptr);
  placement.reset();
  using Values = std::vector<std::pair<LONG, double>>;
  EXPECT_EQ(client.values, (Values{{IDC_ARC_RADIUS, 4.0}, {IDC_ARC_SWEEP, 2.0}})) << "a refused value is not passed on";
}

}  // namespace
