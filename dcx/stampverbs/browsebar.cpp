/*
 * Drives a hosted browser control from a row of buttons and an address field. Create measures the
 * bar, attaches the browser and opens the first folder before it allows resizing. Handlers that
 * know their target write the address field and then navigate; back and forward only raise a flag,
 * and the next idle update asks the browser where it is. LayOutBrowser records the docked size
 * that CalcDynamicLayout later hands back. Tips run from OnToolHitTest through HitTestToolTip to
 * OnCmdHitTest, which finds the control under the mouse.
 */
#include "browsebar.h"

#include <cstdlib>
#include <cwchar>
#include <optional>

#include "afx/modstate.h"
#include "browserctl/browserctl.h"
#include "cmdframe/cmdresscope.h"
#include "homefolder.h"
#include "stampverbsapp.h"
#include "stampverbsids.h"
#include "symbspt/fldbrwsdlg.h"
#include "win/api.h"
#include "win/redraw.h"

IMPLEMENT_DYNAMIC(CBrowseDialogBar, CBaseDialogBar)

BEGIN_MESSAGE_MAP(CBrowseDialogBar, CBaseDialogBar)
  ON_BN_CLICKED(1011, OnBack)
  ON_BN_CLICKED(1012, OnForward)
  ON_BN_CLICKED(1016, OnRefresh)
  ON_BN_CLICKED(1013, OnStop)
  ON_BN_CLICKED(1045, OnHome)
  ON_BN_CLICKED(1015, OnPickFolder)
  ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
  ON_WM_SIZE()
END_MESSAGE_MAP()

BEGIN_EVENTSINK_MAP(CBrowseDialogBar, CBaseDialogBar)
  ON_EVENT(CBrowseDialogBar, 1010, 201, OnNavigateComplete, VTS_BSTR)
  ON_EVENT(CBrowseDialogBar, 1010, 101, OnTitleChange, VTS_BSTR)
END_EVENTSINK_MAP()

namespace {

constexpr int kBrowser = 1010, kHome = 1045, kAddress = 1354;
constexpr wchar_t kFallbackHome[] = L"c:\\";
constexpr int kHeaderMargin = 40;

// The controls that have tips, in the order they are looked for.
constexpr int kTipControls[] = {1011, 1012, 1013, 1016, 1045, 1015, kAddress};
// The smallest tool info that carries a text.
constexpr UINT kToolInfoWithText = 44;

HWND TopLevelParent(HWND window) {
  while (HWND parent = ::GetParent(window)) window = parent;
  return window;
}

// The second line of the text id of the module's resources, in a block from malloc;
// LPSTR_TEXTCALLBACK when there is none.
LPWSTR ToolTipText(int id) {
  HINSTANCE resources = nullptr;
  GetSymbolResourceHandle(&resources);
  wchar_t text[256] = {};
  if (!resources || ::LoadString(resources, static_cast<UINT>(id), text, 256) <= 0) return LPSTR_TEXTCALLBACK;
  const std::wstring full = text;
  const size_t start = full.find(L'\n');
  if (start == std::wstring::npos) return LPSTR_TEXTCALLBACK;
  // For "Go back\nBack" the break is at 7 and the line starts at 8, giving "Back". With no second
  // break find returns npos, and substr cuts the huge count to the end of the text; with one at 12
  // the count is 12 - 7 - 1 = 4.
  const std::wstring line = full.substr(start + 1, full.find(L'\n', start + 1) - start - 1);
  auto* block = static_cast<LPWSTR>(std::malloc((line.size() + 1) * sizeof(wchar_t)));
  if (!block) return LPSTR_TEXTCALLBACK;
  std::wmemcpy(block, line.c_str(), line.size() + 1);
  return block;
}

// A missing window counts as height 0, because the rectangle starts zeroed.
int ClientHeight(CWnd* window) {
  RECT area{};
  if (window) ::GetClientRect(window->GetSafeHwnd(), &area);
  return area.bottom - area.top;
}

}  // namespace

CBrowseDialogBar::~CBrowseDialogBar() = default;

// The object ends with its window, so a bar must be made with new, must not be deleted by its
// creator as well, and must not be used once the window is destroyed.
void CBrowseDialogBar::PostNcDestroy() { delete this; }

BOOL CBrowseDialogBar::Create(HINSTANCE resources, CWnd* parent, UINT templateId, UINT style, UINT id) {
  if (!CDialogBar::Create(resources, parent, templateId, style, id)) return FALSE;
  m_dockedSize = CalcFixedLayout(FALSE, FALSE);
  m_hBrowser = ::GetDlgItem(GetSafeHwnd(), kBrowser);
  m_browser.AttachSite(m_hBrowser);
  const std::optional<std::wstring> home = ReadHomeFolder();
  m_bHomeAvailable = home.has_value();
  if (CWnd* button = GetDlgItem(kHome)) button->EnableWindow(m_bHomeAvailable ? TRUE : FALSE);
  ShowAddress(home.value_or(kFallbackHome));
  Navigate(home.value_or(kFallbackHome));
  SetBarStyle(GetBarStyle() | CBRS_TOOLTIPS);
  m_nHeaderHeight = ClientHeight(GetDlgItem(kHome)) + ClientHeight(GetDlgItem(kAddress)) + kHeaderMargin;
  // Until this is set LayOutBrowser ignores sizes, so a size message during creation cannot lay
  // out the browser with a header height that is not yet measured.
  m_bResizeEnabled = true;
  SetResizeable(true);
  SetStretchToFitHorz(true);
  SetStretchToFitVert(true);
  return TRUE;
}

// Enter or Tab in the address field goes to the address; other keys go on.
BOOL CBrowseDialogBar::PreTranslateMessage(MSG* message) {
  if (message->message == WM_KEYDOWN && (message->wParam == VK_RETURN || message->wParam == VK_TAB)) {
    CWnd* address = GetDlgItem(kAddress);
    if (address && ::GetFocus() == address->GetSafeHwnd()) {
      NavigateToAddress();
      // TRUE marks the key as handled, so Tab does not also move the focus and Enter does not also
      // press a button.
      return TRUE;
    }
  }
  return CBaseDialogBar::PreTranslateMessage(message);
}

CSize CBrowseDialogBar::CalcDynamicLayout(int length, DWORD mode) {
  // A bar docked along its own alignment keeps the last size recorded while docked: top or bottom
  // for LM_HORZ with LM_HORZDOCK, the other alignments for LM_VERTDOCK. Other modes, such as those
  // of a floating bar, go to the base class.
  const bool alignedHorz = (GetBarStyle() & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) != 0;
  if (((mode & LM_HORZ) && (mode & LM_HORZDOCK) && alignedHorz) || ((mode & LM_VERTDOCK) && !alignedHorz))
    return m_dockedSize;
  return CBaseDialogBar::CalcDynamicLayout(length, mode);
}

// The host has no window activation: the frame always counts as the active window.
int CBrowseDialogBar::HitTestToolTip(CPoint point, int* id) const {
  *id = -1;
  const HWND frame = TopLevelParent(m_hWnd);
  const HWND capture = ::GetCapture();
  // The first test that applies decides: a disabled frame gives -5 even when one of its windows
  // also holds the mouse.
  if (!::IsWindowEnabled(frame)) {
    *id = -5;
  } else if (capture && TopLevelParent(capture) == frame) {
    *id = -3;
  } else if (!::ChildWindowFromPoint(m_hWnd, point)) {
    *id = -2;
  } else {
    // OnCmdHitTest compares with window rectangles, which are in screen coordinates, so the client
    // point is converted first.
    CPoint screen = point;
    ::ClientToScreen(m_hWnd, &screen);
    *id = OnCmdHitTest(screen, nullptr);
  }
  return *id >= 0 ? 0 : -1;
}

int CBrowseDialogBar::OnCmdHitTest(CPoint point, CWnd** window) const {
  for (const int id : kTipControls) {
    const HWND control = ::GetDlgItem(m_hWnd, id);
    RECT area{};
    if (!control || !::GetWindowRect(control, &area)) continue;
    // Right and bottom edges are outside: a control from 10 to 30 holds 29 but not 30, so
    // adjoining controls do not both claim a point.
    if (point.x >= area.left && point.x < area.right && point.y >= area.top && point.y < area.bottom) {
      if (window) *window = CWnd::FromHandle(control);
      return id;
    }
  }
  return -1;
}

INT_PTR CBrowseDialogBar::OnToolHitTest(CPoint point, TOOLINFO* info) const {
  int id = -1;
  if (HitTestToolTip(point, &id) != 0) return -1;
  // A smaller structure has no room for the text and is left untouched; the id is still returned.
  if (info && info->cbSize >= kToolInfoWithText) {
    const HWND control = ::GetDlgItem(m_hWnd, id);
    info->hwnd = m_hWnd;
    // The tool is identified by its window handle, which the tooltip control understands only
    // together with TTF_IDISHWND.
    info->uId = reinterpret_cast<UINT_PTR>(control);
    info->uFlags |= TTF_IDISHWND;
    info->lpszText = ToolTipText(id);
    if (!(::SendMessage(control, WM_GETDLGCODE, 0, 0) & DLGC_STATIC)) info->uFlags |= TTF_CENTERTIP | TTF_NOTBUTTON;
  }
  return id;
}

void CBrowseDialogBar::NavigateToAddress() {
  wchar_t text[MAX_PATH * 4] = {};
  if (CWnd* address = GetDlgItem(kAddress)) address->GetWindowText(text, MAX_PATH * 4);
  Navigate(text);
}

void CBrowseDialogBar::Navigate(const std::wstring& address) { m_browser.Navigate(address); }

void CBrowseDialogBar::ShowAddress(const std::wstring& address) {
  if (CWnd* field = GetDlgItem(kAddress)) field->SetWindowText(address.c_str());
}

void CBrowseDialogBar::OnBack() {
  m_browser.GoBack();
  // The address is not read here; OnIdleUpdateCmdUI fetches the location at the next idle and
  // clears the flag.
  m_bNavigated = true;
}

void CBrowseDialogBar::OnForward() {
  m_browser.GoForward();
  m_bNavigated = true;
}

void CBrowseDialogBar::OnRefresh() { m_browser.Refresh(); }

void CBrowseDialogBar::OnStop() { m_browser.Stop(); }

void CBrowseDialogBar::OnHome() {
  // Read anew at each press, so a preference changed since Create takes effect; when it cannot be
  // read, the bar stays where it is.
  const std::optional<std::wstring> home = ReadHomeFolder();
  if (!home) return;
  ShowAddress(*home);
  Navigate(*home);
}

// The folder chooser starts in the address's folder; the folder chosen, lowercased and
// without its trailing separator, becomes the address.
void CBrowseDialogBar::OnPickFolder() {
  wchar_t text[MAX_PATH * 4] = {};
  if (CWnd* address = GetDlgItem(kAddress)) address->GetWindowText(text, MAX_PATH * 4);
  std::wstring start = text;
  // A dot is taken as the sign of a file name, which is cut off behind the last separator:
  // c:\lib\bolt.sym starts the chooser in c:\lib\.
  if (start.find(L'.') != std::wstring::npos) {
    const size_t cut = start.find_last_of(L"\\/");
    if (cut != std::wstring::npos) start.erase(cut + 1);
  }
  HINSTANCE resources = nullptr;
  GetSymbolResourceHandle(&resources);
  CmdResourceScope current(resources);
  FolderBrowseDialog dialog(FALSE, nullptr, nullptr, 0x46, nullptr, GetParent());
  dialog.m_ofn.lpstrInitialDir = start.c_str();
  // nFileOffset is where the file name starts, so one less drops the separator: in C:\Parts\x it
  // is 9, and the first 8 characters give c:\parts. An offset of 0 is excluded because the
  // subtraction would go below zero.
  if (dialog.DoModal() == IDOK && dialog.m_ofn.lpstrFile && dialog.m_ofn.nFileOffset > 0) {
    const std::wstring folder =
        Lowercase(std::wstring(dialog.m_ofn.lpstrFile, dialog.m_ofn.nFileOffset - 1));
    ShowAddress(folder);
    Navigate(folder);
  }
}

LRESULT CBrowseDialogBar::OnIdleUpdateCmdUI(WPARAM, LPARAM) {
  // Checked at idle, so the button follows the preference while the bar is open.
  if (CWnd* button = GetDlgItem(kHome)) button->EnableWindow(ReadHomeFolder().has_value() ? TRUE : FALSE);
  if (m_bNavigated) {
    m_bNavigated = false;
    ShowAddress(m_browser.GetLocationName());
  }
  return 0;
}

void CBrowseDialogBar::OnSize(UINT type, int cx, int cy) {
  CBaseDialogBar::OnSize(type, cx, cy);
  LayOutBrowser(cx, cy);
}

void CBrowseDialogBar::LayOutBrowser(int cx, int cy) {
  if (!m_hBrowser || !m_bResizeEnabled || cx == 0 || cy == 0) return;
  // A floating size is not recorded, so docking again brings back the size the bar had when
  // docked.
  if (!IsFloating()) m_dockedSize = CSize(cx + 6, cy + 6);
  Invalidate();
  // The browser gets what the header leaves: with a header of 60, a bar 400 high gives 340. A bar
  // lower than its header, say 50, gives 10 instead of a negative height.
  m_browser.SetHeight(std::abs(cy - m_nHeaderHeight));
  m_browser.SetWidth(cx - 20);
  ::RedrawWindow(m_hBrowser, nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

// The page shown renders nothing: the shell's folder view keeps its own window procedure.
void CBrowseDialogBar::OnNavigateComplete(LPCWSTR) {}

void CBrowseDialogBar::OnTitleChange(LPCWSTR) {}
