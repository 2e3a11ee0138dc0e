// The trackbar and up-down controls keep a position within their range, shown as their text.
#include "fixture.h"

namespace wintest {
namespace {

using WinRangeControl = SessionTest;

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
      EXPECT_EQ(SendMessage(control, UDM_SETPOS32, 0, 4), 1) << "the old position, moved into the range";
      EXPECT_EQ(SendMessage(control, UDM_GETPOS32, 0, 0), 4);
    }
    EXPECT_TRUE(SetWindowText(control, L"-3"));
    wchar_t text[8] = {};
    GetWindowText(control, text, 8);
    EXPECT_STREQ(text, trackbar ? L"-3" : L"1");
    EXPECT_FALSE(SetWindowText(control, L"many")) << "no number";
    DestroyWindow(parent);
  }
}

}  // namespace
}  // namespace wintest
