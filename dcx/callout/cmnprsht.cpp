#include "cmnprsht.h"

#include "afx/cstring.h"
#include "afx/rect.h"
#include "basekit/help.h"
#include "calloutids.h"
#include "cmdframe/cmdreport.h"
#include "control/ctl.h"
#include "drawcore/eng.h"
#include "propspt/attrpage.h"
#include "propspt/kalshtbtn.h"
#include "win/api.h"

#define VEX_SOURCE_PATH "dcx\\callout\\CMNPRSHT"

namespace {

constexpr UINT kCommonSheetHelpCommand = 1;

}  // namespace

IMPLEMENT_DYNAMIC(CommonPropertySheet, CPropertySheet)

BEGIN_MESSAGE_MAP(CommonPropertySheet, CPropertySheet)
  ON_MESSAGE(WM_CREATE, OnCreate)
  ON_COMMAND(IDHELP, OnHelp)
END_MESSAGE_MAP()

CommonPropertySheet::CommonPropertySheet(LPCWSTR caption, CWnd* parent, UINT initialPage)
    : CPropertySheet(caption, parent, initialPage) {
  if (EngIsHostWindowMode() && !m_pParentWnd) m_pParentWnd = CWnd::FromHandle(CtlGetHostWindow());
  m_psh.dwFlags |= PSH_HASHELP;
}

CommonPropertySheet::~CommonPropertySheet() = default;

LRESULT CommonPropertySheet::OnCreate(WPARAM, LPARAM) { return Default() == -1 ? -1 : 0; }

BOOL CommonPropertySheet::OnInitDialog() {
  const BOOL result = CPropertySheet::OnInitDialog();
  KalArrangeSheetButtons(this, kAnnotateDefaultHelpTopic, IDS_ANNOTATE_HELP_BUTTON);
  return result;
}

void CommonPropertySheet::OnHelp() {
  CPropertyPage* page = GetActivePage();
  const UINT topic = page && page->m_nIDHelp ? page->m_nIDHelp : kAnnotateDefaultHelpTopic;
  HRESULT hr = ULocalizedHelp(nullptr, kCommonSheetHelpCommand, topic, nullptr, EngGetHelpMode());
  if (FAILED(hr)) REPORT(hr);
}

CKalUserAttrPage* CommonPropertySheet::AddUserAttrPage() {
  if (!m_userAttrPage) m_userAttrPage = std::make_unique<CKalUserAttrPage>();
  return m_userAttrPage.get();
}

void CommonPropertySheet::RemoveUserAttrPage() { m_userAttrPage.reset(); }

INT_PTR CommonPropertySheet::DoModal() {
  if (m_userAttrPage) AddPage(m_userAttrPage.get());
  return CPropertySheet::DoModal();
}
