#include "proptestpage.h"

#include <string>

#include "afx/propertysheet.h"
#include "resfile/utf8.h"
#include "win/host.h"

BEGIN_MESSAGE_MAP(PropTestPage, CKalPropertyPage)
  ON_MESSAGE(PSM_QUERYSIBLINGS, OnQuerySiblings)
END_MESSAGE_MAP()

PropTestPage::PropTestPage(UINT templateId, UINT helpId, BOOL veto) : CKalPropertyPage(templateId), m_bVeto(veto) {
  m_nHelpId = helpId;
}

CKalPropertyPage* PropTestPage::FromRuntimeClass(UINT templateId) {
  auto* page = static_cast<CKalPropertyPage*>(RUNTIME_CLASS(CKalPropertyPage)->CreateObject());
  page->m_nIDTemplate = templateId;
  return page;
}

void PropTestPage::Record(const char* call) const {
  std::string text = std::to_string(m_nTemplateId) + " " + call + (m_bCancelled ? " cancelled" : "");
  win::Event event;
  event.type = "propsptTestPage";
  event.text = resfile::Utf8ToWideLossy(text);
  win::Host::Current().Events().Append(std::move(event));
}

BOOL PropTestPage::OnInitDialog() {
  BOOL result = CKalPropertyPage::OnInitDialog();
  Record("init");
  return result;
}

BOOL PropTestPage::OnSetActive() {
  Record("setactive");
  return CKalPropertyPage::OnSetActive();
}

BOOL PropTestPage::OnKillActive() {
  Record("killactive");
  return CKalPropertyPage::OnKillActive();
}

void PropTestPage::OnOK() {
  Record("ok");
  CKalPropertyPage::OnOK();
}

void PropTestPage::OnCancel() {
  Record("cancel");
  CKalPropertyPage::OnCancel();
}

LRESULT PropTestPage::OnQuerySiblings(WPARAM wParam, LPARAM) {
  Record(("query " + std::to_string(wParam)).c_str());
  return m_bVeto && wParam == 300 ? 1 : 0;
}
