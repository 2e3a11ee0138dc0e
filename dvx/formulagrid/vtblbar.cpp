/*
 * Creates the floating bar around the table window and keeps the two sized together.
 * CreateVarTableBar chooses a template by the rectangle's shape, then creates, places and floats
 * the bar, and last has it measure its border. That border is a single object shared by all bars,
 * and a committed resize subtracts it to size the child window, so the measuring must come before
 * the first resize.
 */
#include "vtblbar.h"

#include "afx/modstate.h"
#include "basekit/localeres.h"
#include "cmdframe/cmdresscope.h"
#include "drawcore/eng.h"
#include "drawcore/mainframe.h"
#include "win/api.h"

namespace {
constexpr UINT kTallTemplate = 202;
constexpr UINT kWideTemplate = 203;
}  // namespace

VtblBarBorder& VtblBorder() {
  static VtblBarBorder border;
  return border;
}

void MyCDialogBar::TakeWindowSize() {
  // The window is measured only while both sizes are 0; later layout passes keep the size set by a
  // resize.
  if (m_width || m_height) return;
  RECT rect{};
  GetWindowRect(&rect);
  m_width = rect.right - rect.left;
  m_height = rect.bottom - rect.top;
}

CSize MyCDialogBar::CalcFixedLayout(BOOL, BOOL) {
  TakeWindowSize();
  return CSize(m_width, m_height);
}

CSize MyCDialogBar::CalcDynamicLayout(int length, DWORD mode) {
  TakeWindowSize();
  if (length > 0) {
    // With LM_LENGTHY the length is a height, otherwise a width; the other dimension stays as it
    // was.
    if (mode & LM_LENGTHY) m_height = length;
    else m_width = length;
    if (mode & LM_COMMIT) {
      if (HWND table = ::GetWindow(m_hWnd, GW_CHILD))
        ::SetWindowPos(table, nullptr, 0, 0, m_width - VtblBorder().width, m_height - VtblBorder().height,
                       SWP_NOACTIVATE | SWP_NOREDRAW | SWP_NOZORDER | SWP_NOMOVE);
    }
  } else if (length == 0 && (mode & LM_MRUWIDTH)) {
    RECT client{};
    GetClientRect(&client);
    // Bar size less client size: a 400 wide bar with a 396 wide client area gives a border of 4.
    VtblBorder().width = client.left + m_width - client.right;
    VtblBorder().height = m_height + client.top - client.bottom;
  }
  return CSize(m_width, m_height);
}

HRESULT CreateVarTableBar(LONG, const RECT& rect, int visible, const wchar_t* caption, HWND* window) {
  // Must be read before the module state is switched, since afterwards the call would answer for
  // the engine's module.
  const HINSTANCE own = AfxGetInstanceHandle();
  AFX_MANAGE_STATE(EngGetModuleState());
  if (window) *window = nullptr;
  VexMainFrame* frame = EngGetMainFrame();
  if (!frame) return E_FAIL;
  // A square rectangle, such as 300 by 300, counts as wide.
  const bool tall = rect.right - rect.left < rect.bottom - rect.top;
  const UINT templateId = tall ? kTallTemplate : kWideTemplate;
  const DWORD alignment = tall ? CBRS_ALIGN_LEFT : CBRS_ALIGN_TOP;
  HINSTANCE engineResources = AttachLocaleResDLL(own, L"engine.DRX", 3, 0, 1);
  HRESULT hr = S_OK;
  {
    CmdResourceScope current(engineResources);
    auto* bar = new MyCDialogBar;
    if (!engineResources || !bar->Create(engineResources, frame, templateId, alignment | CBRS_SIZE_DYNAMIC, templateId)) {
      delete bar;
      hr = E_FAIL;
    } else {
      if (!visible) bar->ShowWindow(SW_HIDE);
      bar->EnableDocking(0);
      if (caption && *caption) bar->SetWindowText(caption);
      if (window) *window = bar->GetSafeHwnd();
      bar->SetWindowPos(nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                        SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOREDRAW | SWP_NOZORDER);
      // SWP_SHOWWINDOW in the call above shows the bar again, so it needs hiding a second time.
      if (!visible) bar->ShowWindow(SW_HIDE);
      frame->FloatControlBar(bar, CPoint(rect.left - 2, rect.top - 21), alignment);
      if (!visible)
        if (CWnd* floating = frame->FloatingFrameOf(bar)) floating->ShowWindow(SW_HIDE);
      bar->CalcDynamicLayout(0, LM_MRUWIDTH);
    }
  }
  // The resource scope ended with the inner block, so it no longer refers to the library when that
  // is freed.
  if (engineResources) FreeLibrary(engineResources);
  return hr;
}
