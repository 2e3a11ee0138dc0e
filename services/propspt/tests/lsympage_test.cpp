// Entry widths in the stock variable-pitch font and drop-down lists fitted to them.
#include "propspt/lsympage.h"

#include <gtest/gtest.h>

#include "win/host.h"
#include "win/textapi.h"
#include "win/windows.h"

namespace {

// Gives each test a freshly reset window host with a parent and one combo box. The code under test
// takes a CWnd, so the native handle is wrapped by FromHandle.
class PropsptTextWidth : public ::testing::Test {
 protected:
  void SetUp() override {
    win::Host::Reset({});
    parent = CreateWindowEx(0, L"STATIC", L"", 0, 0, 0, 300, 100, nullptr, nullptr, nullptr, nullptr);
    comboWindow = CreateWindowEx(0, L"COMBOBOX", L"", WS_CHILD | CBS_DROPDOWN, 0, 0, 100, 20, parent,
                                 reinterpret_cast<HMENU>(1099), nullptr, nullptr);
    combo = CWnd::FromHandle(comboWindow);
  }

  // The width the window layer gives the text in ANSI_VAR_FONT.
  static int VarFontWidth(const wchar_t* text) {
    // Expected widths come from the same text layer, so no pixel count is fixed here. The stock
    // font needs no deleting, but the screen DC must be released.
    HDC dc = GetDC(nullptr);
    SelectObject(dc, GetStockObject(ANSI_VAR_FONT));
    SIZE size{};
    GetTextExtentPoint32(dc, text, static_cast<int>(wcslen(text)), &size);
    ReleaseDC(nullptr, dc);
    return size.cx;
  }

  HWND parent{};
  HWND comboWindow{};
  CWnd* combo = nullptr;
};

TEST_F(PropsptTextWidth, TextIsMeasuredInTheVariablePitchFont) {
  EXPECT_EQ(CKalLinearSymbPage::GetTextWidth(combo, "Heading 1"), VarFontWidth(L"Heading 1"));
  // The bytes C3 A9 are one character; measured byte by byte, the text would have five characters
  // instead of four.
  EXPECT_EQ(CKalLinearSymbPage::GetTextWidth(combo, "caf\xC3\xA9"), VarFontWidth(L"caf\u00E9"))
      << "narrow text is UTF-8";
  EXPECT_GT(CKalLinearSymbPage::GetTextWidth(combo, "Heading 12"), CKalLinearSymbPage::GetTextWidth(combo, "Heading 1"));
  EXPECT_GT(CKalLinearSymbPage::GetTextWidth(combo, "WWWW"), CKalLinearSymbPage::GetTextWidth(combo, "iiii"))
      << "the font is proportional";
  EXPECT_EQ(CKalLinearSymbPage::GetTextWidth(combo, ""), 0);
}

TEST_F(PropsptTextWidth, TheDropDownWidensToTheWidestEntryAndNeverNarrows) {
  const int combosWidth = static_cast<int>(combo->SendMessage(CB_GETDROPPEDWIDTH));
  CKalLinearSymbPage::FitDropDownWidth(combo, combosWidth - 40);
  EXPECT_EQ(combo->SendMessage(CB_GETDROPPEDWIDTH), combosWidth) << "an entry that fits changes nothing";
  CKalLinearSymbPage::FitDropDownWidth(combo, 180);
  // The list gets 25 more than the entry's 180. By the same sum 150 needs only 175, so the later
  // call must leave 205 standing.
  EXPECT_EQ(combo->SendMessage(CB_GETDROPPEDWIDTH), 205);
  CKalLinearSymbPage::FitDropDownWidth(combo, 150);
  EXPECT_EQ(combo->SendMessage(CB_GETDROPPEDWIDTH), 205);
}

}  // namespace
