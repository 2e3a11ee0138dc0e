/*
 * Checks that text extents and face names come from the font selected into a window's device
 * context. Each test gets the context of a recorder window, selects a stock font, measures text or
 * reads the face, then releases the context and calls once more with the stale handle, which must
 * fail.
 */
#include <gtest/gtest.h>

#include "fixture.h"
#include "win/textapi.h"

namespace {

class WinGdiText : public wintest::SessionTest {};

SIZE GdiTextExtent(HDC dc, const wchar_t* text) {
  // Starts at -1 so that a call that writes nothing cannot pass for the zero width expected of the
  // empty string.
  SIZE size{-1, -1};
  EXPECT_TRUE(GetTextExtentPoint32(dc, text, static_cast<int>(wcslen(text)), &size));
  return size;
}

TEST_F(WinGdiText, ADeviceContextMeasuresInTheFontSelectedIntoIt) {
  HWND window = Recorder();
  HDC dc = GetDC(window);
  ASSERT_NE(dc, nullptr);
  HGDIOBJ varFont = GetStockObject(ANSI_VAR_FONT);
  ASSERT_NE(varFont, nullptr);
  EXPECT_EQ(GetStockObject(4), nullptr) << "a brush is no stock font";
  const SIZE system = GdiTextExtent(dc, L"Normal");
  HGDIOBJ old = SelectObject(dc, varFont);
  EXPECT_EQ(old, GetStockObject(SYSTEM_FONT)) << "a device context starts with the system font";
  const SIZE variable = GdiTextExtent(dc, L"Normal");
  EXPECT_LT(variable.cx, system.cx) << "the system font is larger and bold";
  EXPECT_GT(GdiTextExtent(dc, L"Normal text").cx, variable.cx);
  EXPECT_EQ(GdiTextExtent(dc, L"").cx, 0);
  EXPECT_GT(variable.cy, 0);
  EXPECT_EQ(SelectObject(dc, old), varFont);
  EXPECT_EQ(ReleaseDC(window, dc), 1);
  SIZE size{};
  EXPECT_FALSE(GetTextExtentPoint32(dc, L"x", 1, &size)) << "a released context measures nothing";
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(WinGdiText, TheFaceOfTheSelectedFontIsCopiedWithinTheBuffer) {
  HWND window = Recorder();
  HDC dc = GetDC(window);
  ASSERT_NE(dc, nullptr);
  ASSERT_NE(SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT)), nullptr);
  wchar_t face[32] = {};
  EXPECT_EQ(GetTextFace(dc, 32, face), 11);
  EXPECT_STREQ(face, L"DejaVu Sans");
  EXPECT_EQ(GetTextFace(dc, 0, nullptr), 12) << "a null buffer asks for the size with the null";
  // Room for six characters and the null, so "DejaVu Sans" is cut to "DejaVu" and the count leaves
  // the null out.
  wchar_t cut[7] = {};
  EXPECT_EQ(GetTextFace(dc, 7, cut), 6);
  EXPECT_STREQ(cut, L"DejaVu");
  EXPECT_EQ(ReleaseDC(window, dc), 1);
  EXPECT_EQ(GetTextFace(dc, 32, face), 0) << "a released context has no font";
}

}  // namespace
