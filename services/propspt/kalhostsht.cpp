/*
 * Runs a property sheet within a host application, with its own help topics and an optional page
 * for user attributes. The constructors settle the parent window, the attribute page may then be
 * requested, and DoModal adds it before the sheet opens. Help asks the active page for a topic and
 * falls back to a default.
 */
#include "propspt/kalhostsht.h"

#include "afx/cstring.h"
#include "basekit/errors.h"
#include "basekit/help.h"
#include "control/ctl.h"
#include "drawcore/eng.h"
#include "propspt/attrpage.h"
#include "propspt/kalprpg.h"
#include "propspt/kalshtbtn.h"

IMPLEMENT_DYNAMIC(CKalHostedSheet, CPropertySheet)

namespace {
constexpr UINT kHostedSheetHelpCommand = 1;
}  // namespace

CKalHostedSheet::CKalHostedSheet(LPCWSTR caption, CWnd* parent, UINT startPage, const KalSheetHelp& help)
    : CPropertySheet(caption, parent, startPage), m_help(help) {
  UseHostWindowAsParent();
}

CKalHostedSheet::CKalHostedSheet(UINT captionId, CWnd* parent, UINT startPage, const KalSheetHelp& help)
    : CPropertySheet(captionId, parent, startPage), m_help(help) {
  UseHostWindowAsParent();
}

CKalHostedSheet::~CKalHostedSheet() = default;

void CKalHostedSheet::UseHostWindowAsParent() {
  // A parent given by the caller wins; the host window steps in only when there is none.
  if (EngIsHostWindowMode() && !m_pParentWnd) m_pParentWnd = CWnd::FromHandle(CtlGetHostWindow());
  m_psh.dwFlags |= PSH_HASHELP;
}

LRESULT CKalHostedSheet::OnCreate(WPARAM, LPARAM) { return Default() == -1 ? -1 : 0; }

BOOL CKalHostedSheet::OnInitDialog() {
  const BOOL result = CPropertySheet::OnInitDialog();
  if (m_help.helpButton) KalArrangeSheetButtons(this, m_help.helpButton, m_help.buttonText);
  return result;
}

INT_PTR CKalHostedSheet::DoModal() {
  // AddPage stores the bare pointer, so the page must live until the sheet has closed.
  if (m_userAttrPage) AddPage(m_userAttrPage.get());
  return CPropertySheet::DoModal();
}

CKalUserAttrPage* CKalHostedSheet::AddUserAttrPage() {
  if (!m_userAttrPage) m_userAttrPage = std::make_unique<CKalUserAttrPage>();
  return m_userAttrPage.get();
}

// Pointers obtained from AddUserAttrPage are dead after this.
void CKalHostedSheet::RemoveUserAttrPage() { m_userAttrPage.reset(); }

void CKalHostedSheet::ShowCaption(UINT captionId) {
  CString caption;
  // Loading first leaves both caption and title alone when the string is missing.
  if (!caption.LoadString(captionId)) return;
  m_nIDCaption = captionId;
  SetTitle(caption);
}

UINT CKalHostedSheet::ActivePageTopic() {
  CPropertyPage* active = GetActivePage();
  if (!active) return 0;
  if (m_help.pageHelp == KalSheetPageHelp::kHelpId) return active->m_nIDHelp;
  // Guards the cast below. A page of another class yields 0, and OnHelp then uses defaultTopic.
  if (!active->IsKindOf(RUNTIME_CLASS(CKalPropertyPage))) return 0;
  const auto* page = static_cast<CKalPropertyPage*>(active);
  return m_help.pageHelp == KalSheetPageHelp::kTemplate ? page->GetTemplateId() : page->GetHelpId();
}

void CKalHostedSheet::OnHelp() {
  const UINT page = ActivePageTopic();
  HRESULT hr = ULocalizedHelp(nullptr, kHostedSheetHelpCommand, page ? page : m_help.defaultTopic, nullptr,
                              EngGetHelpMode());
  if (FAILED(hr)) HRerr(hr, nullptr, kSource, __LINE__);
}
