/*
 * Gives property pages context help, reached through WM_HELP or a right-click menu. Both paths end
 * in ShowHelp with m_nHelpId, after HelpTarget has picked the control concerned. A help id of 0
 * turns the feature off.
 */
#include "propspt/kalprpg.h"

#include "afx/resource_search.h"
#include "basekit/errors.h"
#include "basekit/help.h"
#include "drawcore/eng.h"
#include "win/menu.h"

IMPLEMENT_DYNCREATE(CKalPropertyPage, CPropertyPage)

namespace {
constexpr UINT kKalPageWhatsThis = 57649;
constexpr UINT kKalPageHelpCommand = 17;
constexpr int kKalPageContextMenu = 9218;
}  // namespace

BEGIN_MESSAGE_MAP(CKalPropertyPage, CPropertyPage)
  ON_MESSAGE(WM_HELP, OnHelpInfo)
  ON_WM_CONTEXTMENU()
  ON_COMMAND(kKalPageWhatsThis, OnWhatsThis)
END_MESSAGE_MAP()

CKalPropertyPage::CKalPropertyPage() : CKalPropertyPage(0) {}

CKalPropertyPage::CKalPropertyPage(UINT templateId) : CPropertyPage(templateId), m_nTemplateId(templateId) {}

CKalPropertyPage::CKalPropertyPage(UINT templateId, UINT captionId)
    : CPropertyPage(templateId, captionId), m_nTemplateId(templateId) {}

CKalPropertyPage::~CKalPropertyPage() = default;

void CKalPropertyPage::DoDataExchange(CDataExchange*) {}

BOOL CKalPropertyPage::PreTranslateMessage(MSG* msg) { return CPropertyPage::PreTranslateMessage(msg); }

BOOL CKalPropertyPage::OnInitDialog() {
  BOOL result = CPropertyPage::OnInitDialog();
  // Brings the sheet's question-mark button in line with this page, and writes the style only when
  // it has to change.
  if (CWnd* sheet = GetParent()) {
    DWORD style = sheet->GetExStyle();
    if (m_nHelpId && !(style & WS_EX_CONTEXTHELP))
      SetWindowLongPtr(sheet->m_hWnd, GWL_EXSTYLE, static_cast<LONG_PTR>(style | WS_EX_CONTEXTHELP));
    if (!m_nHelpId && (style & WS_EX_CONTEXTHELP))
      SetWindowLongPtr(sheet->m_hWnd, GWL_EXSTYLE, static_cast<LONG_PTR>(style & ~WS_EX_CONTEXTHELP));
  }
  m_bCancelled = FALSE;
  return result;
}

HWND CKalPropertyPage::HelpTarget(HWND window) const {
  // Id -1 is the usual one for static text, so the next tab stop after the label stands in for it.
  if (window && ::GetDlgCtrlID(window) == -1) return ::GetNextDlgTabItem(m_hWnd, window, FALSE);
  return window;
}

void CKalPropertyPage::ShowHelp(HWND about) {
  HRESULT hr = ULocalizedHelp(nullptr, kKalPageHelpCommand, m_nHelpId, about, EngGetHelpMode());
  if (FAILED(hr)) HRerr(hr, nullptr, kSource, __LINE__);
}

LRESULT CKalPropertyPage::OnHelpInfo(WPARAM, LPARAM lParam) {
  const auto* info = reinterpret_cast<const HELPINFO*>(lParam);
  if (!m_nHelpId || !info) return TRUE;
  ShowHelp(HelpTarget(static_cast<HWND>(info->hItemHandle)));
  return TRUE;
}

// The context-help menu at the point; its "What's this?" entry comes back as a command.
void CKalPropertyPage::OnContextMenu(CWnd*, CPoint point) {
  if (!m_nHelpId) return;
  // Kept in screen coordinates for OnWhatsThis, which converts the point in place when the command
  // arrives.
  m_ptContextMenu = point;
  const LPCWSTR name = MAKEINTRESOURCE(kKalPageContextMenu);
  HMENU menu = ::LoadMenu(AfxFindResourceHandle(name, RT_MENU), name);
  if (!menu) return;
  // The page owns the menu, so the choice arrives as WM_COMMAND. Destroying the menu afterwards
  // frees the popup too.
  if (HMENU popup = ::GetSubMenu(menu, 0)) ::TrackPopupMenu(popup, TPM_RIGHTBUTTON, point.x, point.y, 0, m_hWnd, nullptr);
  ::DestroyMenu(menu);
}

void CKalPropertyPage::OnWhatsThis() {
  if (!m_nHelpId) return;
  ScreenToClient(&m_ptContextMenu);
  // A point on no child returns the page itself, and one outside the page returns null, which
  // HelpTarget passes through.
  ShowHelp(HelpTarget(::ChildWindowFromPoint(m_hWnd, m_ptContextMenu)));
}
