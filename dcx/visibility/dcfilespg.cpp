#include "dcfilespg.h"

#include "dispctlsht.h"
#include "visibilityids.h"

CDCFilesPage::CDCFilesPage() : CKalPropertyPage(IDD_DC_FILES) {}

CDCFilesPage::~CDCFilesPage() = default;

void CDCFilesPage::Setup(CDispControlSheet* sheet, CVFHierNode* root, CVFHierNode** current, BSTR text,
                         IUnknown* element) {
  m_pSheet = sheet;
  m_pRoot = root;
  m_ppCurrent = current;
  *m_text.put() = text;
}

BOOL CDCFilesPage::OnSetActive() {
  CKalPropertyPage::OnSetActive();
  return TRUE;
}

void CDCFilesPage::ResetSelectedRow() {}
