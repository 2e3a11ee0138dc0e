// The dimension placement command base, acting as the user: the locate cursor by tolerance
// zone and background, the display-type and axis pickers with the tolerance ribbons they
// wake, the tolerance texts kept over a sleep, and the undo group of a command that placed
// nothing.
#include <gtest/gtest.h>

#include "gaugingfixture.h"
#include "resfile/utf8.h"
#include "prefkeeper/prefscolor.h"
#include "prefkeeper/prefstessel.h"

namespace gauging_testing {
namespace {

// Runs the placement commands from start to stop and reads their state back through the ribbon,
// the cursor and the undo list. Preferences and ribbon choices go in first, then the tests compare
// control texts, list entries and the shown, enabled and checked states with expected values.
// Tests that loop over a table work under SCOPED_TRACE, so a failure names its row. Where a second
// command or preference set follows in the same test, Fresh() comes between the two.
class gauging_Command : public DimensionSession {};

// The expected numbers form two runs: 128 plus the zone on an ordinary background (3 gives 131, 12
// gives 140) and 138 plus the zone on the grey one (3 gives 141, 12 gives 150).
TEST_F(gauging_Command, TheLocateCursorFollowsTheToleranceZoneAndTheGreyBackground) {
  struct Case {
    int zone;
    COLORREF background;
    int cursor;
  } cases[] = {{3, 0xFFFFFF, 131}, {7, 0xFFFFFF, 135}, {12, 0x808081, 140}, {3, 0x808080, 141}, {12, 0x808080, 150}};
  // 0x808081 differs from the grey 0x808080 in one bit and still expects 140, not 150, so the
  // switch of cursor run depends on the exact colour and not on a nearby one.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zone);
    ASSERT_EQ(KalPrefsTessel().SetToleranceZone(c.zone), S_OK);
    // Both preferences are set before the command starts, because the cursor is read right after
    // the start with no further input.
    ASSERT_EQ(KalPrefsColor().SetColor(0, c.background), S_OK);
    StartCommand("Dim_Distance_Command");
    EXPECT_EQ(Cursor(), c.cursor);
    Fresh();
  }
}

// The rows build on one another: the command keeps running, so each choice starts from the ribbons
// the previous one left. "#2" comes twice, once after the tolerance texts and once after "#4",
// where neither ribbon is awake.
TEST_F(gauging_Command, EachDisplayTypeWakesItsToleranceRibbonAndPutsTheOtherToSleep) {
  StartCommand("Dim_Distance_Command");
  EXPECT_FALSE(Shown(IDC_DIM_UPPER_TOLERANCE));
  EXPECT_FALSE(Shown(IDC_DIM_TOLERANCE_CLASS));
  EXPECT_EQ(Text(IDC_DIM_DISPLAY_TYPE), L"IDB_NOMIN");
  struct Case {
    const char* entry;
    bool tolerances;
    bool toleranceClass;
    const wchar_t* picture;
  } cases[] = {{"#1", true, false, L"IDB_BTOLER"}, {"#2", false, true, L"IDB_CLSFT"},  {"#3", true, false, L"IDB_LIMIT"},
               {"#4", false, false, L"IDB_BASIC"}, {"#2", false, true, L"IDB_CLSFT"},  {"#6", false, false, L"IDB_INSPC"},
               {"#0", false, false, L"IDB_NOMIN"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    Choose(IDC_DIM_DISPLAY_TYPE_SET, c.entry);
    EXPECT_EQ(Text(IDC_DIM_DISPLAY_TYPE), c.picture);
    EXPECT_EQ(Shown(IDC_DIM_UPPER_TOLERANCE), c.tolerances);
    EXPECT_EQ(Shown(IDC_DIM_LOWER_TOLERANCE), c.tolerances);
    EXPECT_EQ(Shown(IDC_DIM_TOLERANCE_CLASS), c.toleranceClass);
  }
}

// "#1" and "#3" use the same two tolerance fields, while "#2" hides them and shows the class
// field. Going from "#1" over "#2" to "#3" therefore checks that the texts outlive the ribbon's
// sleep.
TEST_F(gauging_Command, TheToleranceTextsTypedAreShownAgainAfterTheCommandSleeps) {
  StartCommand("Dim_Distance_Command");
  Choose(IDC_DIM_DISPLAY_TYPE_SET, "#1");
  Edit(IDC_DIM_UPPER_TOLERANCE, "+0.2");
  Edit(IDC_DIM_LOWER_TOLERANCE, "-0.1");
  Choose(IDC_DIM_DISPLAY_TYPE_SET, "#2");
  Edit(IDC_DIM_TOLERANCE_CLASS, "H7");
  Choose(IDC_DIM_DISPLAY_TYPE_SET, "#3");
  EXPECT_EQ(Text(IDC_DIM_UPPER_TOLERANCE), L"+0.2");
  EXPECT_EQ(Text(IDC_DIM_LOWER_TOLERANCE), L"-0.1");
  // Emptying the field must count as a typed text: after the detour over "#2", the earlier "+0.2"
  // must not come back.
  Edit(IDC_DIM_UPPER_TOLERANCE, "");
  Choose(IDC_DIM_DISPLAY_TYPE_SET, "#2");
  EXPECT_EQ(Text(IDC_DIM_TOLERANCE_CLASS), L"H7");
  Choose(IDC_DIM_DISPLAY_TYPE_SET, "#3");
  EXPECT_EQ(Text(IDC_DIM_UPPER_TOLERANCE), L"") << "an emptied text stays empty";
}

// The list entries end in _SC while the closed picker shows the same name without it, so choosing
// IDB_EXPLC_SC reads back as IDB_EXPLC.
TEST_F(gauging_Command, TheAxisPickerOffersThreeAxesAndTheAngleCommandTwo) {
  StartCommand("Dim_Distance_Command");
  EXPECT_EQ(Entries(IDC_DIM_AXIS_SET), (std::vector<std::wstring>{L"IDB_DEFLT_SC", L"IDB_IMPLC_SC", L"IDB_EXPLC_SC"}));
  EXPECT_EQ(Entries(IDC_DIM_DISPLAY_TYPE_SET).size(), 7u);
  EXPECT_EQ(Text(IDC_DIM_AXIS), L"IDB_DEFLT");
  Choose(IDC_DIM_AXIS_SET, "IDB_EXPLC_SC");
  EXPECT_EQ(Text(IDC_DIM_AXIS), L"IDB_EXPLC");
  Fresh();
  StartCommand("Dim_Angle_Command");
  EXPECT_EQ(Entries(IDC_DIM_AXIS_SET), (std::vector<std::wstring>{L"IDB_DEFLT_SC", L"IDB_IMPLC_SC"}));
}

TEST_F(gauging_Command, EveryPlacementCommandStartsAndEndsWithoutAnUndoStep) {
  for (const char* command :
       {"Dim_Smart_Command", "Dim_Angle_Command", "Dim_Distance_Command", "Dim_Coord_Command", "Dim_SymDiam_Command"}) {
    SCOPED_TRACE(command);
    StartCommand(command);
    // Shows that the command really came up; otherwise a command that failed to start would also
    // leave no undo step.
    EXPECT_TRUE(Shown(IDC_DIM_VALUE));
    session->StopActiveCommand();
    EXPECT_EQ(UndoSteps(), 0u);
    EXPECT_EQ(Errors(), 0u);
    Fresh();
  }
}

TEST_F(gauging_Command, EachCommandEnablesTheRibbonChecksOfItsMode) {
  struct Case {
    const char* command;
    bool lineFlag, jog, halfFull, axis;
  } cases[] = {{"Dim_Smart_Command", true, true, false, false},
               {"Dim_Angle_Command", true, false, false, true},
               {"Dim_Distance_Command", true, false, false, true},
               {"Dim_Coord_Command", true, true, false, true},
               {"Dim_SymDiam_Command", false, false, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    StartCommand(c.command);
    EXPECT_EQ(Enabled(1215), c.lineFlag);
    EXPECT_EQ(Enabled(1248), c.jog);
    EXPECT_EQ(Enabled(20290), c.halfFull);
    EXPECT_EQ(Enabled(IDC_DIM_AXIS), c.axis);
    // Holds for all five commands with the preferences untouched; the next test changes the
    // preference that turns this check off.
    EXPECT_TRUE(Enabled(1228) && Checked(1228)) << "driving, on until the preferences say otherwise";
    for (int subKind : {1307, 1305, 1303, 1301}) EXPECT_FALSE(Enabled(subKind)) << "nothing located yet";
    EXPECT_FALSE(Enabled(1297));
    Fresh();
  }
}

TEST_F(gauging_Command, TheDrivingCheckIsDisabledAndOffWhileDimensionRelationshipsAreNotRemembered) {
  ASSERT_EQ(KalPrefsTessel().SetRememberRelationship(18, 0), S_OK);
  StartCommand("Dim_Distance_Command");
  EXPECT_FALSE(Enabled(1228));
  EXPECT_FALSE(Checked(1228));
}

// The sheet's scratch style name among them: a style of that name would be taken over by the
// dimension parameter sheet as its scratch copy and lost.
TEST_F(gauging_Command, AStyleNameThatBreaksTheRulesIsRefusedWithItsMessageAndNoStyleIsMade) {
  StartCommand("Dim_Distance_Command");
  // Taken before the loop, so the comparison in each round would also notice a style left behind
  // by an earlier round.
  const std::vector<std::wstring> listed = Entries(IDC_DIM_STYLE);
  struct Case {
    std::string name;
    long message;
  } cases[] = {{"{WORKINGDIMSTYLE}", 12284}, {"Metric;2", 12284}, {std::string(254, 'x'), 12286}};
  // The reserved name and the semicolon share one message, while the name of 254 characters gets
  // its own.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops the boxes of earlier rounds; without it the second round would count two boxes instead
    // of one.
    session->Events().Clear();
    Edit(IDC_DIM_STYLE, c.name);
    auto boxes = session->Events().OfType("messageBox");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].textId, c.message);
    EXPECT_EQ(Entries(IDC_DIM_STYLE), listed) << "no style is made";
    EXPECT_NE(Text(IDC_DIM_STYLE), resfile::Utf8ToWideLossy(c.name)) << "the box shows the active style again";
  }
  EXPECT_EQ(UndoSteps(), 0u);
}

}  // namespace
}  // namespace gauging_testing
