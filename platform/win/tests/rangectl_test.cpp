// The trackbar and up-down controls keep a position within their range, shown as their text.
#include <utility>

#include "fixture.h"

namespace wintest {
namespace {

using WinRangeControl = SessionTest;

// Runs the same checks on both controls; they differ in their messages and ranges, -10 to 10 for
// the trackbar and 1 to 9 for the up-down.
TEST_F(WinRangeControl, APositionStaysInItsRangeAndIsTheControlsText) {
  for (const wchar_t* className : {TRACKBAR_CLASS, UPDOWN_CLASS}) {
    HWND parent = CreateWindowEx(0, L"STATIC", L"", 0, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    HWND control = CreateWindowEx(0, className, L"", WS_CHILD, 0, 0, 50, 10, parent, nullptr, nullptr, nullptr);
    ASSERT_NE(control, nullptr);
    const bool trackbar = className == TRACKBAR_CLASS;
    if (trackbar) {
      SendMessage(control, TBM_SETRANGE, TRUE, MAKELONG(-10, 10));
      SendMessage(control, TBM_SETPOS, TRUE, 25);
      EXPECT_EQ(SendMessage(control, TBM_GETPOS, 0, 0), 10) << "kept in range";
    } else {
      SendMessage(control, UDM_SETRANGE32, 1, 9);
      // Setting a position returns the previous one. None was set yet, so the answer is 1, the
      // nearest the range allows.
      EXPECT_EQ(SendMessage(control, UDM_SETPOS32, 0, 4), 1) << "the old position, moved into the range";
      EXPECT_EQ(SendMessage(control, UDM_GETPOS32, 0, 0), 4);
    }
    EXPECT_TRUE(SetWindowText(control, L"-3"));
    wchar_t text[8] = {};
    GetWindowText(control, text, 8);
    // Text set from outside is read as a position and kept in range: -3 fits the trackbar, while
    // the up-down control raises it to 1.
    EXPECT_STREQ(text, trackbar ? L"-3" : L"1");
    EXPECT_FALSE(SetWindowText(control, L"many")) << "no number";
    // Destroying the parent destroys the child control with it.
    DestroyWindow(parent);
  }
}

TEST_F(WinRangeControl, AnUpDownControlAnswersItsShortAndLongMessagesAlike) {
  HWND parent = CreateWindowEx(0, L"STATIC", L"", 0, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
  HWND upDown = CreateWindowEx(0, UPDOWN_CLASS, L"", WS_CHILD, 0, 0, 20, 10, parent, nullptr, nullptr, nullptr);
  ASSERT_NE(upDown, nullptr);
  SendMessage(upDown, UDM_SETRANGE32, 2, 20);
  EXPECT_EQ(SendMessage(upDown, UDM_GETRANGE, 0, 0), MAKELONG(20, 2)) << "upper in the low word";
  EXPECT_EQ(LOWORD(SendMessage(upDown, UDM_SETPOS, 0, MAKELPARAM(15, 0))), 2) << "the old position";
  EXPECT_EQ(SendMessage(upDown, UDM_GETPOS32, 0, 0), 15);
  // The short message packs the upper bound into the low word, so this sets 3 to 9 and the
  // position 15 must come down to 9.
  SendMessage(upDown, UDM_SETRANGE, 0, MAKELPARAM(9, 3));
  int lower = 0, upper = 0;
  // The long message writes the bounds through two pointers, the lower one in wParam and the upper
  // in lParam.
  SendMessage(upDown, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower), reinterpret_cast<LPARAM>(&upper));
  EXPECT_EQ((std::pair{lower, upper}), (std::pair{3, 9}));
  wchar_t text[8] = {};
  GetWindowText(upDown, text, 8);
  EXPECT_STREQ(text, L"9") << "moved into the new range, and shown";
  DestroyWindow(parent);
}

}  // namespace
}  // namespace wintest
