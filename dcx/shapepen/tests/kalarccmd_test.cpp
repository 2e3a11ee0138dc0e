/*
 * Drives the arc command as a user does, with clicks, moves, values typed into its ribbon and a
 * recognised stroke, and as a client does through the placement interface, then checks the dumped
 * arcs, relationships, prompts, fields and undo steps. ArcSession starts the three-point
 * construction in a new session; the tangent fixture leaves the start to its tests, because the
 * line the arc leaves has to be drawn first. A placed arc is followed at once by the input of the
 * next, so tests that place one arc per table case begin a new session each time. The pointer's
 * path matters as well as its clicks: ends are exchanged and tangents chosen while it leaves the
 * zone around a point.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "afx/wnd.h"
#include "planar/arcs.h"
#include "prefkeeper/preferences.h"
#include "shapepenfixture.h"
#include "verbframe/kalffhelper.h"
#include "verbframe/kalplace.h"
#include "verbframe/placement.h"

namespace shapepen_testing {
namespace {

// The arc command is started by its class id because its program id, Arc_Command, is also that of
// the centre arc command.
constexpr const char* kArcClass = "{B01E13B2-E9BD-11CD-BFE5-08003601C5EA}";
// The three-point construction asks for the start, then the end, and for the point on the arc
// last, so the prompt tells a test which point is being moved.
constexpr const wchar_t* kStartPrompt = L"Click for the start point of the arc.";
constexpr const wchar_t* kThroughPrompt = L"Click a point on the arc.";
constexpr const wchar_t* kEndPointPrompt = L"Click for the end point of the arc.";

// The arc command in a session of the line command's fixture (the view is 0.1 units a
// pixel: the zone around a point is 0.4 units wide).
class ArcSession : public LineSession {
 protected:
  void SetUp() override {
    NewSession();
    StartArc("3PT");
  }
  // A fatal failure in here leaves this helper only; the calling test still runs on to its next
  // statement.
  void StartArc(const std::string& argument) {
    std::string error;
    ASSERT_TRUE(session->Start(kArcClass, argument, &error)) << error;
  }
  nlohmann::json Arcs() { return Elements("arc"); }
  // The only arc of the drawing.
  nlohmann::json TheArc() {
    // The count is checked with EXPECT because ASSERT cannot be used in a function that returns a
    // value. With no arc the result is a null value instead of an index into an empty array; with
    // several it is the first, and the test has already failed.
    nlohmann::json arcs = Arcs();
    EXPECT_EQ(arcs.size(), 1u);
    return arcs.empty() ? nlohmann::json() : arcs[0];
  }
  // Null when no awake ribbon has the control, so a test must rule that out before it dereferences
  // the result.
  CWnd* Control(int id) {
    VexRibbon* ribbon = VexRibbon::AwakeWith(static_cast<UINT>(id));
    return ribbon ? ribbon->GetDlgItem(id) : nullptr;
  }
  // The control's own visibility (the bar around it may be hidden).
  bool Shown(int id) {
    CWnd* control = Control(id);
    return control && (control->GetStyle() & WS_VISIBLE) != 0;
  }
  // The relationships as (kind, element ids, key points), in the order they were made.
  nlohmann::json Relationships() {
    nlohmann::json out = nlohmann::json::array();
    const nlohmann::json dump = Dump();
    for (const auto& r : dump["relationships"])
      out.push_back({r["kind"], r["elements"], r["keyPoints"]});
    return out;
  }
};

class shapepen_Arc : public ArcSession {};

TEST_F(shapepen_Arc, ThreeClicksPlaceTheArcThroughTheThirdPointAsOneNamedUndoStep) {
  // Shown is also false for a control that does not exist, so this makes sure that the checks for
  // a hidden sweep below are about a real control.
  ASSERT_NE(Control(IDC_ARC_SWEEP), nullptr);
  EXPECT_TRUE(Shown(IDC_ARC_RADIUS));
  EXPECT_FALSE(Shown(IDC_ARC_SWEEP)) << "no sweep for three points";
  EXPECT_FALSE(Shown(IDC_ARC_SWEEP_COMPANION));
  EXPECT_EQ(Prompt(), kStartPrompt);
  Click(10, 10);
  EXPECT_EQ(Prompt(), kEndPointPrompt);
  Click(30, 10);
  EXPECT_EQ(Prompt(), kThroughPrompt);
  // The chord is 20 long and the pointer 5 above its middle: radius = (10 * 10 + 5 * 5) / (2 * 5)
  // = 12.5.
  ExpectLiveValue(20, 15, IDC_ARC_RADIUS, 12.5, "the live radius of the arc through (20, 15)");
  EXPECT_TRUE(Arcs().empty()) << "the arc following the pointer is not in the drawing";
  // Now the point is 10 above the middle, half the chord, so the arc is a half circle centred on
  // the chord at (20, 10).
  Click(20, 20);
  const auto arc = TheArc();
  ExpectPoint(arc["geometry"]["start"], {10, 10}, "start");
  ExpectPoint(arc["geometry"]["end"], {30, 10}, "end");
  ExpectPoint(arc["geometry"]["center"], {20, 10}, "centre");
  EXPECT_NEAR(arc["geometry"]["radius"].get<double>(), 10.0, 1e-9);
  // 12494 is IDS_UNDO_ARC.
  ExpectOneUndoStep(12494, "Arc");
  EXPECT_EQ(Dump()["openUndoGroup"]["textId"], 12494) << "the next arc's step is open";
  EXPECT_EQ(Prompt(), kStartPrompt) << "the next arc";
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(shapepen_Arc, OnlyTheTwoConstructionsAreKnown) {
  // The argument has to match exactly: other case, a trailing blank or no text at all keeps the
  // command from starting.
  struct Case {
    const char* argument;
    bool starts;
  } cases[] = {{"3PT", true}, {"TANGENT", true}, {"", false}, {"3pt", false}, {"CENTER", false}, {"3PT ", false}};
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(session->Start(kArcClass, c.argument, &error), c.starts) << '"' << c.argument << '"';
  }
}

// Carried through the zone of an end and out beyond it, the pointer becomes that end; the
// clicked end becomes a point the arc passes through.
TEST_F(shapepen_Arc, TheThirdPointCarriedPastAnEndBecomesThatEnd) {
  // Both cases lead to the same centre. It lies on x = 20, midway between (10, 10) and (30, 10),
  // and the third point is 15 to one side at y = 12: 100 + (y - 10)^2 = 225 + (y - 12)^2 gives y =
  // 42.25.
  struct Case {
    const char* name;
    Point zone, beyond;
    const wchar_t* prompt;
    Point start, end;
  } cases[] = {
      {"past the end", {30.1, 10.1}, {35, 12}, kEndPointPrompt, {10, 10}, {35, 12}},
      {"past the start", {9.9, 10.1}, {5, 12}, kStartPrompt, {5, 12}, {30, 10}},
  };
  for (const Case& c : cases) {
    NewSession();
    StartArc("3PT");
    Click(10, 10);
    Click(30, 10);
    Move(20, 15);
    // This stop is about 0.14 from the end, inside its zone. The ends are exchanged on the way out
    // of the zone, so the move into it has to come first.
    Move(c.zone.first, c.zone.second);
    EXPECT_EQ(Prompt(), kThroughPrompt) << c.name << ": inside the zone nothing changes";
    Move(c.beyond.first, c.beyond.second);
    EXPECT_EQ(Prompt(), c.prompt) << c.name;
    Click(c.beyond.first, c.beyond.second);
    const auto arc = TheArc();
    ExpectPoint(arc["geometry"]["start"], c.start, std::string(c.name) + " start");
    ExpectPoint(arc["geometry"]["end"], c.end, std::string(c.name) + " end");
    ExpectPoint(arc["geometry"]["center"], {20, 42.25}, std::string(c.name) + " centre");
    EXPECT_EQ(Errors(), 0u) << c.name;
  }
}

// Within the zone of the line level with the centre, the moving end goes onto the
// circle's quadrant point, level with the centre.
TEST_F(shapepen_Arc, NearAnAxisOfTheCentreTheMovingEndGoesToTheQuadrantPoint) {
  // With the circle held on (10, 10) and (30, 10), an end at (35, 21.3) puts the centre at y =
  // 21.18, only 0.12 below the pointer, which is within the zone. An end at (35, 22) puts it at y
  // = 21.21, 0.79 away, and the end stays where it was clicked.
  struct Case {
    Point end;
    bool onQuadrant;
  } cases[] = {{{35, 21.3}, true}, {{35, 22}, false}};
  for (const Case& c : cases) {
    NewSession();
    StartArc("3PT");
    Click(10, 10);
    Click(30, 10);
    Move(20, 15);
    Move(30.1, 10.1);
    Move(35, 12);
    MoveAndClick(c.end.first, c.end.second);
    const auto arc = TheArc();
    auto [x, y] = At(arc["geometry"]["end"]);
    auto [cx, cy] = At(arc["geometry"]["center"]);
    const double radius = arc["geometry"]["radius"];
    // Moving the end to the quadrant point must not take it off the circle, whichever case runs.
    EXPECT_NEAR(std::hypot(x - cx, y - cy), radius, 1e-9) << "the end is on the arc";
    if (c.onQuadrant)
      EXPECT_NEAR(y, cy, 1e-9) << "level with the centre";
    else
      ExpectPoint(arc["geometry"]["end"], c.end, "where it was clicked");
  }
}

TEST_F(shapepen_Arc, ARepeatedOrCollinearPointIsRefusedAndThePointerKeepsMovingIt) {
  Click(10, 10);
  ExpectRefusedClick(10, 10, "the end on the start");
  EXPECT_EQ(Prompt(), kEndPointPrompt);
  Click(30, 10);
  // The first two points repeat an end and the third lies on the chord between them; no circle
  // passes through such three points.
  for (Point p : {Point(10, 10), Point(30, 10), Point(20, 10)}) {
    ExpectRefusedClick(p.first, p.second, testing::PrintToString(p) + " admits no arc");
    EXPECT_EQ(Prompt(), kThroughPrompt);
  }
  EXPECT_TRUE(Arcs().empty());
  // The ends taken before the refusals are still held, so one good point completes the arc.
  Click(20, 20);
  EXPECT_EQ(Arcs().size(), 1u);
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(shapepen_Arc, AZeroRadiusIsRefusedAndANegativeOneIsTakenAsItsSize) {
  // The clicks below depend on the radius of 5 that this check leaves locked.
  ExpectTypedSizeRule(IDC_ARC_RADIUS);
  // A chord longer than the diameter: the end is pulled in to one diameter from the start.
  Click(10, 10);
  // The end is clicked 30 from the start but a radius of 5 reaches 10 at most, so it comes to (20,
  // 10).
  MoveAndClick(40, 10);
  // The chord is now a diameter and the centre is (15, 10) for either side; this point decides
  // only the direction of the sweep.
  MoveAndClick(15, 4);
  const auto arc = TheArc();
  ExpectPoint(arc["geometry"]["start"], {10, 10}, "start");
  ExpectPoint(arc["geometry"]["end"], {20, 10}, "end pulled in");
  EXPECT_NEAR(arc["geometry"]["radius"].get<double>(), 5.0, 1e-9);
  EXPECT_GT(arc["geometry"]["sweep"].get<double>(), 0.0) << "below the chord: counter-clockwise";
  EXPECT_TRUE(Dump()["relationships"].empty()) << "the radius was a temporary relationship";
}

// A radius typed while the third point moves keeps the arc on its two ends; the pointer
// only chooses the side of the chord.
TEST_F(shapepen_Arc, ALockedRadiusLetsTheThirdPointChooseTheSide) {
  // The chord is 16 long, so with radius 10 the centre is sqrt(100 - 64) = 6 from its middle (18,
  // 10): at (18, 4) for a pointer above the chord and at (18, 16) for one below.
  struct Case {
    Point side;
    Point centre;
    bool counterClockwise;
  } cases[] = {{{18, 14}, {18, 4}, false}, {{18, 6}, {18, 16}, true}};
  for (const Case& c : cases) {
    NewSession();
    StartArc("3PT");
    Click(10, 10);
    Click(26, 10);
    Move(18, 12);
    Type(IDC_ARC_RADIUS, "10");
    EXPECT_EQ(Prompt(), kThroughPrompt);
    MoveAndClick(c.side.first, c.side.second);
    const auto arc = TheArc();
    ExpectPoint(arc["geometry"]["start"], {10, 10}, "start");
    ExpectPoint(arc["geometry"]["end"], {26, 10}, "end");
    ExpectPoint(arc["geometry"]["center"], c.centre, "centre");
    EXPECT_NEAR(arc["geometry"]["radius"].get<double>(), 10.0, 1e-9);
    EXPECT_EQ(arc["geometry"]["sweep"].get<double>() > 0.0, c.counterClockwise);
    EXPECT_EQ(Errors(), 0u);
  }
}

TEST_F(shapepen_Arc, ATypedSweepIsRefusedAtZeroAndAtAFullTurn) {
  // The rows run in one session and build on each other: a refused entry must beep and leave the
  // earlier value and its lock alone, hence the repeated 7. A number without a unit is in degrees,
  // 7 rad is accepted although it exceeds a full turn, and a negative sweep is kept as its size.
  struct Step {
    const char* text;
    bool beep;
    double value;
    bool locked;
  } steps[] = {
      {"0", true, 0.0, false},
      {"7 rad", false, 7.0, true},
      {"6.28318530718 rad", true, 7.0, true},  // 2π within 1e-11
      {"360", true, 7.0, true},
      {"0", true, 7.0, true},
      {"-6.283185307179586 rad", true, 7.0, true},  // a full turn the other way is no arc either
      {"-1 rad", false, 1.0, true},
  };
  for (const Step& s : steps) {
    size_t beeps = Beeps();
    Type(IDC_ARC_SWEEP, s.text);
    EXPECT_EQ(Beeps(), beeps + (s.beep ? 1 : 0)) << s.text;
    BOOL locked = FALSE;
    EXPECT_NEAR(Field(IDC_ARC_SWEEP, &locked), s.value, 1e-12) << s.text;
    EXPECT_EQ(locked != FALSE, s.locked) << s.text;
  }
}

TEST_F(shapepen_Arc, UnlockingTheRadiusLetsTheArcFollowTheThirdPointAgain) {
  Click(10, 10);
  Click(30, 10);
  Move(20, 15);
  Type(IDC_ARC_RADIUS, "20");
  Unlock(IDC_ARC_RADIUS);
  BOOL locked = TRUE;
  // The half circle over this chord of 20 has radius 10; a radius still locked would read 20 here.
  Move(20, 20);
  EXPECT_NEAR(Field(IDC_ARC_RADIUS, &locked), 10.0, 1e-9);
  EXPECT_FALSE(locked);
  Click(20, 20);
  EXPECT_NEAR(TheArc()["geometry"]["radius"].get<double>(), 10.0, 1e-9);
}

TEST_F(shapepen_Arc, ARightClickRestartsTheInput) {
  Click(10, 10);
  Click(30, 10);
  // The lock of 12 must go with the two points. The arc placed afterwards has a chord of 20 and a
  // height of 10, so its radius is 10 unless the lock survived.
  Type(IDC_ARC_RADIUS, "12");
  RightClick(20, 15);
  EXPECT_EQ(Prompt(), kStartPrompt);
  ExpectField(IDC_ARC_RADIUS, 0.0, false, "locks do not survive a restart");
  Click(50, 10);
  Click(70, 10);
  Click(60, 20);
  const auto arc = TheArc();
  ExpectPoint(arc["geometry"]["start"], {50, 10}, "a new start");
  EXPECT_NEAR(arc["geometry"]["radius"].get<double>(), 10.0, 1e-9);
  // The input given up by the right click leaves no undo step behind.
  EXPECT_EQ(UndoSteps(), 1u);
}

// Ends sensed on key points are connected to them; with the tangency preference on (the
// default), an end where the arc meets a line tangentially also makes the two tangent.
TEST_F(shapepen_Arc, EndsOnKeyPointsAreConnectedAndATangentMeetingIsKept) {
  // The arc is centred on (20, 10), so at its end (30, 10) the radius is horizontal and the
  // tangent vertical. A line down to (30, 0) runs along that tangent; one to (40, 0) does not and
  // is connected without being made tangent.
  struct Case {
    const char* name;
    Point lineEnd;
    bool remember;
    Kinds expected;
  } cases[] = {
      {"meets a vertical line", {30, 0}, true, {"vertical", "connect", "tangent"}},
      {"preference 18 off", {30, 0}, false, {"vertical", "connect"}},
      {"meets a slanted line", {40, 0}, true, {"connect"}},
  };
  for (const Case& c : cases) {
    NewSession();
    prefkeeper::SetPreference("RememberRelationship18", c.remember ? "1" : "0");
    PlaceLine({30, 10}, c.lineEnd);
    StartArc("3PT");
    Click(10, 10);
    MoveAndClick(30, 10);
    MoveAndClick(20, 20);
    const auto arcs = Arcs();
    const auto lines = Lines();
    ASSERT_EQ(arcs.size(), 1u) << c.name;
    ASSERT_EQ(lines.size(), 1u) << c.name;
    EXPECT_EQ(RelationshipKinds(), c.expected) << c.name;
    // Each pair is element id and key point: the arc's end is its key point 2, the line's start
    // its key point 0.
    EXPECT_EQ(Connections(), (Pairs{{{arcs[0]["id"], 2}, {lines[0]["id"], 0}}})) << c.name << ": the arc's end";
    EXPECT_EQ(Errors(), 0u) << c.name;
  }
  // This undoes in the session of the last case, whose slanted line has no relationship of its
  // own, so the list must be empty. After a case with the vertical line, "vertical" would remain.
  std::string error;
  ASSERT_TRUE(session->Undo(1, &error)) << error;
  EXPECT_TRUE(Arcs().empty()) << "one undo step takes the arc";
  EXPECT_TRUE(RelationshipKinds().empty()) << "with its relationships";
  EXPECT_EQ(Lines().size(), 1u);
}

TEST_F(shapepen_Arc, ArcsArePlacedOneAfterAnotherEachItsOwnUndoStep) {
  // The second arc is the first moved 40 to the right, clicked without starting the command again.
  for (double x : {0.0, 40.0}) {
    Click(x + 10, 10);
    Click(x + 30, 10);
    Click(x + 20, 20);
  }
  EXPECT_EQ(Arcs().size(), 2u);
  EXPECT_EQ(UndoSteps(), 2u);
  std::string error;
  ASSERT_TRUE(session->Undo(1, &error)) << error;
  ASSERT_EQ(Arcs().size(), 1u);
  ExpectPoint(Arcs()[0]["geometry"]["start"], {10, 10}, "the first arc stays");
}

TEST_F(shapepen_Arc, LockedValuesBecomeDrivingDimensionsWhenThePreferenceSaysSo) {
  // The command started by SetUp is stopped so that the arc is drawn by one started with the
  // preference already on.
  session->StopActiveCommand();
  prefkeeper::SetPreference("DrivingDimensions", "1");
  StartArc("3PT");
  Click(10, 10);
  Click(26, 10);
  Move(18, 14);
  Type(IDC_ARC_RADIUS, "10");
  Click(18, 14);
  size_t dimensions = 0;
  const auto dump = Dump();
  for (const auto& e : dump["elements"])
    if (e["kind"] == "dimension") ++dimensions;
  EXPECT_EQ(dimensions, 1u) << dump["elements"].dump();
  EXPECT_NEAR(TheArc()["geometry"]["radius"].get<double>(), 10.0, 1e-9);
  EXPECT_EQ(UndoSteps(), 1u) << "the arc and its dimension are one step";
}

TEST_F(shapepen_Arc, ARecognisedStrokeIsPlacedAtOnce) {
  // Without this wrapper a fatal failure inside the helper would not stop the test, which would
  // then look for an arc that was never drawn.
  ASSERT_NO_FATAL_FAILURE(
      DrawRecognisedStroke(kVexStrokeArc, ArcStrokeThrough({10, 10}, {30, 10}, {20, 20}), {10, 10}, {30, 10}));
  const auto arc = TheArc();
  ExpectPoint(arc["geometry"]["center"], {20, 10}, "the recognised arc");
  EXPECT_EQ(UndoSteps(), 1u);
  EXPECT_EQ(Prompt(), kStartPrompt);
  EXPECT_EQ(Errors(), 0u);
}

// Tangent: the arc leaves the line it starts on along the line, toward the side of the
// pointer; the sweep can be typed once the zone has chosen the way out.
class shapepen_TangentArc : public ArcSession {
 protected:
  // Replaces the SetUp of ArcSession and starts no command: the line has to be placed before the
  // arc starts on its end.
  void SetUp() override { NewSession(); }
  // Expects a line ending at (20, 0) and the arc's start already clicked there. The first move is
  // 0.11 from that point, inside the zone; the second leaves it almost along the line, which
  // chooses the tangent.
  void LeaveTheLineEnd() {
    Move(20.1, 0.05);  // inside the zone: nothing chosen yet
    EXPECT_FALSE(Control(IDC_ARC_SWEEP)->IsWindowEnabled()) << "no sweep before the zone has chosen";
    Move(22, 0.2);  // out along the line: tangent
    EXPECT_TRUE(Control(IDC_ARC_SWEEP)->IsWindowEnabled());
  }
};

TEST_F(shapepen_TangentArc, TheArcLeavesTheLineTangentiallyOnThePointersSide) {
  // A tangent arc leaving (20, 0) along the horizontal line has its centre on x = 20. An end 10
  // across and 10 up or down gives radius 10 and a quarter turn, and its sign depends on the side
  // and on whether the end is ahead of the start or behind it.
  struct Case {
    Point end, centre;
    bool counterClockwise;
  } cases[] = {
      {{30, 10}, {20, 10}, true},
      {{30, -10}, {20, -10}, false},
      {{10, 10}, {20, 10}, false},  // behind the start: back along the line, the short way
  };
  for (const Case& c : cases) {
    NewSession();
    PlaceLine({0, 0}, {20, 0});
    StartArc("TANGENT");
    ASSERT_NE(Control(IDC_ARC_SWEEP), nullptr);
    EXPECT_TRUE(Shown(IDC_ARC_SWEEP));
    EXPECT_FALSE(Control(IDC_ARC_SWEEP)->IsWindowEnabled());
    EXPECT_FALSE(Control(IDC_ARC_SWEEP_COMPANION)->IsWindowEnabled());
    MoveAndClick(20, 0);
    EXPECT_EQ(Prompt(), kEndPointPrompt);
    LeaveTheLineEnd();
    Move(c.end.first, c.end.second);
    EXPECT_NEAR(Field(IDC_ARC_SWEEP), c.counterClockwise ? M_PI / 2 : -M_PI / 2, 1e-9) << "the live sweep";
    Click(c.end.first, c.end.second);
    const auto arc = TheArc();
    ExpectPoint(arc["geometry"]["start"], {20, 0}, "start");
    ExpectPoint(arc["geometry"]["end"], c.end, "end");
    ExpectPoint(arc["geometry"]["center"], c.centre, "centre");
    EXPECT_EQ(arc["geometry"]["sweep"].get<double>() > 0.0, c.counterClockwise);
    // "horizontal" belongs to the line; the arc adds the connection at its start and the tangency.
    EXPECT_EQ(RelationshipKinds(), (Kinds{"horizontal", "connect", "tangent"}));
    EXPECT_EQ(UndoSteps(), 2u) << "the line and the arc";
    EXPECT_EQ(Errors(), 0u);
  }
}

TEST_F(shapepen_TangentArc, WithoutAnElementAtTheStartItIsTheThreePointArc) {
  // There is nothing to be tangent to at the start, so the command asks for a third point although
  // it was started with TANGENT.
  StartArc("TANGENT");
  Click(10, 10);
  Click(30, 10);
  EXPECT_EQ(Prompt(), kThroughPrompt);
  Click(20, 20);
  ExpectPoint(TheArc()["geometry"]["center"], {20, 10}, "centre");
}

TEST_F(shapepen_TangentArc, ALockedRadiusHoldsWhileThePointerDragsTheEnd) {
  PlaceLine({0, 0}, {20, 0});
  StartArc("TANGENT");
  MoveAndClick(20, 0);
  LeaveTheLineEnd();
  Type(IDC_ARC_RADIUS, "5");
  // The pointer is about 20 from the centre (20, 5), far off the circle of radius 5, so it can
  // only show the side and where along the circle to end.
  MoveAndClick(40, 3);
  const auto arc = TheArc();
  ExpectPoint(arc["geometry"]["start"], {20, 0}, "start");
  ExpectPoint(arc["geometry"]["center"], {20, 5}, "centre above the line, toward the pointer");
  EXPECT_NEAR(arc["geometry"]["radius"].get<double>(), 5.0, 1e-9);
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(shapepen_TangentArc, BackInTheZoneNothingIsChosenAndTheSweepIsDisabledAgain) {
  PlaceLine({0, 0}, {20, 0});
  StartArc("TANGENT");
  MoveAndClick(20, 0);
  LeaveTheLineEnd();
  // Going back inside the zone drops the tangent chosen before; the next way out chooses again.
  Move(20.2, 0.1);
  EXPECT_FALSE(Control(IDC_ARC_SWEEP)->IsWindowEnabled());
  EXPECT_FALSE(Control(IDC_ARC_SWEEP_COMPANION)->IsWindowEnabled());
  Move(20, 3);  // out across the line: the arc leaves it normally
  EXPECT_TRUE(Control(IDC_ARC_SWEEP)->IsWindowEnabled());
  MoveAndClick(25, 5);
  const auto arc = TheArc();
  ExpectPoint(arc["geometry"]["start"], {20, 0}, "start");
  ExpectPoint(arc["geometry"]["end"], {25, 5}, "end");
  // The centre is what tells the two ways out apart. A tangent arc from (20, 0) to (25, 5) would
  // also have radius 5 and a quarter turn, but its centre would be (20, 5).
  ExpectPoint(arc["geometry"]["center"], {25, 0}, "centre on the line");
  EXPECT_NEAR(std::fabs(arc["geometry"]["sweep"].get<double>()), M_PI / 2, 1e-9);
  EXPECT_EQ(Errors(), 0u);
}

// The sweep is laid off from the start along the arc the pointer shows; with the
// preference on it becomes a driving dimension.
TEST_F(shapepen_TangentArc, ALockedSweepIsLaidOffFromTheStart) {
  prefkeeper::SetPreference("DrivingDimensions", "1");
  PlaceLine({0, 0}, {20, 0});
  StartArc("TANGENT");
  MoveAndClick(20, 0);
  LeaveTheLineEnd();
  // The arc to (35, 5) turns by about 37 degrees; the locked 90 carries it on along the same
  // circle of radius 25 to (45, 25).
  Type(IDC_ARC_SWEEP, "90");
  Move(35, 5);  // the tangent arc to here has radius 25
  Click(35, 5);
  const auto arc = TheArc();
  ExpectPoint(arc["geometry"]["start"], {20, 0}, "start");
  ExpectPoint(arc["geometry"]["center"], {20, 25}, "centre");
  ExpectPoint(arc["geometry"]["end"], {45, 25}, "a quarter turn on");
  size_t dimensions = 0;
  const auto dump = Dump();
  for (const auto& e : dump["elements"])
    if (e["kind"] == "dimension") ++dimensions;
  EXPECT_EQ(dimensions, 1u);
  EXPECT_EQ(Errors(), 0u);
}

// A tangent arc ending on a line's key point is connected there and placed as its own undo
// step, like one ending in free space.
TEST_F(shapepen_TangentArc, AnEndOnALinesKeyPointIsConnectedThere) {
  PlaceLine({0, 0}, {20, 0});
  PlaceLine({30, 10}, {30, 30});
  StartArc("TANGENT");
  MoveAndClick(20, 0);
  LeaveTheLineEnd();
  MoveAndClick(30, 10);
  const auto arc = TheArc();
  ExpectPoint(arc["geometry"]["start"], {20, 0}, "start");
  ExpectPoint(arc["geometry"]["end"], {30, 10}, "end");
  ExpectPoint(arc["geometry"]["center"], {20, 10}, "centre");
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  // Key point 1 is the start and 2 the end of the arc; a line's start is 0 and its end 1.
  EXPECT_EQ(Connections(), (Pairs{{{arc["id"], 1}, {lines[0]["id"], 1}}, {{arc["id"], 2}, {lines[1]["id"], 0}}}))
      << Dump()["relationships"].dump();
  EXPECT_EQ(UndoSteps(), 3u) << "two lines and the arc";
  EXPECT_EQ(Errors(), 0u);
}

// An arc whose end lands where another arc ends, their radii in one line there, is made
// tangent to it; an end where two lines cross is tangent only to the one its radius is
// normal to.
TEST_F(shapepen_Arc, TangencyIsKeptWithArcsAndWithEachOfTwoElementsMetAtTheEnd) {
  Click(10, 10);
  Click(30, 10);
  Click(20, 20);
  // This starts a second arc, centred on (40, 10). At (30, 10) its radius and that of the first
  // arc, centred on (20, 10), lie on one horizontal line, so the two touch there.
  Click(50, 10);
  MoveAndClick(30, 10);
  Click(40, 0);
  auto arcs = Arcs();
  ASSERT_EQ(arcs.size(), 2u);
  EXPECT_EQ(RelationshipKinds(), (Kinds{"connect", "tangent"}));
  EXPECT_EQ(Connections(), (Pairs{{{arcs[1]["id"], 2}, {arcs[0]["id"], 2}}}));

  NewSession();
  prefkeeper::SetPreference("ShowRelationship0", "1");  // sense points on two elements
  prefkeeper::SetPreference("ShowRelationship4", "1");  // and on one
  // The two lines cross at (30, 10), where the arc's radius is horizontal: the vertical line is
  // normal to it, the one at 45 degrees is not.
  PlaceLine({30, -10}, {30, 20});
  PlaceLine({25, 5}, {35, 15});
  StartArc("3PT");
  Click(10, 10);
  MoveAndClick(30, 10);
  Click(20, 20);
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  const auto arc = TheArc();
  // Only the tangencies are compared, as the lines and the crossing can bring relationships of
  // other kinds.
  nlohmann::json tangents = nlohmann::json::array();
  const nlohmann::json dump = Dump();
  for (const auto& r : dump["relationships"])
    if (r["kind"] == "tangent") tangents.push_back(r["elements"]);
  EXPECT_EQ(tangents, nlohmann::json::array({nlohmann::json::array({arc["id"], lines[0]["id"]})}))
      << dump["relationships"].dump();
  EXPECT_EQ(Errors(), 0u);
}

// A driving client steers the command through its placement interface.
using shapepen_ArcPlacement = shapepen_testing::PlacementSession<ArcSession>;

TEST_F(shapepen_ArcPlacement, PointsHandedOverActAsClicksAtTheCurrentPointOnly) {
  // The index is that of the point: 0 the start, 1 the end, 2 the point on the arc. One that is
  // not being asked for is ignored but still answered with S_OK.
  ASSERT_EQ(SetPoint(1, 30, 10), S_OK);
  EXPECT_EQ(Prompt(), kStartPrompt) << "the end is not asked for yet";
  ASSERT_EQ(SetPoint(0, 10, 10), S_OK);
  ASSERT_EQ(SetPoint(2, 20, 20), S_OK);
  EXPECT_EQ(Prompt(), kEndPointPrompt);
  ASSERT_EQ(SetPoint(1, 30, 10), S_OK);
  ASSERT_EQ(SetPoint(2, 20, 20), S_OK);
  const auto arc = TheArc();
  ExpectPoint(arc["geometry"]["start"], {10, 10}, "start");
  ExpectPoint(arc["geometry"]["end"], {30, 10}, "end");
  ExpectPoint(arc["geometry"]["center"], {20, 10}, "centre");
}

TEST_F(shapepen_ArcPlacement, ResetCommandRestartsTheInputAndReleasesTheLocks) {
  Click(10, 10);
  Click(30, 10);
  Type(IDC_ARC_RADIUS, "15");
  ASSERT_EQ(placement->ResetCommand(), S_OK);
  EXPECT_EQ(Prompt(), kStartPrompt);
  ExpectField(IDC_ARC_RADIUS, 0.0, false);
  Click(50, 10);
  Click(70, 10);
  Click(60, 20);
  // The half circle over the new chord is centred on it; a radius of 15 still locked would put the
  // centre below the chord.
  ExpectPoint(TheArc()["geometry"]["center"], {60, 10}, "a new arc");
}

TEST_F(shapepen_ArcPlacement, PromptsHandedOverReplaceTheArcsOwn) {
  const UINT tooMany[6] = {12410, 12410, 12410, 12410, 12410, 12410};
  ASSERT_EQ(placement->SetInputPrompts(6, tooMany), S_OK);
  EXPECT_EQ(Prompt(), kStartPrompt) << "more prompts than points are ignored";
  const UINT ids[1] = {12410};
  ASSERT_EQ(placement->SetInputPrompts(1, ids), S_OK);
  // The restart asks for the start again, now with the client's text.
  ASSERT_EQ(placement->ResetCommand(), S_OK);
  EXPECT_EQ(Prompt(), kFirstPrompt) << "the client's first prompt";
}

TEST_F(shapepen_ArcPlacement, TheClientHearsTypedValuesPlacedArcsAndRestarts) {
  RecordingClient client;
  ASSERT_EQ(placement->SetClient(&client), S_OK);
  Type(IDC_ARC_RADIUS, "0");  // refused: nothing to hear
  Click(10, 10);
  Click(26, 10);
  Type(IDC_ARC_RADIUS, "-10");
  Click(18, 14);
  Click(50, 10);
  RightClick(50, 10);
  // The radius typed as -10 is reported as the size the command took, and the refused 0 is not
  // reported.
  EXPECT_EQ(client.heard, (std::vector<std::string>{"1172 = 10.000000", "placed", "restarted"}));
  // The client is a local object, so it is detached before it goes out of scope.
  placement->SetClient(nullptr);
}

// The line-arc driver hands the tangent arc its start and the element it leaves.
TEST_F(shapepen_ArcPlacement, ATangentElementHandedOverStartsTheArcOnIt) {
  // The interface held belongs to the command that is about to be replaced; Attach takes that of
  // the tangent arc once it runs.
  placement.reset();
  PlaceLine({0, 0}, {20, 0});
  StartArc("TANGENT");
  Attach();
  drawcore::Element* line = session->Document()->Elements().front();
  ASSERT_EQ(SetPoint(0, 20, 0), S_OK);
  tagGPosition2d at{20, 0};
  ASSERT_EQ(placement->SetTangentElement(line->Identity(), &at, 1), S_OK);
  // Handing over the element does not choose the direction; the pointer still has to leave the
  // zone along the line.
  Move(20.1, 0.05);
  Move(22, 0.2);
  MoveAndClick(30, 10);
  const auto arc = TheArc();
  ExpectPoint(arc["geometry"]["center"], {20, 10}, "centre");
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(Connections(), (Pairs{{{arc["id"], 1}, {lines[0]["id"], 1}}})) << "connected once, at the start";
  EXPECT_EQ(RelationshipKinds(), (Kinds{"horizontal", "connect", "tangent"}));
  EXPECT_EQ(Errors(), 0u);
}

}  // namespace
}  // namespace shapepen_testing
