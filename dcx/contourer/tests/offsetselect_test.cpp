// The offset command's selection: clicks toggle elements or, with the chain setting on, the
// whole chain an element belongs to; Shift or Ctrl keeps the command selecting; the pick list
// adds one entry; a preselection loses what cannot be offset; hovering previews the chain.
#include <gtest/gtest.h>

#include <functional>

#include "contourerfixture.h"
#include "drawcore/elements/bspline_curve.h"
#include "drawcore/elements/point.h"
#include "drawcore/elements/rectangle.h"
#include "planar/bsplines.h"

namespace {

using contourer_testing::ContourerSession;

// Adds only the row type of the chain table to the shared session fixture. Each row's draw runs
// after NewSession, so the lines it returns belong to the drawing that is then clicked.
class contourer_OffsetSelect : public ContourerSession {
 protected:
  // The elements a click adds, by the ids of the lines the drawing holds.
  struct ChainCase {
    const char* name;
    // Draws the case; answers the lines expected selected after a click at (10, 10) with
    // the chain setting on (the clicked line always lies along y = 10 from x = 0 to 20).
    std::function<std::vector<drawcore::Line*>()> draw;
  };
};

TEST_F(contourer_OffsetSelect, WithTheChainSettingOnOneClickTogglesTheWholeChain) {
  const std::vector<ChainCase> cases = {
      {"a closed outline is selected once each",
       [this] { return Square(0, 10, 20, 30); }},
      {"an open chain of three lines",
       [this] {
         return std::vector<drawcore::Line*>{AddLine(0, 10, 20, 10), AddLine(20, 10, 30, 20), AddLine(30, 20, 40, 20)};
       }},
      {"the walk stops where three elements meet",
       [this] {
         // At (20, 10) the clicked line meets two others, so the walk cannot choose and stops. At
         // (0, 10) it meets just one, so the walk goes on that way and takes in the line from
         // (-10, 0).
         auto* clicked = AddLine(0, 10, 20, 10);
         AddLine(20, 10, 30, 20);
         AddLine(20, 10, 30, 0);
         auto* before = AddLine(-10, 0, 0, 10);
         return std::vector<drawcore::Line*>{clicked, before};
       }},
      {"ends closer than 1e-6 join",
       [this] {
         // The gap is 1e-7, a tenth of the joining limit.
         return std::vector<drawcore::Line*>{AddLine(0, 10, 20, 10), AddLine(20 + 1e-7, 10, 30, 20)};
       }},
      {"ends a fraction of a pixel apart do not join",
       [this] {
         // The gap is 1e-5, ten times the joining limit, so the lines stay apart although they
         // look joined on screen.
         AddLine(20.00001, 10, 30, 20);
         return std::vector<drawcore::Line*>{AddLine(0, 10, 20, 10)};
       }},
      {"circles and ellipses touching the chain are never added",
       [this] {
         // The circle passes through (20, 10) and the ellipse through (0, 10), so both ends of the
         // clicked line touch a curve that must be left out.
         AddCircle(25, 10, 5);
         AddEllipse(-5, 10, 5, 3);
         return std::vector<drawcore::Line*>{AddLine(0, 10, 20, 10)};
       }},
  };
  for (const ChainCase& c : cases) {
    NewSession();
    const std::vector<drawcore::Line*> expected = c.draw();
    Begin("Offset_Command");
    Click(10, 10);
    // Both sides are sorted because the order in which the walk adds the lines is not part of the
    // rule.
    EXPECT_EQ(Sorted(Selected()), Sorted(Ids(expected))) << c.name;
    EXPECT_EQ(Sorted(Shown("selected")), Sorted(Ids(expected))) << c.name << ": the selection display";
  }
}

TEST_F(contourer_OffsetSelect, ARectanglePickedByOneSideBringsNoOtherSideAndNothingItTouches) {
  auto* rectangle = PutDirectly(drawcore::Rectangle::Create(G2dRect{{0, 10}, 20, 10, 0}));
  // The line starts at (20, 10), the right end of the clicked bottom side, where a walk along that
  // side would find it.
  AddLine(20, 10, 30, 0);  // from its corner
  Begin("Offset_Command");
  Move(10, 10);
  Click(10, 10);  // on its bottom side
  EXPECT_EQ(Selected(), std::vector<long>{rectangle->Id()}) << "the rectangle once, whole";
  EXPECT_EQ(Shown("selected"), std::vector<long>{rectangle->Id()});
}

TEST_F(contourer_OffsetSelect, AClosedBsplineTouchingTheChainIsNeverAdded) {
  // The first and last points are both (20, 10), which closes the curve and puts its ends on the
  // right end of the line.
  const tagGPosition2d through[] = {{20, 10}, {30, 20}, {40, 10}, {30, 0}, {20, 10}};
  G2dBspline record{};
  int status = 0;
  G2dBsplineFromPoints(through, 5, 4, &record, &status);
  ASSERT_EQ(status, 0);
  PutDirectly(drawcore::BsplineCurve::Create(record));
  G2dBsplineFreeArrays(&record, &status);
  auto* line = AddLine(0, 10, 20, 10);
  Begin("Offset_Command");
  Click(10, 10);
  EXPECT_EQ(Selected(), std::vector<long>{line->Id()});
}

TEST_F(contourer_OffsetSelect, AShiftClickOnAnyLineOfASelectedOutlineDeselectsItAll) {
  auto square = Square(0, 10, 20, 30);
  Begin("Offset_Command");
  session->KeyDown(VK_SHIFT);
  Click(10, 10);
  EXPECT_EQ(Selected().size(), 4u);
  // This click is on the right side of the outline, not on the bottom line clicked first, so any
  // member must lead to the whole chain. Shift is still down, which keeps the command selecting
  // instead of placing.
  Click(20, 20);
  EXPECT_TRUE(Selected().empty()) << "the second click toggles the whole outline off";
  session->KeyUp(VK_SHIFT);
}

TEST_F(contourer_OffsetSelect, WithTheChainSettingOffCtrlKeepsTheCommandSelectingUntilItComesUp) {
  auto a = AddLine(0, 10, 20, 10);
  auto b = AddLine(20, 10, 30, 20);
  auto c = AddLine(30, 20, 40, 20);
  Begin("Offset_Command");
  ChainSetting(false);
  session->KeyDown(VK_CONTROL);
  Click(10, 10);
  Click(25, 15);
  Click(35, 20);
  // The ids are compared unsorted: the select set keeps the order of the clicks.
  EXPECT_EQ(Selected(), (std::vector<long>{a->Id(), b->Id(), c->Id()}));
  // The prompt is read while Ctrl is still down, as the reference for the change expected after
  // the key comes up.
  const std::wstring selecting = Prompt();
  session->KeyUp(VK_CONTROL);
  session->Pump();
  Move(10, 40);
  EXPECT_NE(Prompt(), selecting) << "placing once the key is up";
  EXPECT_FALSE(Dynamics().empty()) << "the offset follows the pointer";
}

TEST_F(contourer_OffsetSelect, WithTheChainSettingOffAClickTogglesOneElement) {
  auto a = AddLine(0, 10, 20, 10);
  AddLine(20, 10, 30, 20);
  Begin("Offset_Command");
  ChainSetting(false);
  Click(10, 10);
  EXPECT_EQ(Selected(), std::vector<long>{a->Id()});
}

TEST_F(contourer_OffsetSelect, ASelectedElementIsOfferedOnlyWhileAModifierIsHeld) {
  auto a = AddLine(0, 10, 20, 10);
  auto b = AddLine(40, 10, 60, 10);
  Begin("Offset_Command");
  ChainSetting(false);
  session->KeyDown(VK_SHIFT);
  Click(10, 10);
  Click(50, 10);
  EXPECT_EQ(Selected(), (std::vector<long>{a->Id(), b->Id()})) << "Shift keeps the command selecting";
  Click(10, 10);
  session->KeyUp(VK_SHIFT);
  EXPECT_EQ(Selected(), std::vector<long>{b->Id()}) << "with Shift held the selected line is offered and toggled off";
  Move(50, 20);
  const size_t stepsBefore = UndoSteps();
  // The click lands on the first line, which is no longer selected. It still places an offset of
  // the second line, seen as one more undo step, and does not select what is under it.
  Click(10, 10);
  EXPECT_EQ(Selected(), std::vector<long>{b->Id()}) << "without a modifier a click places the offset, never toggles";
  EXPECT_EQ(UndoSteps(), stepsBefore + 1);
}

TEST_F(contourer_OffsetSelect, APickListEntryIsAddedWithoutTogglingOrWalking) {
  auto under = AddLine(0, 10, 20, 10);
  auto over = AddLine(0, 10, 20, 10);
  AddLine(20, 10, 30, 20);
  Begin("Offset_Command");
  Click(10, 10);
  std::string error;
  ASSERT_TRUE(session->Pick(1, &error)) << error;
  const std::vector<long> selected = Selected();
  // The two coincident lines also share the end (0, 10), where just two ends meet, so a walk would
  // have had the other line to follow there.
  ASSERT_EQ(selected.size(), 1u) << "no chain is walked from a pick-list entry";
  EXPECT_TRUE(selected[0] == under->Id() || selected[0] == over->Id());
}

TEST_F(contourer_OffsetSelect, APauseOverOverlappingElementsShowsThePickListCursorUntilTheNextMove) {
  AddLine(0, 10, 20, 10);
  AddLine(0, 10, 20, 10);
  AddLine(40, 40, 60, 40);
  Begin("Offset_Command");
  const nlohmann::json normal = Cursor();
  constexpr int kZoneFourPickList = 1039;
  // If the two cursors were equal, the later comparisons could not tell them apart.
  ASSERT_NE(normal, kZoneFourPickList);
  Move(10, 10);
  session->Wait(500);
  Move(12, 10);
  session->Wait(500);
  // The waits add up to 1000 by now, but only 500 since the last move. The further 250 makes 750
  // of rest, which is enough for the pick-list cursor.
  EXPECT_EQ(Cursor(), normal) << "each move starts the pause anew";
  session->Wait(250);
  EXPECT_EQ(Cursor(), kZoneFourPickList) << "the pointer rested over two elements";
  Move(50, 40);
  EXPECT_EQ(Cursor(), normal) << "a move takes the pick-list cursor back";
  // The same 750 that raised the cursor over two elements passes here, so its absence comes from
  // there being one element and not from too short a wait.
  session->Wait(750);
  EXPECT_EQ(Cursor(), normal) << "one element under the pointer";
}

TEST_F(contourer_OffsetSelect, APreselectionLosesWhatCannotBeOffset) {
  auto line = AddLine(0, 10, 20, 10);
  auto* point = PutDirectly(drawcore::Point::Create({50, 50}));
  Select({line, point});
  Begin("Offset_Command");
  EXPECT_EQ(Selected(), std::vector<long>{line->Id()});
  // No click comes before this move: the line left in the preselection is enough to start placing.
  Move(10, 20);
  EXPECT_FALSE(Dynamics().empty()) << "placing at once with the line";
}

TEST_F(contourer_OffsetSelect, HoveringWithTheChainSettingOnPreviewsTheChainAndSelectsNothing) {
  auto square = Square(0, 10, 20, 30);
  Begin("Offset_Command");
  Move(10, 10);
  // The highlight is separate from the select set: all four sides light up while nothing is
  // selected.
  EXPECT_EQ(Sorted(Shown("highlighted")).size(), 4u);
  EXPECT_TRUE(Selected().empty());
}

TEST_F(contourer_OffsetSelect, TheChainButtonTogglesTheSettingAndThePreferencesKeepIt) {
  Begin("Offset_Command");
  EXPECT_EQ(Display()["buttons"][std::to_string(IDC_OFFSET_CHAIN)]["checked"], true);
  Press(IDC_OFFSET_CHAIN);
  EXPECT_EQ(Display()["buttons"][std::to_string(IDC_OFFSET_CHAIN)]["checked"], false);
  // The command is stopped and begun anew, so the state of the button has to come from outside the
  // first command.
  session->StopActiveCommand();
  Begin("Offset_Command");
  EXPECT_EQ(Display()["buttons"][std::to_string(IDC_OFFSET_CHAIN)]["checked"], false) << "kept by the preferences";
  auto a = AddLine(0, 10, 20, 10);
  AddLine(20, 10, 30, 20);
  // The second line touches the first at (20, 10), so with the setting on both would be selected.
  // This shows that the kept setting governs the click and not just the button.
  Click(10, 10);
  EXPECT_EQ(Selected(), std::vector<long>{a->Id()});
}

}  // namespace
