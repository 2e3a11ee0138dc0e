/*
 * Adapts the standard property sheet: OnInitDialog rearranges the buttons once the base class has
 * made them, and WindowProc catches the help button's command and hands it to ShowHelp, which
 * picks the topic from the active page.
 */
#include "encsheet.h"

#include "afx/modstate.h"
#include "afx/rect.h"
#include "basekit/help.h"
#include "control/ctl.h"
#include "drawcore/eng.h"
#include "enclosureids.h"
#include "propspt/kalprpg.h"
#include "win/api.h"

namespace {
constexpr int kHelpCommand = 57670;
constexpr UINT kHelpTopicMode = 1;
}  // namespace

CEnclosureSheet::CEnclosureSheet(UINT captionId, CWnd* parent, UINT firstPage)
    : CPropertySheet(captionId, parent ? parent : (EngIsHostWindowMode() ? CWnd::FromHandle(CtlGetHostWindow()) : nullptr),
                     firstPage) {
  m_psh.dwFlags |= PSH_HASHELP;
}

BOOL CEnclosureSheet::OnInitDialog() {
  BOOL result = CPropertySheet::OnInitDialog();
  HWND apply = ::GetDlgItem(m_hWnd, ID_APPLY_NOW);
  HWND cancel = ::GetDlgItem(m_hWnd, IDCANCEL);
  HWND ok = ::GetDlgItem(m_hWnd, IDOK);
  if (apply && cancel && ok) {
    RECT applyRect{}, cancelRect{}, okRect{};
    ::GetWindowRect(apply, &applyRect);
    ::GetWindowRect(cancel, &cancelRect);
    ::GetWindowRect(ok, &okRect);
    // With OK at 120, Cancel at 200 and Apply at 280 the shift is 80: Cancel goes to 280 and OK to
    // 200.
    const int shift = applyRect.left - cancelRect.left;
    ::DestroyWindow(apply);
    // GetWindowRect answers in screen coordinates, while a child window is placed in its parent's,
    // hence the conversion before the moves.
    POINT cancelAt{applyRect.left, applyRect.top}, okAt{okRect.left + shift, okRect.top};
    ::ScreenToClient(m_hWnd, &cancelAt);
    ::ScreenToClient(m_hWnd, &okAt);
    ::SetWindowPos(cancel, nullptr, cancelAt.x, cancelAt.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ::SetWindowPos(ok, nullptr, okAt.x, okAt.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  }
  HWND help = ::GetDlgItem(m_hWnd, kHelpCommand);
  if (!help) help = ::GetDlgItem(m_hWnd, IDHELP);
  if (help) {
    wchar_t label[64] = L"&Help";
    LoadString(AfxGetResourceHandle(), IDS_SHEET_HELP, label, 64);
    ::SetWindowText(help, label);
  }
  return result;
}

LRESULT CEnclosureSheet::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && LOWORD(wParam) == IDHELP) {
    ShowHelp();
    return 0;
  }
  return CPropertySheet::WindowProc(message, wParam, lParam);
}

void CEnclosureSheet::ShowHelp() {
  auto* page = dynamic_cast<CKalPropertyPage*>(GetActivePage());
  // A page of another class, or one without a template id, falls back to topic 57670.
  const UINT topic = page && page->GetTemplateId() ? page->GetTemplateId() : kHelpCommand;
  ULocalizedHelp(nullptr, kHelpTopicMode, topic, m_hWnd, EngGetHelpMode());
}
