/*
 * Puts a command control in a dialog bar that stands in for the engine's ribbon bar while the
 * macro runs, then puts the ribbon bar back. HostInBar notes where the ribbon bar was, creates the
 * bar and the control in it, reads the control's preferences and swaps the two bars. From then on
 * CalcFixedLayout calls LayoutControl through m_site, so a layout pass works with freshly read
 * sizes. CloseWindows reverses the swap and clears m_site before it destroys the bar, so that no
 * late message reaches the site.
 */
#include "macrobar.h"

#include "basekit/errors.h"
#include "basekit/help.h"
#include "basicids.h"
#include "basicmodule.h"
#include "cmdframe/cmdframe.h"
#include "cmdframe/cmdresscope.h"
#include "cmdsite.h"
#include "com/ref.h"
#include "control/ctl.h"
#include "drawcore/app_interfaces.h"
#include "drawcore/eng.h"
#include "drawcore/mainframe.h"
#include "drawcore/view_interfaces.h"
#include "macrodlg.h"
#include "verbframe/vexdialogbar.h"
#include "verbframe/vexkeys.h"
#include "win/api.h"
#include "win/windows.h"

#define VEX_SOURCE_PATH "dcx\\basic\\macrobar"

namespace {

constexpr DWORD kBarStyle = 0x2800;  // top alignment with a bottom border
constexpr DWORD kGripperStyle = 0x400000;
constexpr DWORD kControlStyle = 0x10030000;  // visible, group, tab stop
constexpr UINT kBarIgnored1 = 0x4C8;
constexpr UINT kBarIgnored2 = 0x4C9;

bool IsKeyMessage(UINT message) { return message >= kKeyMessageFirst && message <= kKeyMessageLast; }

// The active view's window: from the application object once the frame's interface is
// ready, else from the main frame (the session's only document window).
HRESULT ActiveViewWindow(HWND* window) {
  *window = nullptr;
  if (CtlIsFrameUiReady()) {
    com::Ref<IVexApplicationService> application;
    com::Ref<IVexView> view;
    HRESULT hr = EngGetApplication(IID_IVexApplicationService, application.put_void());
    if (SUCCEEDED(hr)) hr = application->GetActiveView(IID_IVexView, view.put_void());
    if (FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
    if (!view) return HRerr(E_POINTER, nullptr, VEX_SOURCE_PATH, __LINE__);
    return view->GetWindow(window);
  }
  // Before the frame's interface is ready the main frame must at least exist. The window still
  // comes from the application's active view, but a failure on the way to that view is reported as
  // E_POINTER whatever its cause.
  if (!EngGetMainFrame()) return HRerr(E_POINTER, nullptr, VEX_SOURCE_PATH, __LINE__);
  com::Ref<IVexApplicationService> application;
  com::Ref<IVexView> view;
  if (FAILED(EngGetApplication(IID_IVexApplicationService, application.put_void())) ||
      FAILED(application->GetActiveView(IID_IVexView, view.put_void())) || !view)
    return HRerr(E_POINTER, nullptr, VEX_SOURCE_PATH, __LINE__);
  return view->GetWindow(window);
}

// Which sides the bar may dock on and the dock bar it goes to, from the control's
// preferred dock state and where the engine's bar was.
struct Docking {
  DWORD allowed;
  UINT dockBar;
};

Docking DockingFor(int state, UINT engineDockBar) {
  // Bit 0x10 overrides the side bits: the bar may dock anywhere and goes where the engine's bar
  // was.
  if (state & 0x10) return {CBRS_ALIGN_ANY, engineDockBar};
  if (state == 0) return {0, AFX_IDW_DOCKBAR_FLOAT};
  // The side bits add up: state 3 allows left and top. A nonzero state with none of them, such as
  // the 0xF000 that stands for a failed read, allows no side and ends at the top dock bar.
  DWORD allowed = 0;
  if (state & 2) allowed |= CBRS_ALIGN_TOP;
  if (state & 8) allowed |= CBRS_ALIGN_BOTTOM;
  if (state & 1) allowed |= CBRS_ALIGN_LEFT;
  if (state & 4) allowed |= CBRS_ALIGN_RIGHT;
  const bool top = state & 2, bottom = state & 8;
  UINT dockBar;
  // With neither top nor bottom allowed, left goes before right. Otherwise an engine bar at the
  // top or bottom is matched if the state allows it, and the opposite side is taken if not: state
  // 2 with the engine bar at the bottom gives the top, state 8 with it at the top gives the
  // bottom.
  if (!top && !bottom) dockBar = (state & 1) ? AFX_IDW_DOCKBAR_LEFT : (state & 4) ? AFX_IDW_DOCKBAR_RIGHT : AFX_IDW_DOCKBAR_TOP;
  else if (engineDockBar == AFX_IDW_DOCKBAR_TOP && top) dockBar = AFX_IDW_DOCKBAR_TOP;
  else if (engineDockBar == AFX_IDW_DOCKBAR_BOTTOM) dockBar = bottom ? AFX_IDW_DOCKBAR_BOTTOM : AFX_IDW_DOCKBAR_TOP;
  else if (engineDockBar == AFX_IDW_DOCKBAR_TOP && bottom) dockBar = AFX_IDW_DOCKBAR_BOTTOM;
  else if (top && bottom) dockBar = engineDockBar;
  else dockBar = engineDockBar == AFX_IDW_DOCKBAR_FLOAT ? AFX_IDW_DOCKBAR_FLOAT : AFX_IDW_DOCKBAR_TOP;
  return {allowed, dockBar};
}

}  // namespace

// ---- CMacroBar -------------------------------------------------------------------------------

CSize CMacroBar::CalcFixedLayout(BOOL stretch, BOOL horz) {
  // LayoutControl updates the two preferred sizes, so it has to run before they are tested. While
  // either is 0 the dialog bar's own layout decides.
  if (m_site) m_site->LayoutControl();
  if (m_preferredWidth && m_preferredHeight) return CSize(m_preferredWidth, m_preferredHeight);
  return CDialogBar::CalcFixedLayout(stretch, horz);
}

LRESULT CMacroBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_DESTROY:
      m_site = nullptr;
      break;
    case WM_CLOSE:
    case WM_COMMAND:
      // These two go straight to CWnd, past the dialog bar's own handling.
      return CWnd::WindowProc(message, wParam, lParam);
    case WM_HELP:
      if (!m_site) break;
      ULocalizedHelp(m_site->m_helpFile.c_str(), 1, m_site->m_helpContext, m_hWnd, EngGetHelpMode());
      return 1;
    case kVexHelpHitTest:
      return m_site ? m_site->m_helpContext : 0;
    case kBarIgnored1:
    case kBarIgnored2:
      return 1;
    default:
      break;
  }
  return CDialogBar::WindowProc(message, wParam, lParam);
}

BOOL CMacroBar::PreTranslateMessage(MSG* msg) {
  // The dialog bar sees the message first, but a key goes on to the active command whatever the
  // answer was.
  BOOL answer = CDialogBar::PreTranslateMessage(msg);
  if (IsKeyMessage(msg->message)) {
    com::Ref<IVexCommandManager> manager;
    com::Ref<IVexCommand> command;
    if (SUCCEEDED(EngGetApplication(IID_IVexCommandManager, manager.put_void())) &&
        manager->GetActiveCommand(command.put(), nullptr, 0) == S_OK && command) {
      // The bar's reference count is raised around the call for keys other than Escape. The choice
      // is kept in a variable so that the release below matches it.
      const bool hold = msg->wParam != VK_ESCAPE;
      if (hold) InternalAddRef();
      LRESULT result = 0;
      command->WindowProc(nullptr, nullptr, msg->message, msg->wParam, msg->lParam, &result);
      const bool alt = msg->wParam == VK_MENU || VexKeyHeldAtMessage(VK_MENU);
      // With Alt down the main window gets the key as well, and has the focus while it handles it.
      if (alt) {
        const HWND focus = ::GetFocus();
        const HWND mainWindow = BasicMainWindow();
        ::SetFocus(mainWindow);
        ::SendMessage(mainWindow, msg->message, msg->wParam, msg->lParam);
        // The focus goes to the bar, not back to the window that had it, unless the main window
        // had it already.
        if (focus != mainWindow) ::SetFocus(m_hWnd);
      }
      if (hold) InternalRelease();
      // A nonzero result from the command marks the key as used, so it is not dispatched again.
      if (result) answer = TRUE;
    }
  }
  if (msg->message == WM_MBUTTONDOWN || msg->message == WM_MBUTTONUP || msg->message == WM_MOUSEWHEEL) {
    HWND view = nullptr;
    // With no view to send to, the message takes its normal way to its own window.
    if (FAILED(ActiveViewWindow(&view)) || !view) return FALSE;
    ::SendMessage(view, msg->message, msg->wParam, msg->lParam);
    return TRUE;
  }
  return answer;
}

// ---- Hosting in the bar ------------------------------------------------------------------------------

HRESULT VexCommandSite::HostInBar(const CLSID& clsid) {
  VexMainFrame* frame = EngGetMainFrame();
  VexDialogBar* engineBar = EngGetRibbonBar();
  m_bar = new CMacroBar;
  if (!frame || !engineBar) return S_OK;
  engineBar->StoreLastPosition();
  m_engineBarVisible = engineBar->IsBarShown();
  m_engineBarFloatPoint = engineBar->GetFloatPoint();
  m_engineBarDockPoint = engineBar->GetDockPoint();
  m_engineBarDockBarId = engineBar->GetDockBarDlgCtrlID();
  CmdResourceScope resources;
  if (!m_bar->Create(frame, IDD_MACRO_BAR, kBarStyle, CtlGetFreeBarId(frame->GetSafeHwnd()))) return E_FAIL;
  // Room for a gripper, kept on both sides. LayoutControl's margin of 19 is these 14 plus a border
  // of 5.
  const int g = CtlUseBarGrippers() ? 14 : 0;
  if (g) m_bar->m_dwStyle |= kGripperStyle;
  else m_bar->m_dwStyle &= ~kGripperStyle;
  m_controlWindow = new CWnd;
  const RECT start{4, 4, 1000, 150};
  if (!m_controlWindow->CreateControl(clsid, nullptr, kControlStyle, start, m_bar, kMacroControlId)) return S_OK;
  // Set only once the control exists, so layout passes during creation do not enter LayoutControl.
  m_bar->m_site = this;
  m_controlDispatch = com::QueryAs<IDispatch>(m_controlWindow->GetControlUnknown(), IID_IDispatch);
  ReadHelpFileName();
  ReadCaption();
  m_bar->SetWindowText(m_caption);
  // A control that declares no dock state may dock on any side and starts at the top.
  Docking docking{CBRS_ALIGN_ANY, AFX_IDW_DOCKBAR_TOP};
  if (m_macroFlags & kMacroHasDockState) docking = DockingFor(ReadInt(L"PreferredDockState", 0xF000, 0), m_engineBarDockBarId);
  m_bar->EnableDocking(docking.allowed);
  int h = (m_macroFlags & kMacroAnyHeight) ? ReadSize(true) : 0;
  int w = (m_macroFlags & kMacroAnyWidth) ? ReadSize(false) : 0;
  // ReadSize gives 0 for a size it cannot read; the engine bar's height and a width of 1000 are
  // the substitutes.
  if (h < 1) h = engineBar->GetHeight();
  if (w == 0) w = 1000;
  if (h && w) {
    m_bar->m_preferredHeight = h;
    // For w = 200 with grippers the bar is 200 + 10 + 28 = 238 wide and the control starts at 19
    // with width 214. Without grippers the bar is 210 wide and the control starts at 5 with width
    // 200. LayoutControl has to arrive at the same numbers, or the bar would change size at the
    // next layout.
    m_bar->m_preferredWidth = w + 10 + 2 * g;
    m_bar->SetWindowPos(nullptr, 0, 0, w + 10 + 2 * g, h, SWP_NOMOVE | SWP_NOZORDER);
    m_controlWindow->MoveWindow(g + 5, 5, w + g, h, FALSE);
  }
  if (docking.dockBar == AFX_IDW_DOCKBAR_FLOAT) {
    frame->FloatControlBar(m_bar, CPoint(m_engineBarFloatPoint.x, m_engineBarFloatPoint.y), CBRS_ALIGN_TOP);
  } else {
    const RECT place{m_engineBarDockPoint.x, m_engineBarDockPoint.y, m_engineBarDockPoint.x + w + 10,
                     m_engineBarDockPoint.y + h};
    frame->DockControlBar(m_bar, docking.dockBar, &place);
  }
  // The ribbon bar is hidden, and the new bar is shown only if the ribbon bar was visible before.
  frame->ShowControlBar(engineBar, FALSE, FALSE);
  frame->ShowControlBar(m_bar, m_engineBarVisible, FALSE);
  frame->RecalcLayout();
  return S_OK;
}

void VexCommandSite::LayoutControl() {
  VexMainFrame* frame = EngGetMainFrame();
  VexDialogBar* engineBar = EngGetRibbonBar();
  if (!m_bar || !frame || !engineBar || !m_controlWindow) return;
  CmdResourceScope resources;
  // Read again on each call, because ReadSize picks the property by the button size now in use.
  int h = (m_macroFlags & kMacroAnyHeight) ? ReadSize(true) : 0;
  int w = (m_macroFlags & kMacroAnyWidth) ? ReadSize(false) : 0;
  if (h <= 0) h = engineBar->GetHeight();
  if (w == 0) w = 1000;
  const bool grippers = CtlUseBarGrippers();
  const int m = grippers ? 19 : 5;
  if (h && w) {
    m_bar->m_preferredHeight = h;
    m_bar->m_preferredWidth = w + 2 * m;
    m_bar->SetWindowPos(nullptr, 0, 0, w + 2 * m, h, SWP_NOMOVE | SWP_NOZORDER);
    m_controlWindow->MoveWindow(m, 5, grippers ? w + 14 : w, h, FALSE);
  }
  frame->RecalcLayout();
}

// ---- The close sequence ---------------------------------------------------------------------------------

void VexCommandSite::CloseWindows() {
  VexMainFrame* frame = EngGetMainFrame();
  VexDialogBar* engineBar = EngGetRibbonBar();
  const bool hadBar = m_bar != nullptr;
  BOOL barVisible = FALSE;
  UINT dockBar = AFX_IDW_DOCKBAR_FLOAT;
  POINT position{};
  // Visibility and place are read first, since they cannot be asked for once the windows are gone.
  if (m_bar) {
    barVisible = m_bar->GetSafeHwnd() && (m_bar->GetStyle() & WS_VISIBLE);
    const VexMainFrame::BarPlace place = frame ? frame->PlaceOf(m_bar) : VexMainFrame::BarPlace{};
    RECT rect{};
    if (m_bar->GetSafeHwnd()) m_bar->GetWindowRect(&rect);
    // A left or right place is not handed on: the ribbon bar returns to where it was before the
    // macro.
    if (place.dockBarId == AFX_IDW_DOCKBAR_LEFT || place.dockBarId == AFX_IDW_DOCKBAR_RIGHT) {
      dockBar = m_engineBarDockBarId;
      position = m_engineBarDockPoint;
    } else if (place.dockBarId == AFX_IDW_DOCKBAR_TOP || place.dockBarId == AFX_IDW_DOCKBAR_BOTTOM) {
      dockBar = place.dockBarId;
      position = POINT{rect.left, rect.top};
    } else if (CWnd* floating = frame ? frame->FloatingFrameOf(m_bar) : nullptr) {
      // dockBar still has its initial floating value here, so only the position is needed, taken
      // from the frame around the bar.
      RECT floatRect{};
      floating->GetWindowRect(&floatRect);
      position = POINT{floatRect.left, floatRect.top};
    }
    // Read while the window exists, but released only after the bar is gone, so that no other bar
    // gets the id too early.
    const UINT id = m_bar->GetSafeHwnd() ? static_cast<UINT>(m_bar->GetDlgCtrlID()) : 0;
    m_bar->EnableDocking(0);
    m_bar->m_site = nullptr;
    if (CWnd* floating = frame ? frame->FloatingFrameOf(m_bar) : nullptr) floating->DestroyWindow();
    m_bar->DestroyWindow();
    delete m_bar;
    if (id) CtlReleaseBarId(id);
  }
  if (m_dialog) {
    m_dialog->m_site = nullptr;
    if (m_dialog->GetSafeHwnd()) {
      m_dialog->ShowWindow(SW_HIDE);
      m_dialog->DestroyWindow();
    }
    delete m_dialog;
  }
  delete m_controlWindow;
  if (hadBar && !m_dialog && frame && engineBar) {
    if (dockBar == AFX_IDW_DOCKBAR_FLOAT) {
      frame->FloatControlBar(engineBar, CPoint(position.x, position.y), CBRS_ALIGN_TOP);
      frame->ShowControlBar(engineBar, barVisible, FALSE);
    } else {
      RECT rect{};
      engineBar->GetWindowRect(&rect);
      // Moves the ribbon bar without resizing it: a bar of 300 by 40 put at (100, 60) gets the
      // rectangle 100, 60, 400, 100.
      const RECT moved{position.x, position.y, position.x + rect.right - rect.left, position.y + rect.bottom - rect.top};
      frame->DockControlBar(engineBar, dockBar, &moved);
      frame->ShowControlBar(engineBar, barVisible, FALSE);
      engineBar->SetDockPoint(position);
    }
  }
  // Cleared last because m_dialog is still tested above; a second call then finds nothing to
  // close.
  m_bar = nullptr;
  m_dialog = nullptr;
  m_controlWindow = nullptr;
}
