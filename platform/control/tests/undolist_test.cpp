// The drop-down list of undo steps: made under a parent, filled through its list box, shown
// where asked, and answered by the scripted user (the first steps marked, or dismissed).
#include <gtest/gtest.h>

#include "control/undolist.h"
#include "control/vextoolbar.h"
#include "win/host.h"
#include "win/windows.h"

namespace {

// Drives a CUndoList through list box messages and through the scripted user of win::Host. Each
// test starts on a reset host with a parentless list holding four names. Answer queues a reply
// before DisplayList is called, DisplayList consumes it and returns, and Marked then reads from
// the list box how many rows were left selected.
class control_UndoList : public ::testing::Test {
 protected:
  void SetUp() override {
    win::Host::Reset({});
    ASSERT_TRUE(list.Create(nullptr, 1, 6));
    for (const wchar_t* name : {L"Move", L"Line", L"Circle", L"Paste"})
      ASSERT_GE(SendMessage(list.ListBox(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name)), 0);
  }
  void TearDown() override { list.DestroyWindow(); }
  void Answer(int marked) {
    win::UserAnswer answer;
    answer.kind = win::UserAnswer::Kind::UndoList;
    answer.id = marked;
    win::Host::Current().User().Queue(answer);
  }
  LRESULT Marked() { return SendMessage(list.ListBox(), LB_GETSELCOUNT, 0, 0); }

  CUndoList list;
};

TEST_F(control_UndoList, TheUserMarksTheFirstStepsFromTheTopOrDismissesTheList) {
  struct Case {
    int answer;  // -1: nothing queued
    int result;
    LRESULT marked;
  };
  const Case cases[] = {{3, 1, 3}, {1, 1, 1}, {9, 1, 4}, {0, 0, 0}, {-1, 0, 0}};
  for (const Case& c : cases) {
    // Row 0 is marked before each round, so the rounds that expect 0 marked rows show that a
    // dismissal also clears an earlier selection.
    SendMessage(list.ListBox(), LB_SETSEL, TRUE, 0);
    if (c.answer >= 0) Answer(c.answer);
    EXPECT_EQ(list.DisplayList(10, 20, 30), c.result) << c.answer;
    EXPECT_EQ(Marked(), c.marked) << c.answer;
    if (c.marked > 0) {
      EXPECT_EQ(SendMessage(list.ListBox(), LB_GETSEL, 0, 0), TRUE);
      // Checks the far end of the run: an answer of 9 is cut to the 4 rows present, so row 3 is
      // the last one marked.
      EXPECT_EQ(SendMessage(list.ListBox(), LB_GETSEL, c.marked - 1, 0), TRUE);
    }
  }
  const std::vector<win::Event> shown = win::Host::Current().Events().OfType("undoList");
  ASSERT_EQ(shown.size(), 5u);
  EXPECT_EQ(shown[0].answer, 3);
  EXPECT_EQ(shown[0].textId, 4);  // names listed
  EXPECT_EQ(shown[0].x, 10);
  // The list opens at y plus the height passed in: 20 + 30 = 50.
  EXPECT_EQ(shown[0].y, 50);      // under the button
  EXPECT_EQ(shown[0].flags, 1u);  // marked when it opened
  EXPECT_EQ(shown[0].caption, L"Move\nLine\nCircle\nPaste");
  EXPECT_FALSE(IsWindowVisible(list.Window()));
}

TEST_F(control_UndoList, SelectsAndDeselectsRangesAndAnswersTheListBoxErrors) {
  HWND box = list.ListBox();
  EXPECT_EQ(SendMessage(box, LB_SELITEMRANGEEX, 0, 2), LB_OKAY);
  EXPECT_EQ(Marked(), 3);
  EXPECT_EQ(SendMessage(box, LB_SELITEMRANGEEX, 3, 1), LB_OKAY);  // from above: deselects 1..3
  // Rows 0 to 2 were marked before, so only row 0 is left.
  EXPECT_EQ(Marked(), 1);
  EXPECT_EQ(SendMessage(box, LB_SETSEL, TRUE, 7), LB_ERR);
  EXPECT_FALSE(list.Create(nullptr, 0, 6)) << "one list at a time";
  // TearDown destroys the list again after this, so DestroyWindow has to accept a list that is
  // already gone.
  list.DestroyWindow();
  EXPECT_EQ(list.ListBox(), nullptr);
  EXPECT_EQ(list.DisplayList(0, 0, 0), 0);
}

TEST_F(control_UndoList, TheToolbarKeepsTheRectangleOfTheButtonPressedLast) {
  VexToolBar::ButtonPressed(RECT{100, 5, 124, 29});
  EXPECT_EQ(VexToolBar::m_rectLast.left, 100);
  EXPECT_EQ(VexToolBar::m_rectLast.bottom, 29);
  // m_rectLast is static and outlives the test, so it is emptied for whatever runs next.
  VexToolBar::m_rectLast = RECT{};
}

}  // namespace
