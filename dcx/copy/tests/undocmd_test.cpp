// The undo and redo commands as the user meets them: one step from a menu, several from the
// drop-down list of step names, the select sets cleared first, and every view brought up to
// date with the range the steps changed.
#include <gtest/gtest.h>

#include "control/vextoolbar.h"
#include "copyfixture.h"
#include "drawcore/elements/point.h"
#include "drawcore/views/viewdocument.h"

namespace copy_testing {
namespace {

class copy_Undo : public CopySession {
 protected:
  void SetUp() override {
    CopySession::SetUp();
    // The rectangle is static and outlives a test, so one set by an earlier test would otherwise
    // still place the list here.
    VexToolBar::m_rectLast = RECT{};
  }
  // Four named steps, one line each.
  void FourSteps() {
    // Undo names are listed newest first, so Fourth is at the front and an undo of three steps
    // leaves First.
    LineStep(L"First", 0, 0, 10, 0);
    LineStep(L"Second", 0, 5, 10, 5);
    LineStep(L"Third", 0, 10, 10, 10);
    LineStep(L"Fourth", 0, 15, 10, 15);
  }
  std::vector<win::Event> Lists() { return session->Events().OfType("undoList"); }
  // Goes through the whole log and keeps the latest match; empty when the call was never made.
  std::string LastStepCall(const std::string& name) {
    std::string arguments;
    for (const auto& call : drawcore::EngineCallLog())
      if (call.name == name) arguments = call.arguments;
    return arguments;
  }
  drawcore::View* Shown() { return session->DocumentView(); }
};

TEST_F(copy_Undo, APlainStartStepsOneStepAndAnEmptyHistoryNothing) {
  const int redraws = Shown()->RedrawCount();
  // The history is still empty here, so the command has to end before it calls the engine or
  // touches a view.
  Run("Undo_Command");
  EXPECT_EQ(Shown()->RedrawCount(), redraws) << "nothing to undo: nothing redrawn";
  EXPECT_EQ(EngineCalls("EngUndoSteps"), 0u);
  FourSteps();
  Run("Undo_Command");
  EXPECT_EQ(UndoNames(), (std::vector<std::wstring>{L"Third", L"Second", L"First"}));
  Run("Redo_Command");
  EXPECT_EQ(UndoNames().size(), 4u);
  EXPECT_TRUE(Lists().empty()) << "no list without an argument";
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(copy_Undo, TheDropDownListsEveryNameFirstMarkedAndStepsTheUsersMarkingInOneCall) {
  FourSteps();
  // The button is 24 high (28 - 4), so the list is expected at x 120 and y 52.
  VexToolBar::m_rectLast = RECT{120, 4, 144, 28};
  // The answer is queued before the command starts, because the list is shown and answered while
  // the command runs.
  AnswerUndoList(3);
  Run("Undo_Command", "list");
  ASSERT_EQ(Lists().size(), 1u);
  const win::Event list = Lists()[0];
  EXPECT_EQ(list.caption, L"Fourth\nThird\nSecond\nFirst");
  EXPECT_EQ(list.flags, 1u) << "the first step marked when it opens";
  EXPECT_EQ(list.x, 120);
  EXPECT_EQ(list.y, 28 + 24);  // under the button: its bottom edge and its height
  EXPECT_EQ(EngineCalls("EngUndoSteps"), 1u);
  // The count of steps is passed in the call itself: one call with 3, not three calls with 1.
  EXPECT_NE(LastStepCall("EngUndoSteps").find(", 3"), std::string::npos);
  EXPECT_EQ(UndoNames(), std::vector<std::wstring>{L"First"});

  AnswerUndoList(2);
  Run("Redo_Command", "list");
  // Redo names run in the order they would be redone, the last undone first. Marking 2 brings back
  // Second and Third, so Third becomes the newest undo step and Fourth stays undone.
  EXPECT_EQ(Lists()[1].caption, L"Second\nThird\nFourth");
  EXPECT_EQ(UndoNames(), (std::vector<std::wstring>{L"Third", L"Second", L"First"}));
  EXPECT_EQ(drawcore::OutstandingStepNames(), 0);
}

TEST_F(copy_Undo, ADismissedListStepsNothingAndAnswersFalse) {
  FourSteps();
  const nlohmann::json before = Drawing();
  // The first pass dismisses the list with an answer of 0, the second leaves it without an answer;
  // both must step nothing.
  for (bool answered : {true, false}) {
    if (answered) AnswerUndoList(0);
    com::Ref<IVexCommand> undo = Make(CLSID_UndoCmd, L"list");
    ASSERT_TRUE(undo);
    EXPECT_EQ(undo->WakeUp(1), S_FALSE) << answered;
    EXPECT_EQ(undo->Sleep(1), S_OK);
  }
  EXPECT_EQ(Drawing(), before);
  EXPECT_EQ(EngineCalls("EngUndoSteps"), 0u);
  EXPECT_EQ(drawcore::OutstandingStepNames(), 0) << "the names are freed on every path";
}

TEST_F(copy_Undo, AFailingEngineCallIsReportedAndStepsNothing) {
  FourSteps();
  const nlohmann::json before = Drawing();
  // Each call fails in turn on a command without an argument, so the names are fetched even when
  // no list is shown. A failing EngGetViewDocument must leave the drawing as it was too, which
  // holds only if the views' document sides are fetched before the steps are undone.
  for (const char* call : {"EngGetUndoNames", "EngUndoSteps", "EngGetViewDocument"}) {
    FailEngineCall(call, kInjectedFailure);
    com::Ref<IVexCommand> undo = Make(CLSID_UndoCmd);
    ASSERT_TRUE(undo);
    EXPECT_EQ(undo->WakeUp(1), kInjectedFailure) << call;
    undo->Sleep(1);
    EXPECT_EQ(Drawing(), before) << call;
    EXPECT_EQ(ErrorsFrom(call), 1u) << call;
  }
  EXPECT_EQ(UndoNames().size(), 4u);
  EXPECT_EQ(drawcore::OutstandingStepNames(), 0);
}

TEST_F(copy_Undo, TheSelectSetsAreEmptyAfterAStep) {
  // Made before the step that is undone, so it survives the undo. The selection must therefore be
  // empty because it was cleared, not because its element went away.
  drawcore::Line* kept = AddLine(0, 30, 10, 30);
  LineStep(L"Line", 0, 0, 10, 0);
  Select({kept});
  Run("Undo_Command");
  EXPECT_TRUE(Selected().empty());
  Select({kept});
  Run("Redo_Command");
  EXPECT_TRUE(Selected().empty());
}

TEST_F(copy_Undo, UndoingAndRedoingEveryStepOfAMoveAndATrimReturnsTheDumpExactly) {
  drawcore::Line* moved = AddLine(10, 10, 20, 10);
  AddLine(10, 30, 40, 30);  // the floor of a corner
  AddLine(50, 35, 50, 55);  // its wall
  // Drops the steps that made the lines, so that undoing everything ends at the start drawing and
  // not at an empty one.
  Doc()->Undo().Clear();
  const nlohmann::json start = Drawing();
  Select({moved});
  StartCommand("Move_Command");
  // The line moves by (3, 4). The floor ends at x 40 and the wall at y 35, short of the point (50,
  // 30) where they would meet, so the trim has something to change.
  Move(10, 10);
  Click(10, 10);
  Move(13, 14);
  Click(13, 14);
  StartCommand("Corner_Trim_Command");
  Move(20, 30);
  Click(20, 30);
  Move(50, 45);
  Click(50, 45);
  // The trim command must be ended before the drawing is taken and the steps are counted.
  session->StopActiveCommand();
  const nlohmann::json end = Drawing();
  const size_t steps = UndoNames().size();
  ASSERT_GE(steps, 2u);
  // If the commands had changed nothing, the comparisons below would pass without proving
  // anything.
  ASSERT_NE(end, start);
  AnswerUndoList(static_cast<int>(steps));
  Run("Undo_Command", "all");
  EXPECT_EQ(Drawing(), start);
  AnswerUndoList(static_cast<int>(steps));
  Run("Redo_Command", "all");
  EXPECT_EQ(Drawing(), end);
  EXPECT_EQ(Errors(), 0u);
}

// The views redraw what the step changed: the whole view for a step without a range, nothing
// for an all-zero range and tolerance, else the device rectangle of the range grown by the
// widest line in pixels and kept within the window.
TEST_F(copy_Undo, EachViewRedrawsTheChangedRangeGrownByItsTolerance) {
  struct Case {
    const char* what;
    std::function<void()> step;
    bool redrawn;
    std::optional<RECT> rect;  // nullopt: the whole view
  };
  // A unit is 10 pixels and y runs down from 600, so the line from (10, 10) to (20, 30) covers x
  // 100 to 200 and y 300 to 500. Width 1 grows that by 10 pixels on each side. The last line,
  // width 2, would reach from -20 to 220 and from 580 to 620, and is cut to the window at 0 and
  // 600.
  const Case cases[] = {
      {"a layer", [&] { Doc()->AddLayer(L"Walls"); }, true, std::nullopt},
      {"a point at the origin", [&] { PutDirectly(drawcore::Point::Create({0, 0})); }, false, std::nullopt},
      {"a thin line", [&] { AddLine(10, 10, 20, 30); }, true, RECT{100, 300, 200, 500}},
      {"a line 1 unit wide", [&] { AddLine(10, 10, 20, 30)->SetWidth(1.0); }, true, RECT{90, 290, 210, 510}},
      {"a wide line at the edge", [&] { AddLine(0, 0, 20, 0)->SetWidth(2.0); }, true, RECT{0, 580, 220, 600}},
  };
  for (const Case& c : cases) {
    NewSession();
    // The group makes each case exactly one undo step, whatever its function does.
    Doc()->Undo().BeginGroup(0, L"Step");
    c.step();
    Doc()->Undo().EndGroup(false);
    // Counted after the step is made, so that redraws from drawing it are left out.
    const int redraws = Shown()->RedrawCount();
    Run("Undo_Command");
    const int refreshes = 2;  // the view side's refresh and update redraw the view whole
    if (!c.redrawn) {
      EXPECT_EQ(Shown()->RedrawCount(), redraws + refreshes) << c.what;
      continue;
    }
    // Stops the test on a mismatch, as the index below relies on the changed range coming just
    // before the two refreshes: with five entries it is index 2.
    ASSERT_EQ(Shown()->RedrawCount(), redraws + 1 + refreshes) << c.what;
    const auto& recent = Shown()->RecentRedrawRects();
    const std::optional<RECT> range = recent[recent.size() - 1 - refreshes];  // the refreshes come last
    ASSERT_EQ(range.has_value(), c.rect.has_value()) << c.what;
    // No rectangle means the whole view was redrawn, so there are no edges to compare.
    if (!range) continue;
    EXPECT_EQ(range->left, c.rect->left) << c.what;
    EXPECT_EQ(range->top, c.rect->top) << c.what;
    EXPECT_EQ(range->right, c.rect->right) << c.what;
    EXPECT_EQ(range->bottom, c.rect->bottom) << c.what;
  }
}

TEST_F(copy_Undo, TwoViewsSharingOneDocumentSideRefreshItOnceAndBothRedraw) {
  drawcore::View* second = drawcore::View::Create(Doc(), 400, 300, 0.2, 0.0, 0.0);
  ASSERT_NE(second, nullptr);
  LineStep(L"Line", 10, 10, 20, 10);
  // Both counts are taken after the line is drawn, so only the undo's redraws are measured.
  const int firstRedraws = Shown()->RedrawCount(), secondRedraws = second->RedrawCount();
  Run("Undo_Command");
  EXPECT_EQ(Doc()->ViewSide().RefreshCount(), 1);
  EXPECT_EQ(Doc()->ViewSide().UpdateCount(), 1);
  EXPECT_EQ(Shown()->RedrawCount(), firstRedraws + 3);  // the range, the refresh, the update
  EXPECT_EQ(second->RedrawCount(), secondRedraws + 3);
  // The test made this view itself, so it has to close it and give back its reference.
  second->Close();
  second->Release();
}

}  // namespace
}  // namespace copy_testing
