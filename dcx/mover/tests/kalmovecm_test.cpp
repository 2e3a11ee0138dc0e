/*
 * Follows the move command through its whole course: gathering elements, the base point, the
 * preview under the pointer, typed distances and steps, copies, cancelling and undo. The fixture
 * adds a second line to the one its base class supplies, and the tests mostly start with that
 * first line selected and (10, 10) clicked as the point to move from. Until the commit only a
 * transform on the selected element list changes, so the tests compare dumps of the document
 * before and after the click. Posted messages have to be pumped before a result is read.
 */
#include <gtest/gtest.h>

#include "onelinesession.h"
#include "moverids.h"
#include "prefkeeper/prefschange.h"
#include "shell/clickpoints.h"
#include "shell/script.h"
#include "win/api.h"

namespace mover_testing {
namespace {

using shell::testing::ClickPoints;


class mover_Move : public OneLineSession {
 protected:
  void SetUp() override {
    OneLineSession::SetUp();
    other = AddLine(10, 30, 20, 30);
    Doc()->Undo().Clear();
  }
  // The command started on the line selected, from point (10, 10) clicked.
  void StartOnLineFrom(double x = 10, double y = 10) { StartOnLine("Move_Command", {{x, y}}); }
  // The first line in drawing order, the one StartOnLineFrom selects, so its start shows directly
  // how far a move from (10, 10) went.
  std::pair<double, double> LineStart() { return shell::testing::Start(Lines()[0]); }
  nlohmann::json ListTransform() { return Dump()["display"]["selectedElementList"]["transform"]; }

  drawcore::Line* other = nullptr;
};

TEST_F(mover_Move, WhileThePointerMovesOnlyTheListsTransformFollowsThenOneClickIsOneStep) {
  StartOnLineFrom();
  const nlohmann::json before = Drawing();
  Move(13, 14);
  const nlohmann::json transform = ListTransform();
  ASSERT_FALSE(transform.is_null());
  // Entries 12 and 13 of the flat matrix hold the x and y translation; from (10, 10) to (13, 14)
  // that is 3 and 4.
  EXPECT_NEAR(transform[12].get<double>(), 3.0, 1e-9);
  EXPECT_NEAR(transform[13].get<double>(), 4.0, 1e-9);
  EXPECT_EQ(Drawing(), before) << "nothing in the document moves before the commit";
  // Redraws are compared by count, so the ones caused by the move above do not matter.
  const size_t redraws = session->Events().OfType("dynamicsRedraw").size();
  session->Wait(50);
  EXPECT_EQ(session->Events().OfType("dynamicsRedraw").size(), redraws) << "a resting pointer asks for no redraw";
  POINT screen{};
  GetCursorPos(&screen);
  // Puts the system cursor elsewhere without going through the session's Move. One more redraw is
  // due, yet both distance fields still show the last move that was delivered.
  SetCursorPos(screen.x + 3, screen.y);  // moved, its message not delivered yet
  session->Wait(10);
  EXPECT_EQ(session->Events().OfType("dynamicsRedraw").size(), redraws + 1);
  EXPECT_NEAR(Field(IDC_MOVE_DX), 3.0, 1e-9);
  EXPECT_NEAR(Field(IDC_MOVE_DY), 4.0, 1e-9);

  Click(13, 14);
  session->Pump();

  EXPECT_EQ(LineStart(), std::make_pair(13.0, 14.0));
  ASSERT_EQ(Dump()["undo"].size(), 1u);
  EXPECT_EQ(Dump()["undo"][0]["textId"], IDS_UNDO_MANIPULATE);
  EXPECT_EQ(session->ActiveCommandName(), "") << "started on a selection it ends after one commit";
  EXPECT_EQ(Selected(), std::vector<long>{line->Id()}) << "the moved line stays selected";
  // Taken after the commit and before the undo, so that the redo has a state to be measured
  // against.
  const nlohmann::json moved = Drawing();
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Drawing()["elements"], before["elements"]);
  std::string error;
  ASSERT_TRUE(session->Redo(1, &error)) << error;
  EXPECT_EQ(Drawing()["elements"], moved["elements"]);
}

TEST_F(mover_Move, AMoveReportedTwiceAtTheSamePixelDoesNothing) {
  StartOnLineFrom();
  Move(13, 14);
  // Typing 1 replaces the pointer's distance of 3 in the field, so a repeated move that was not
  // ignored could write over it.
  Type(IDC_MOVE_DX, "1");  // locks dx; the next move at the same pixel must not show it anew
  const double shown = Field(IDC_MOVE_DX);
  Move(13, 14);
  EXPECT_DOUBLE_EQ(Field(IDC_MOVE_DX), shown);
}

TEST_F(mover_Move, GatheringByClickSelectsAndGoesOnAndShiftWaitsForTheKey) {
  StartCommand("Move_Command");
  EXPECT_EQ(Prompt(), L"Click the elements to manipulate, or drag a fence around them.");
  Click(50, 50);  // empty space
  EXPECT_TRUE(Selected().empty());

  session->KeyDown(VK_SHIFT);
  Click(15, 10, shell::kShift);
  Click(15, 30, shell::kShift);
  // The three clicks put line in, put other in and take line out again, which leaves other alone
  // in the set.
  Click(15, 10, shell::kShift);  // toggled off again
  EXPECT_EQ(Selected(), std::vector<long>{other->Id()});
  EXPECT_EQ(Prompt(), L"Click the elements to manipulate, or drag a fence around them.") << "waits for the key";
  // Letting go of the key is what ends the gathering; the prompt for the base point follows once
  // the messages are pumped.
  session->KeyUp(VK_SHIFT);
  session->Pump();
  EXPECT_EQ(Prompt(), L"Click the point to move from.");

  Click(10, 30);
  // Five units up from the base point (10, 30), which takes the start of other from (10, 30) to
  // (10, 35).
  Click(10, 35);
  session->Pump();
  EXPECT_EQ(shell::testing::Start(Lines()[1]), std::make_pair(10.0, 35.0));
  EXPECT_TRUE(Selected().empty()) << "started on nothing: the moved elements are let go";
  EXPECT_EQ(session->ActiveCommandName(), "Move_Command") << "and it gathers anew";
  EXPECT_EQ(Prompt(), L"Click the elements to manipulate, or drag a fence around them.");
}

TEST_F(mover_Move, TypedStepsRoundEachAxisAtTheHalfStepOnBothSides) {
  struct Case {
    const char* step;
    double pointerX, pointerY;
    double toX, toY;
  } cases[] = {
      {"1", 12.4, 7.4, 12, 7},           // offset (2.4, -2.6) -> (2, -3)
      {"1", 10.6, 9.4, 11, 9},           // past half a step, on both sides, goes to the next step
      {"1", 10.4, 9.6, 10, 10},          // short of half a step stays
      {"-0.5", 10.2, 8.7, 10, 8.5},      // a negative step is taken as its size
  };
  for (const Case& c : cases) {
    // Each case expects the line to start at (10, 10) again although the one before has moved it,
    // hence the Fresh at the end of the loop.
    StartOnLineFrom();
    Type(IDC_MOVE_STEP, c.step);
    EXPECT_GT(Field(IDC_MOVE_STEP), 0.0) << c.step;
    ClickPoints(*session, {{c.pointerX, c.pointerY}});
    session->Pump();
    EXPECT_NEAR(LineStart().first, c.toX, 1e-9) << c.step;
    EXPECT_NEAR(LineStart().second, c.toY, 1e-9) << c.step;
    Fresh();
  }
}

TEST_F(mover_Move, ALockedDistanceHoldsOnWhicheverSideThePointerIs) {
  // One pointer on each side of the base point x = 10: the locked 5 gives 10 - 5 = 5 on the left
  // and 10 + 5 = 15 on the right, while y stays free and follows the pointer to 12.
  for (double pointerX : {4.0, 16.0}) {
    StartOnLineFrom();
    Type(IDC_MOVE_DX, "-5");
    BOOL locked = FALSE;
    EXPECT_DOUBLE_EQ(Field(IDC_MOVE_DX, &locked), 5.0) << "negative input is taken as its size";
    EXPECT_TRUE(locked);
    ClickPoints(*session, {{pointerX, 12}});
    session->Pump();
    EXPECT_NEAR(LineStart().first, pointerX < 10 ? 5.0 : 15.0, 1e-9);
    EXPECT_NEAR(LineStart().second, 12.0, 1e-9);
    Fresh();
  }
}

TEST_F(mover_Move, TextThatIsNoNumberIsRefusedAndChangesNothing) {
  StartOnLineFrom();
  Move(13, 14);
  const nlohmann::json before = Dump();
  const size_t beeps = Beeps();
  TypeRefused(IDC_MOVE_DX, "far");
  EXPECT_EQ(Beeps(), beeps + 1);
  // Starts as TRUE, so the check below passes only if Field reports the lock as clear.
  BOOL locked = TRUE;
  EXPECT_NEAR(Field(IDC_MOVE_DX, &locked), 3.0, 1e-9);
  EXPECT_FALSE(locked);
  EXPECT_EQ(Dump()["elements"], before["elements"]);
  EXPECT_EQ(Dump()["display"]["selectedElementList"], before["display"]["selectedElementList"]);
}

TEST_F(mover_Move, CopyModePlacesOneCopyPerClickEachFromTheLastAndKeepsTheSources) {
  StartOnLineFrom();
  std::string error;
  ASSERT_TRUE(session->PressRibbonButton(kCopyBox, &error)) << error;
  for (int i = 1; i <= 2; ++i) {
    ClickPoints(*session, {{10, 10 + 5 * i}});
    session->Pump();
  }
  // Entries 0 and 1 are the lines from the fixtures; the copies follow in the order they were
  // placed, as 2 and 3.
  const nlohmann::json lines = Lines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(shell::testing::Start(lines[0]), std::make_pair(10.0, 10.0)) << "the source stays";
  EXPECT_EQ(shell::testing::Start(lines[2]), std::make_pair(10.0, 15.0));
  EXPECT_EQ(shell::testing::Start(lines[3]), std::make_pair(10.0, 20.0)) << "measured from the last copy";
  EXPECT_EQ(UndoSteps(), 2u) << "one step per copy";
  EXPECT_EQ(session->ActiveCommandName(), "Move_Command") << "copying goes on";
  EXPECT_EQ(Dump()["display"]["buttons"][std::to_string(kCopyBox)]["checked"], true);
}

TEST_F(mover_Move, HoldingCtrlCommitsACopyEvenWithTheBoxClear) {
  StartOnLineFrom();
  Move(10, 15);
  session->KeyDown(VK_CONTROL);
  Click(10, 15, shell::kCtrl);
  session->KeyUp(VK_CONTROL);
  session->Pump();
  // The two fixture lines plus one copy; a plain move would have left two.
  EXPECT_EQ(Lines().size(), 3u);
}

TEST_F(mover_Move, ARightClickBeforeTheCommitChangesNothingAndLeavesNoStep) {
  const nlohmann::json before = Drawing();
  StartOnLineFrom();
  Move(30, 30);
  RightClick(30, 30);
  session->Pump();
  EXPECT_EQ(Drawing()["elements"], before["elements"]);
  EXPECT_EQ(UndoSteps(), 0u);
  EXPECT_EQ(session->ActiveCommandName(), "") << "started on a selection it ends";
  EXPECT_TRUE(Dump()["display"]["selectedElementList"].is_null());
}

TEST_F(mover_Move, WhileTheDraftingMachineShowsTheDistancesOnlyFollowThePointer) {
  ASSERT_EQ(KalPrefsPrecision().SetShowState(1), S_OK);
  StartOnLineFrom();
  // Both typed values would show in the result if they still counted: the step would round the
  // point to (12, 13) and the lock would put x at 15.
  Type(IDC_MOVE_STEP, "1");
  Type(IDC_MOVE_DX, "5");
  Move(12.4, 13.3);
  EXPECT_NEAR(Field(IDC_MOVE_DX), 2.4, 1e-9) << "the pointer's distance, not the typed lock";
  const nlohmann::json ribbon = Dump()["ribbon"];
  EXPECT_EQ(ribbon[std::to_string(IDC_MOVE_DX)]["enabled"], false);
  EXPECT_EQ(ribbon[std::to_string(IDC_MOVE_DY)]["enabled"], false);
  Click(12.4, 13.3);
  session->Pump();
  EXPECT_NEAR(LineStart().first, 12.4, 1e-9) << "no step rounding, and the lock does not move the point";
  EXPECT_NEAR(LineStart().second, 13.3, 1e-9);
}

TEST_F(mover_Move, TheCopySettingStartsTheBoxAndIsKeptAsTheUserLeftIt) {
  ASSERT_EQ(KalPrefsChange().SetCopySetting(1), S_OK);
  StartOnLineFrom();
  EXPECT_EQ(Dump()["display"]["buttons"][std::to_string(kCopyBox)]["checked"], true);
  ClickPoints(*session, {{10, 15}});
  session->Pump();
  EXPECT_EQ(Lines().size(), 3u) << "a copy";
  std::string error;
  ASSERT_TRUE(session->PressRibbonButton(kCopyBox, &error)) << error;
  // The preference is read after the command has stopped, with the box cleared by the second
  // press, so 0 must have replaced the 1 set at the top.
  session->StopActiveCommand();
  // Neither of the two settings, so a value that was never written cannot pass for one.
  int copy = -1;
  ASSERT_EQ(KalPrefsChange().GetCopySetting(&copy), S_OK);
  EXPECT_EQ(copy, 0);
}

}  // namespace
}  // namespace mover_testing
