/*
 * Checks the answers of GetDeviceCaps, the printer setting in the profile and the minimised state
 * of a window. The tests change the input state of the current host, then ask the API again
 * through contexts and windows, expecting the new values at once. A printer exists for the API as
 * soon as the host has a name for it. The base fixture starts a new session for each test, which
 * keeps these settings apart.
 */
#include <gtest/gtest.h>

#include "fixture.h"
#include "win/api.h"
#include "win/gdi.h"
#include "win/host.h"

namespace {

class WinDeviceCaps : public wintest::SessionTest {};

TEST_F(WinDeviceCaps, TheScreenHasItsPixelsPerInchAndThePrinterItsPaper) {
  HWND window = ::CreateWindowEx(0, L"STATIC", L"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  HDC dc = ::GetDC(window);
  EXPECT_EQ(::GetDeviceCaps(dc, LOGPIXELSX), 96);
  // Changed while the context is open: the resolution is looked up when asked, not when the
  // context is made.
  win::Host::Current().Input().pixelsPerInchY = 120;
  EXPECT_EQ(::GetDeviceCaps(dc, LOGPIXELSY), 120);
  EXPECT_EQ(::GetDeviceCaps(dc, PHYSICALWIDTH), 0) << "a screen has no paper";
  ::ReleaseDC(window, dc);
  EXPECT_EQ(::GetDeviceCaps(dc, LOGPIXELSX), 0) << "a released context answers nothing";

  wchar_t device[64] = {};
  ::GetProfileString(L"windows", L"device", L",,,", device, 64);
  EXPECT_STREQ(device, L",,,") << "no printer";
  EXPECT_EQ(::CreateDC(L"winspool", L"Office", L"Ne00:", nullptr), nullptr);
  win::InputState& input = win::Host::Current().Input();
  input.printerName = L"Office";
  input.printerWidthInches = 8.5;
  input.printerHeightInches = 14;
  ::GetProfileString(L"windows", L"device", L",,,", device, 64);
  EXPECT_STREQ(device, L"Office,winspool,Ne00:");
  wchar_t shortBuffer[4] = {};
  // Four slots hold three characters and the terminator, and the answer counts the three.
  EXPECT_EQ(::GetProfileString(L"windows", L"device", L",,,", shortBuffer, 4), 3u);
  EXPECT_STREQ(shortBuffer, L"Off");
  // A printer is configured by now, but not under this name.
  EXPECT_EQ(::CreateDC(nullptr, L"Other", nullptr, nullptr), nullptr);
  HDC printer = ::CreateDC(nullptr, L"Office", nullptr, nullptr);
  ASSERT_NE(printer, nullptr);
  // The paper is 8.5 inches wide, and whole-number division drops the half.
  EXPECT_EQ(::GetDeviceCaps(printer, PHYSICALWIDTH) / ::GetDeviceCaps(printer, LOGPIXELSX), 8);
  EXPECT_EQ(::GetDeviceCaps(printer, PHYSICALHEIGHT), 14 * ::GetDeviceCaps(printer, LOGPIXELSY));
  EXPECT_TRUE(::DeleteDC(printer));
  // The first call ended the handle, so deleting it again fails.
  EXPECT_FALSE(::DeleteDC(printer));
  ::DestroyWindow(window);
}

TEST_F(WinDeviceCaps, AMinimisedWindowIsIconicUntilShownAgain) {
  HWND window = ::CreateWindowEx(0, L"STATIC", L"", WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  EXPECT_FALSE(::IsIconic(window));
  ::ShowWindow(window, SW_MINIMIZE);
  EXPECT_TRUE(::IsIconic(window));
  ::ShowWindow(window, SW_RESTORE);
  EXPECT_FALSE(::IsIconic(window));
  EXPECT_FALSE(::IsIconic(nullptr));
  EXPECT_EQ(::GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
  ::DestroyWindow(window);
}

}  // namespace
