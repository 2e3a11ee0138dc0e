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

TEST_F(scribe_Ribbon, AScriptChoosesAFontByNameOrIndexAndRefusesAnEntryTheListLacks) {
  Click(10, 40);
  std::string error;
  ASSERT_TRUE(session->ChooseInRibbon(kFont, "dejavu serif", &error)) << error;
  Chars(L"ab");
  EXPECT_EQ(Boxes()[0]["geometry"]["runs"][0]["format"]["font"], "DejaVu Serif") << "found ignoring case";
  std::vector<std::wstring> fonts = FontList();
  ASSERT_GE(fonts.size(), 2u);
  ASSERT_TRUE(session->ChooseInRibbon(kFont, "#0", &error)) << error;
  EXPECT_EQ(ShownFont(), fonts[0]);
  EXPECT_FALSE(session->ChooseInRibbon(kFont, "Comic", &error));
  EXPECT_NE(error.find("has no entry Comic"), std::string::npos) << error;
  EXPECT_FALSE(session->ChooseInRibbon(kFont, "#" + std::to_string(fonts.size()), &error));
  EXPECT_FALSE(session->ChooseInRibbon(1168, "#0", &error)) << "a button has no entries";
  EXPECT_EQ(ShownFont(), fonts[0]) << "a refused choice changes nothing";
}

TEST_F(scribe_Ribbon, AnEditPutsTheTextIntoTheComboAndMovesTheFocusOn) {
  constexpr int kStyle = 1099;
  std::string error;
  ASSERT_TRUE(session->EditRibbonCombo(kStyle, "Title", &error)) << error;
  CString shown;
  Ribbon()->GetDlgItem(kStyle)->GetWindowText(shown);
  EXPECT_EQ(shown.Str(), L"Title");
  EXPECT_NE(::GetFocus(), Ribbon()->GetDlgItem(kStyle)->GetSafeHwnd());
  EXPECT_FALSE(session->EditRibbonCombo(1168, "x", &error)) << "a button has no edit field";
  EXPECT_NE(error.find("no combo box"), std::string::npos) << error;
}

}  // namespace
}  // namespace scribe_testing
