/*
 * Drives the line command through a live session and checks what it leaves in the drawing, the
 * ribbon, the prompt and the undo list. The input carries state from click to click: the first
 * click sets a start, the next places a line, and that line's end is already the start of the
 * following one. A test that wants an unrelated line therefore has to right-click or close the
 * chain first. Tests that depend on a preference set it before they start the command. The last
 * group hands points to the running command through its placement interface and expects the same
 * results as from clicks.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "planar/lines.h"
#include "shapepenfixture.h"
#include "verbframe/kalffhelper.h"
#include "verbframe/kalplace.h"
#include "verbframe/placement.h"

namespace shapepen_testing {
namespace {

// Measures the dumped end points rather than the ribbon, so a length check tests the geometry that
// was placed and not the value that was typed.
double Length(const nlohmann::json& line) {
  auto [x0, y0] = Start(line);
  auto [x1, y1] = End(line);
  return std::hypot(x1 - x0, y1 - y0);
}

class shapepen_Line : public LineSession {};

// The live values are taken from the pending start at (10, 10): the pointer at (25, 10) is 15
// away, and at (10, 30) it stands straight above. The ribbon gives angles in radians,
// counter-clockwise from the x axis, although they are typed in degrees.
TEST_F(shapepen_Line, TwoClicksPlaceALineWithLiveValuesAsOneNamedUndoStep) {
  EXPECT_EQ(Prompt(), kFirstPrompt);
  Click(10, 10);
  EXPECT_EQ(Prompt(), kEndPrompt);
  ExpectLiveValue(25, 10, IDC_LINE_LENGTH, 15.0, "the ribbon shows the live length");
  ExpectLiveValue(10, 30, IDC_LINE_ANGLE, M_PI / 2, "and the live angle");
  EXPECT_TRUE(Lines().empty()) << "the line following the pointer is not in the drawing";
  Click(40, 10);
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(Start(lines[0]), Point(10, 10));
  EXPECT_EQ(End(lines[0]), Point(40, 10));
  ExpectOneUndoStep(12493, "Line");
  EXPECT_EQ(Errors(), 0u);
}

// A line needs two distinct points, so the repeated click is turned down without using up the
// start: the later click at (20, 10) alone completes the line.
TEST_F(shapepen_Line, TwoClicksAtOnePointBeepAndKeepWaitingForTheEndPoint) {
  Click(10, 10);
  ExpectRefusedClick(10, 10);
  EXPECT_TRUE(Lines().empty());
  EXPECT_EQ(Prompt(), kEndPrompt);
  Click(20, 10);
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(Start(lines[0]), Point(10, 10)) << "the first click still holds";
}

// The solver keeps the temporary length relationship: the end goes where the pointer
// points, at the locked distance from the start, however far the pointer is.
TEST_F(shapepen_Line, ALockedLengthIsKeptByTheSolverWhateverThePointerDoes) {
  Click(10, 10);
  Type(IDC_LINE_LENGTH, "5");
  // The pointer goes far out, almost onto the start, behind it and straight above. Near the start
  // the line would be about half a unit long if the lock gave way.
  for (Point p : {Point(70, 50), Point(10.5, 10.2), Point(0, 0), Point(10, 40)}) Move(p.first, p.second);
  ExpectField(IDC_LINE_LENGTH, 5.0, true, "a locked value does not follow the pointer");
  Click(30, 25);
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(Start(lines[0]), Point(10, 10));
  EXPECT_NEAR(Length(lines[0]), 5.0, 1e-9);
  // The click lies (20, 15) from the start, a distance of 25. Scaled by 5/25 that is (4, 3), so
  // the end must be (14, 13).
  auto [x, y] = End(lines[0]);
  EXPECT_NEAR(x, 10 + 4.0, 1e-9) << "toward the click (20, 15) from the start";
  EXPECT_NEAR(y, 10 + 3.0, 1e-9);
  EXPECT_TRUE(Dump()["relationships"].empty()) << "the length was a temporary relationship";
}

// With length and angle both fixed, only the position is left to give, so a single click completes
// the line. Ten units at 90 degrees from (5, 5) end at (5, 15). The earlier stop at (30, 30) must
// leave no trace in the result.
TEST_F(shapepen_Line, BothValuesLockedMoveTheWholeLineWithThePointerAndPlaceItAtTheFirstClick) {
  Type(IDC_LINE_LENGTH, "10");
  Type(IDC_LINE_ANGLE, "90");
  Move(30, 30);
  Move(5, 5);
  EXPECT_TRUE(Lines().empty());
  Click(5, 5);
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(Start(lines[0]), Point(5, 5));
  auto [x, y] = End(lines[0]);
  EXPECT_NEAR(x, 5.0, 1e-9);
  EXPECT_NEAR(y, 15.0, 1e-9);
  EXPECT_EQ(UndoSteps(), 1u);
  EXPECT_EQ(Prompt(), kEndPrompt) << "the chain goes on from the end";
}

// The clicks are 30 apart but the line comes out 5 long, so this test relies on the shared size
// check leaving a length of 5 locked in the field.
TEST_F(shapepen_Line, AZeroLengthIsRefusedAndANegativeOneTurnsPositive) {
  ExpectTypedSizeRule(IDC_LINE_LENGTH);
  Click(10, 10);
  Click(10, 40);
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NEAR(Length(lines[0]), 5.0, 1e-9);
}

TEST_F(shapepen_Line, ANegativeAngleIsTakenAsTyped) {
  Click(10, 10);
  Type(IDC_LINE_ANGLE, "-90");
  // Starts as FALSE so that the later check passes only if the field reports the lock.
  BOOL locked = FALSE;
  EXPECT_NEAR(Field(IDC_LINE_ANGLE, &locked), -M_PI / 2, 1e-12);
  EXPECT_TRUE(locked);
  // The click is to the right and below. Only its downward part can count, because the locked
  // direction keeps x at 10.
  Click(30, 0);
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  auto [x, y] = End(lines[0]);
  EXPECT_NEAR(x, 10.0, 1e-9) << "the end keeps to the locked direction, straight down";
  EXPECT_LT(y, 10.0);
}

TEST_F(shapepen_Line, UnlockingAValueLetsItFollowThePointerAgain) {
  Click(10, 10);
  Type(IDC_LINE_LENGTH, "5");
  Move(40, 10);
  // No pointer move follows the unlock, so the value has to come from the remembered position:
  // (40, 10) is 30 from the start at (10, 10).
  Unlock(IDC_LINE_LENGTH);
  ExpectField(IDC_LINE_LENGTH, 30.0, false, "the live length at the last pointer position");
  Click(40, 10);
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(End(lines[0]), Point(40, 10));
}

// Lines of a length-10 typed at an angle: the end points differ across the axis by
// 10 sin(angle) (or 10 cos(angle)); NumZeroTolerance is 1e-8.
TEST_F(shapepen_Line, AHorizontalOrVerticalRelationshipNeedsTheEndsWithinTheZeroTolerance) {
  // The angles are in degrees and lie on both sides of the tolerance for each axis. For example,
  // 0.0000002 degrees is about 3.5e-9 radians, which over a length of 10 puts the ends 3.5e-8
  // apart, more than 1e-8. At 45 degrees neither axis applies.
  struct Case {
    const char* angle;
    Kinds expected;
  } cases[] = {
      {"0", {"horizontal"}},
      {"0.00000001", {"horizontal"}},  // 1.7e-9 apart
      {"0.0000002", {}},               // 3.5e-8 apart
      {"90", {"vertical"}},
      {"90.00000001", {"vertical"}},
      {"90.0000002", {}},
      {"45", {}},
  };
  for (const Case& c : cases) {
    // A session of its own for each case keeps the relationships of earlier lines out of the
    // comparison.
    NewSession();
    StartLine();
    Type(IDC_LINE_LENGTH, "10");
    Type(IDC_LINE_ANGLE, c.angle);
    Click(20, 20);
    ASSERT_EQ(Lines().size(), 1u) << c.angle;
    EXPECT_EQ(RelationshipKinds(), c.expected) << c.angle;
  }
}

// The same level line is drawn three times. Only the plain case may gain a relationship; Alt and
// the preference each suppress it on their own.
TEST_F(shapepen_Line, NoHorizontalOrVerticalRelationshipWithAltHeldOrThePreferenceOff) {
  struct Case {
    const char* name;
    int modifiers;
    int preference;
    Kinds expected;
  } cases[] = {
      {"plain", 0, 1, {"horizontal"}},
      {"alt held", shell::kAlt, 1, {}},
      {"preference 8 off", 0, 0, {}},
  };
  for (const Case& c : cases) {
    NewSession();
    prefkeeper::SetPreference("ShowRelationship8", c.preference ? "1" : "0");
    StartLine();
    Click(10, 10);
    // Alt is held for this click only, the one that places the line.
    Click(30, 10, c.modifiers);
    ASSERT_EQ(Lines().size(), 1u) << c.name;
    EXPECT_EQ(RelationshipKinds(), c.expected) << c.name;
  }
}

// An end sensed level with a key point met before is tied to it; the line then gets no
// horizontal relationship of its own.
TEST_F(shapepen_Line, AnEndAlignedWithAKeyPointGetsNoHorizontalRelationship) {
  NewSession();
  prefkeeper::SetPreference("ShowRelationship6", "1");  // sense alignment
  prefkeeper::SetPreference("ShowRelationship7", "1");
  StartLine();
  // The vertical line supplies the key point at (50, 40). The right click ends its chain, so the
  // next line is tied to it by alignment alone.
  Click(50, 40);
  Click(50, 50);
  RightClick(0, 0);
  Move(50, 40);  // rests on the vertical line's start: a key point met
  Click(10, 40);
  // The click is 0.05 above the level of the key point; the end must land on 40 exactly.
  Click(30, 40.05);
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(End(lines[1]), Point(30, 40)) << "snapped level with the key point";
  // One relationship for each end of the new line, start before end, each to key point 0 of the
  // vertical line. A horizontal relationship of the line itself would appear as an extra entry and
  // fail the comparison.
  nlohmann::json expected = nlohmann::json::array();
  for (int end : {0, 1})
    expected.push_back({{"kind", "horizontal"}, {"elements", {lines[1]["id"], lines[0]["id"]}}, {"keyPoints", {end, 0}}});
  nlohmann::json horizontal = nlohmann::json::array();
  const nlohmann::json dump = Dump();
  // Only the compared fields are copied, so whatever else the dump says about a relationship does
  // not matter here.
  for (const auto& r : dump["relationships"])
    if (r["kind"] == "horizontal") horizontal.push_back({{"kind", r["kind"]}, {"elements", r["elements"]}, {"keyPoints", r["keyPoints"]}});
  EXPECT_EQ(horizontal, expected) << "both ends level with the key point, the line itself without a relationship";
}

TEST_F(shapepen_Line, AChainConnectsEachLineToThePreviousEndAndClosesOnItsStart) {
  // Four clicks make three lines, since each end serves as the next start. The last click returns
  // to the first point and closes the chain.
  for (auto [x, y] : std::vector<Point>{{0, 0}, {20, 0}, {20, 20}, {0, 0}}) Click(x, y);
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(Start(lines[1]), End(lines[0]));
  EXPECT_EQ(Start(lines[2]), End(lines[1]));
  // Each pair is an element and its key point, 0 for the start and 1 for the end. The third line
  // appears twice: its start joins the second line and its end joins the first.
  EXPECT_EQ(Connections(), (Pairs{{{lines[1]["id"], 0}, {lines[0]["id"], 1}},
                                  {{lines[2]["id"], 0}, {lines[1]["id"], 1}},
                                  {{lines[2]["id"], 1}, {lines[0]["id"], 0}}}))
      << "each start on the previous end, and the closing end on the chain's start";
  EXPECT_EQ(Prompt(), kFirstPrompt) << "the closed chain waits for a new start";
  EXPECT_EQ(UndoSteps(), 3u);

  // The line drawn after the closed chain must add no connection, so the count stays at three.
  Click(50, 50);
  Click(70, 50);
  lines = Lines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(Start(lines[3]), Point(50, 50)) << "a new chain";
  EXPECT_EQ(Connections().size(), 3u);
}

// Continuing the chain and connecting it are separate: the next line still begins at the previous
// end, but nothing ties the two together.
TEST_F(shapepen_Line, AltOrPreference1OffContinueTheChainWithoutConnectingIt) {
  for (bool alt : {true, false}) {
    NewSession();
    prefkeeper::SetPreference("ShowRelationship1", alt ? "1" : "0");
    StartLine();
    Click(0, 0);
    Click(20, 0);
    Click(30, 10, alt ? shell::kAlt : 0);  // slanted: no horizontal or vertical relationship
    Click(30, 30);
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(Start(lines[2]), Point(30, 10)) << "the chain goes on from the end";
    Pairs expected;
    // Alt acts on the end it is held for. The second line's start was already joined to the first
    // line, so that pair remains, while the third line's start stays unconnected. With the
    // preference off there are no pairs at all.
    if (alt) expected = {{{lines[1]["id"], 0}, {lines[0]["id"], 1}}};
    EXPECT_EQ(Connections(), expected) << (alt ? "alt held on the second line" : "preference 1 off");
  }
}

// The abandoned start must not cost an undo step: after the restart, one line gives exactly one
// step.
TEST_F(shapepen_Line, ARightClickDropsThePendingStartAndReopensTheUndoGroup) {
  Click(0, 0);
  Move(5, 5);
  RightClick(5, 5);
  ExpectRestartedWithItsUndoGroupOpen(kFirstPrompt, 12493);
  Click(10, 10);
  Click(10, 30);
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(Start(lines[0]), Point(10, 10));
  EXPECT_EQ(UndoSteps(), 1u);
}

TEST_F(shapepen_Line, ARightClickEndsTheChain) {
  Click(0, 0);
  Click(20, 0);
  RightClick(20, 0);
  ExpectTheNextLineToStartAfresh();
}

// Three clicks give two lines and two steps. The second step holds the vertical line together with
// its connection, so undoing it leaves only the first line's horizontal relationship. Redoing both
// brings the relationships back in the order they were made.
TEST_F(shapepen_Line, UndoRemovesEachLineWithItsRelationships) {
  Click(0, 0);
  Click(20, 0);
  Click(20, 20);
  ASSERT_EQ(UndoSteps(), 2u);
  std::string error;
  ASSERT_TRUE(session->Undo(1, &error)) << error;
  EXPECT_EQ(Lines().size(), 1u);
  EXPECT_EQ(RelationshipKinds(), Kinds{"horizontal"});
  ASSERT_TRUE(session->Undo(1, &error)) << error;
  EXPECT_TRUE(Lines().empty());
  EXPECT_TRUE(RelationshipKinds().empty());
  ASSERT_TRUE(session->Redo(2, &error)) << error;
  EXPECT_EQ(Lines().size(), 2u);
  EXPECT_EQ(RelationshipKinds(), (Kinds{"horizontal", "connect", "vertical"}));
}

TEST_F(shapepen_Line, LockedValuesBecomeDrivingDimensionsWhenThePreferenceSaysSo) {
  // The fixture's line command is already running; it is stopped so that the new one starts with
  // the preference in place.
  session->StopActiveCommand();
  prefkeeper::SetPreference("DrivingDimensions", "1");
  StartLine();
  Click(10, 10);
  Type(IDC_LINE_LENGTH, "5");
  Click(30, 10);
  auto dump = Dump();
  // A dimension is an element of the drawing, not a relationship, so it is counted among the
  // elements.
  size_t dimensions = 0;
  for (const auto& e : dump["elements"])
    if (e["kind"] == "dimension") ++dimensions;
  EXPECT_EQ(dimensions, 1u) << dump["elements"].dump();
  ASSERT_EQ(Lines().size(), 1u);
  EXPECT_NEAR(Length(Lines()[0]), 5.0, 1e-9);
  EXPECT_EQ(UndoSteps(), 1u) << "the line and its dimension are one step";
}

TEST_F(shapepen_Line, ARecognisedStrokeIsPlacedAtOnceAndAnUnrecognisedOneIsAClick) {
  // A fatal failure inside the helper would only return from the helper; the macro ends the test
  // as well.
  ASSERT_NO_FATAL_FAILURE(DrawRecognisedStroke(kVexStrokeLine, LineStroke({10, 10}, {40, 30}), {10, 10}, {40, 30}));
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(Start(lines[0]), Point(10, 10));
  EXPECT_EQ(End(lines[0]), Point(40, 30));
  EXPECT_EQ(UndoSteps(), 1u);
  EXPECT_EQ(Prompt(), kFirstPrompt) << "a stroke starts no chain";

  // The start becomes the point where the button goes up, (52, 12), not where the drag began.
  session->Drag(50, 10, 52, 12, 3);  // nothing scripted: the button-up is a click
  EXPECT_EQ(Lines().size(), 1u);
  EXPECT_EQ(Prompt(), kEndPrompt);
  Click(70, 12);
  lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(Start(lines[1]), Point(52, 12));
}

// A driving client steers the running command through its placement interface.
using shapepen_LinePlacement = PlacementSession<LineSession>;

// Index 0 is the start and 1 the end. A point for an index not yet due is accepted with S_OK but
// has no effect, so a caller cannot tell from the result whether its point was used.
TEST_F(shapepen_LinePlacement, PointsHandedOverActAsClicksAtTheCurrentIndexOnly) {
  ASSERT_EQ(SetPoint(1, 30, 30), S_OK);
  EXPECT_EQ(Prompt(), kFirstPrompt) << "the end point is not asked for yet";
  ASSERT_EQ(SetPoint(0, 10, 10), S_OK);
  EXPECT_EQ(Prompt(), kEndPrompt);
  ASSERT_EQ(SetPoint(1, 10, 30), S_OK);
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(Start(lines[0]), Point(10, 10));
  EXPECT_EQ(End(lines[0]), Point(10, 30));
  EXPECT_EQ(RelationshipKinds(), Kinds{"vertical"});
}

// After two clicks the end at (20, 0) is pending as the next start; the reset has to forget it
// just as a right click does.
TEST_F(shapepen_LinePlacement, ResetCommandDropsThePendingStartAndTheChain) {
  Click(0, 0);
  Click(20, 0);
  ASSERT_EQ(placement->ResetCommand(), S_OK);
  EXPECT_EQ(Prompt(), kFirstPrompt);
  ExpectTheNextLineToStartAfresh();
}

// After an arc the driver hands the line its start and the element it leaves: the start
// is connected to that element's key point, once, and the tangent zone is primed there.
TEST_F(shapepen_LinePlacement, ATangentElementHandedOverConnectsTheStartToIt) {
  Click(0, 0);
  Click(20, 0);
  // Ends the chain, so the connection expected below cannot come from simply drawing on.
  RightClick(20, 0);
  drawcore::Element* previous = session->Document()->Elements().front();
  ASSERT_EQ(SetPoint(0, 20, 0), S_OK);
  tagGPosition2d at{20, 0};
  ASSERT_EQ(placement->SetTangentElement(previous->Identity(), &at, 1), S_OK);
  Click(20, 20);
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(Start(lines[1]), Point(20, 0));
  // The handed start lies on the first line's end and the element is handed over too, yet the two
  // must yield a single connection.
  EXPECT_EQ(Connections(), (Pairs{{{lines[1]["id"], 0}, {lines[0]["id"], 1}}}));
  EXPECT_EQ(RelationshipKinds(), (Kinds{"horizontal", "connect", "perpendicular", "vertical"}))
      << "the tangent zone primed at the start: the line left it normal to the element";
  EXPECT_EQ(Errors(), 0u);
}

}  // namespace
}  // namespace shapepen_testing
