#include <gtest/gtest.h>

#include "drawcore/mainframe.h"
#include "prefkeeper/prefhelper.h"
#include "stampverbsfixture.h"

namespace stampverbs_testing {
namespace {

namespace fs = std::filesystem;

constexpr int kBrowserBarId = 59431;
constexpr int kHomeButton = 1045, kAddress = 1354, kBackButton = 1011;

class stampverbs_SymbolBrowser : public StampVerbsSession {
 protected:
  static void SetHome(const std::wstring& value) {
    KalPrefHelper preferences;
    ASSERT_EQ(preferences.InitStorageAssociation(KalPrefHelper::kApplicationStore, nullptr), S_OK);
    ASSERT_EQ(preferences.SetPrefString(nullptr, "Browse-Home", value.c_str()), S_OK);
  }
  CControlBar* Bar() {
    VexMainFrame* frame = EngGetMainFrame();
    return frame ? frame->GetControlBar(kBrowserBarId) : nullptr;
  }
  bool Shown() { return Bar() && (Bar()->GetStyle() & WS_VISIBLE) != 0; }
  std::wstring Address() {
    wchar_t text[1024] = {};
    if (CWnd* field = Bar() ? Bar()->GetDlgItem(kAddress) : nullptr) field->GetWindowText(text, 1024);
    return text;
  }
  std::string Location() {
    for (const auto& bar : Dump().value("bars", nlohmann::json::array()))
      if (bar["id"] == kBrowserBarId) return bar.value("location", "");
    return "<no bar>";
  }
  bool HomeEnabled() {
    CWnd* button = Bar() ? Bar()->GetDlgItem(kHomeButton) : nullptr;
    return button && IsWindowEnabled(button->GetSafeHwnd());
  }
};

TEST_F(stampverbs_SymbolBrowser, TheSecondStartHidesTheBarAndTheThirdShowsIt) {
  SetHome(L"C:\\Symbols");
  Start("SymbolBrowser");
  ASSERT_NE(Bar(), nullptr);
  EXPECT_TRUE(Shown());
  EXPECT_EQ(CommandState(CLSID_SymbolBrowseBar), kVexCommandEnabledChecked);
  Start("SymbolBrowser");
  EXPECT_FALSE(Shown());
  EXPECT_EQ(CommandState(CLSID_SymbolBrowseBar), kVexCommandEnabled);
  Start("SymbolBrowser");
  EXPECT_TRUE(Shown());
  size_t bars = 0;
  for (CControlBar* bar : EngGetMainFrame()->ControlBars()) bars += bar->GetDlgCtrlID() == kBrowserBarId;
  EXPECT_EQ(bars, 1u);
  EXPECT_EQ(Errors(), 0u);
}

// The home folder is shown lowercased; the marker stands for the program's folder, each
// parent step climbing one folder, however long the program's path.
TEST_F(stampverbs_SymbolBrowser, TheHomeFolderComesFromThePreference) {
  const std::wstring deep = L"/opt/" + std::wstring(300, L'a') + L"/b";
  struct Case {
    std::wstring program;
    std::wstring home;
    std::wstring shown;
  };
  const Case cases[] = {{L"", L"D:\\Symbols", L"d:\\symbols"},
                        {L"c:\\a\\b\\c\\prog.exe", L"<application.path>\\..\\..\\lib", L"c:\\a\\lib"},
                        {L"c:\\app\\bin\\prog.exe", L"<application.path>\\..\\symbols", L"c:\\app\\symbols"},
                        {deep + L"/c/drawshell", L"<application.path>/../symbols", deep + L"/symbols"}};
  for (const Case& c : cases) {
    programPath = c.program;
    NewSession();
    SetHome(c.home);
    Start("SymbolBrowser");
    EXPECT_EQ(Address(), c.shown) << resfile::WideToUtf8Lossy(c.home);
    EXPECT_EQ(Location(), resfile::WideToUtf8Lossy(c.shown)) << "the browser went there";
    EXPECT_TRUE(HomeEnabled());
  }
  programPath.clear();
}

TEST_F(stampverbs_SymbolBrowser, AnUnreadablePreferenceDisablesTheHomeButton) {
  Start("SymbolBrowser");
  EXPECT_EQ(Address(), L"c:\\");
  EXPECT_EQ(Location(), "c:\\");
  EXPECT_FALSE(HomeEnabled());
}

// Enter in the address field goes to the folder typed there, whose symbol files the browser
// lists; Enter elsewhere in the bar is not taken.
TEST_F(stampverbs_SymbolBrowser, EnterInTheAddressFieldNavigates) {
  Select({AddLine(0, 0, 10, 0)});
  CreateSymbol(WideFile("pump.sym"), 0, 0);
  SetHome(L"c:\\");
  Start("SymbolBrowser");
  CWnd* address = Bar()->GetDlgItem(kAddress);
  address->SetWindowText(folder->Path().wstring().c_str());
  Bar()->GetDlgItem(kBackButton)->SetFocus();
  session->Key(VK_RETURN);
  EXPECT_EQ(Location(), "c:\\") << "Enter on a button goes nowhere";
  address->SetFocus();
  session->Key(VK_RETURN);
  EXPECT_EQ(Location(), folder->Path().string());
  session->Key(VK_TAB);
  EXPECT_EQ(Location(), folder->Path().string()) << "Tab goes there too (again)";
  Bar()->GetDlgItem(kBackButton)->SendMessage(BM_CLICK);
  Bar()->GetDlgItem(kBackButton)->SendMessage(BM_CLICK);
  EXPECT_EQ(Location(), "c:\\") << "back twice";
  Bar()->SendMessage(WM_IDLEUPDATECMDUI, 1, 0);
  EXPECT_EQ(Address(), L"c:\\") << "the address field follows the browser after going back";
}

}  // namespace
}  // namespace stampverbs_testing
