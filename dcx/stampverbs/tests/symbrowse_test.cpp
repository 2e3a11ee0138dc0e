#include <gtest/gtest.h>

#include <cstdlib>

#include "control/basedialogbar.h"
#include "drawcore/mainframe.h"
#include "prefkeeper/prefhelper.h"
#include "stampverbsfixture.h"
#include "stampverbsids.h"

namespace stampverbs_testing {
namespace {

namespace fs = std::filesystem;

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
    return frame ? frame->GetControlBar(kSymbolBrowserBarId) : nullptr;
  }
  bool Shown() { return Bar() && (Bar()->GetStyle() & WS_VISIBLE) != 0; }
  std::wstring Address() {
    wchar_t text[1024] = {};
    if (CWnd* field = Bar() ? Bar()->GetDlgItem(kAddress) : nullptr) field->GetWindowText(text, 1024);
    return text;
  }
  std::string Location() {
    for (const auto& bar : Dump().value("bars", nlohmann::json::array()))
      if (bar["id"] == kSymbolBrowserBarId) return bar.value("location", "");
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
  for (CControlBar* bar : EngGetMainFrame()->ControlBars()) bars += bar->GetDlgCtrlID() == kSymbolBrowserBarId;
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

// The point at the middle of a control of the bar, in the bar's client coordinates.
CPoint MiddleOf(CWnd* bar, int id) {
  RECT area{};
  ::GetWindowRect(::GetDlgItem(bar->GetSafeHwnd(), id), &area);
  CPoint middle((area.left + area.right) / 2, (area.top + area.bottom) / 2);
  ::ScreenToClient(bar->GetSafeHwnd(), &middle);
  return middle;
}

// A button's tip is the second line of the text of its id; the address field has no text of
// its own, so its tip is asked for when shown; away from the controls, or while the frame is
// disabled or another of its windows holds the mouse, there is none.
TEST_F(stampverbs_SymbolBrowser, TheButtonsShowTheirTips) {
  SetHome(L"c:\\");
  Start("SymbolBrowser");
  CControlBar* bar = Bar();
  ASSERT_NE(bar, nullptr);
  const struct {
    int id;
    const wchar_t* tip;
  } cases[] = {{1011, L"Back to the previous folder"}, {1012, L"Forward to the next folder"},
               {1013, L"Stop listing the folder"},     {1016, L"List the folder again"},
               {1045, L"Go to the home folder"},       {1015, L"Choose the folder to list"},
               {kAddress, L""}};
  for (const auto& c : cases) EXPECT_EQ(bar->ToolTipAt(MiddleOf(bar, c.id)), c.tip) << c.id;

  TOOLINFO info{};
  info.cbSize = sizeof info;
  ASSERT_EQ(bar->OnToolHitTest(MiddleOf(bar, kBackButton), &info), kBackButton);
  EXPECT_EQ(info.hwnd, bar->GetSafeHwnd());
  EXPECT_EQ(info.uId, reinterpret_cast<UINT_PTR>(::GetDlgItem(bar->GetSafeHwnd(), kBackButton)));
  EXPECT_EQ(info.uFlags, TTF_IDISHWND | TTF_CENTERTIP | TTF_NOTBUTTON);
  std::free(info.lpszText);
  info = TOOLINFO{};
  info.cbSize = sizeof info;
  EXPECT_EQ(bar->OnToolHitTest(MiddleOf(bar, kAddress), &info), kAddress);
  EXPECT_EQ(info.lpszText, LPSTR_TEXTCALLBACK);

  EXPECT_EQ(bar->OnToolHitTest(CPoint(-50, -50), nullptr), -1) << "off the bar";
  RECT client{};
  ::GetClientRect(bar->GetSafeHwnd(), &client);
  EXPECT_EQ(bar->OnToolHitTest(CPoint(client.right - 1, client.bottom - 1), nullptr), -1) << "below the controls";
  const HWND frame = EngGetMainFrame()->GetSafeHwnd();
  ::SetCapture(frame);
  EXPECT_EQ(bar->ToolTipAt(MiddleOf(bar, kBackButton)), L"") << "the frame holds the mouse";
  ::ReleaseCapture();
  ::EnableWindow(frame, FALSE);
  EXPECT_EQ(bar->ToolTipAt(MiddleOf(bar, kBackButton)), L"") << "the frame is disabled";
  ::EnableWindow(frame, TRUE);
  EXPECT_EQ(bar->ToolTipAt(MiddleOf(bar, kBackButton)), L"Back to the previous folder");
}

// Docked, the bar keeps the size it was last given (its template's until then); floating, the
// user's drag sets its length, kept once committed; asked to stretch, it takes the full length
// of its side in either direction.
TEST_F(stampverbs_SymbolBrowser, TheBarResizesAndStretches) {
  SetHome(L"c:\\");
  Start("SymbolBrowser");
  CControlBar* bar = Bar();
  ASSERT_NE(bar, nullptr);
  const CSize initial = bar->CalcFixedLayout(FALSE, FALSE);
  EXPECT_EQ(bar->CalcDynamicLayout(0, LM_VERTDOCK), initial) << "docked at the right";
  EXPECT_EQ(bar->CalcDynamicLayout(0, LM_STRETCH | LM_HORZ).cx, CBaseDialogBar::kFullLength);
  EXPECT_EQ(bar->CalcDynamicLayout(0, LM_STRETCH).cy, CBaseDialogBar::kFullLength);

  EXPECT_EQ(bar->CalcDynamicLayout(420, LM_LENGTHY), CSize(initial.cx, 420)) << "dragged, not yet committed";
  EXPECT_EQ(bar->CalcDynamicLayout(0, LM_MRUWIDTH), initial);
  EXPECT_EQ(bar->CalcDynamicLayout(260, LM_COMMIT), CSize(260, initial.cy));
  EXPECT_EQ(bar->CalcDynamicLayout(0, LM_MRUWIDTH), CSize(260, initial.cy)) << "the committed size stays";

  ::MoveWindow(bar->GetSafeHwnd(), 0, 0, 300, 500, TRUE);
  EXPECT_EQ(bar->CalcDynamicLayout(0, LM_VERTDOCK), CSize(306, 506)) << "docked, it keeps its new size";
}

}  // namespace
}  // namespace stampverbs_testing
