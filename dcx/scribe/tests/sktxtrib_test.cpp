// The main text ribbon: its font box lists the font manager's fonts, and a font picked
// there formats what is typed next.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/font_set.h"
#include "resfile/utf8.h"
#include "scribefixture.h"
#include "verbframe/vexribbon.h"
#include "win/api.h"

namespace scribe_testing {
namespace {

constexpr int kFont = 1135;

class scribe_Ribbon : public TextSession {
 protected:
  VexRibbon* Ribbon() { return VexRibbon::AwakeWith(kFont); }
  std::vector<std::wstring> FontList() {
    std::vector<std::wstring> names;
    LRESULT count = Ribbon()->SendDlgItemMessage(kFont, CB_GETCOUNT);
    for (LRESULT i = 0; i < count; ++i) {
      wchar_t name[128] = {};
      Ribbon()->SendDlgItemMessage(kFont, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(name));
      names.push_back(name);
    }
    return names;
  }
  // The user picks the font from the list.
  void PickFont(const std::wstring& name) {
    LRESULT index = Ribbon()->SendDlgItemMessage(kFont, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                 reinterpret_cast<LPARAM>(name.c_str()));
    ASSERT_GE(index, 0) << resfile::WideToUtf8Lossy(name);
    Ribbon()->SendDlgItemMessage(kFont, CB_SETCURSEL, static_cast<WPARAM>(index));
    CWnd* combo = Ribbon()->GetDlgItem(kFont);
    Ribbon()->SendMessage(WM_COMMAND, MAKEWPARAM(kFont, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo->GetSafeHwnd()));
    session->Pump();
  }
  std::wstring ShownFont() {
    LRESULT index = Ribbon()->SendDlgItemMessage(kFont, CB_GETCURSEL);
    if (index < 0) return L"";
    wchar_t name[128] = {};
    Ribbon()->SendDlgItemMessage(kFont, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(name));
    return name;
  }
};

TEST_F(scribe_Ribbon, TheFontListHoldsThePackagedFacesOnly) {
  ASSERT_NE(Ribbon(), nullptr);
  std::vector<std::wstring> expected;
  for (const std::string& family : render::FontSet::Pinned().Families()) expected.push_back(resfile::Utf8ToWideLossy(family));
  EXPECT_EQ(FontList(), expected);
  EXPECT_EQ(ShownFont(), L"DejaVu Sans");
}

TEST_F(scribe_Ribbon, APickedFontFormatsWhatIsTypedNextAndTheRibbonFollowsTheCaret) {
  Click(10, 40);
  Chars(L"ab");
  PickFont(L"DejaVu Serif");
  Chars(L"cd");
  nlohmann::json runs = Boxes()[0]["geometry"]["runs"];
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0]["format"]["font"], "DejaVu Sans");
  EXPECT_EQ(runs[1]["format"]["font"], "DejaVu Serif");
  double serif = render::RunWidth({"DejaVu Serif"}, L"cd", kCharSize);
  EXPECT_NEAR(BoxField(Boxes()[0], "width"), Width(L"ab") + serif, 1e-9);
  EXPECT_EQ(ShownFont(), L"DejaVu Serif");
  // A second press within the double-click time selects the word: its fonts are mixed.
  Click(10 + Width(L"a") / 4, 40 - LineHeight() / 2);
  EXPECT_EQ(ShownFont(), L"");
  session->Wait(GetDoubleClickTime() + 1);
  Click(10 + Width(L"a") / 4, 40 - LineHeight() / 2);  // the caret back in the sans run
  EXPECT_EQ(ShownFont(), L"DejaVu Sans");
}

}  // namespace
}  // namespace scribe_testing
