#include "dclayerpg.h"

#include "visibilityids.h"

CDCLayerPage::CDCLayerPage() : CKalPropertyPage(IDD_DC_LAYERS) {}

CDCLayerPage::~CDCLayerPage() = default;

void CDCLayerPage::Setup(HINSTANCE resources, CVFHierNode* root, CVFHierNode** current) {
  m_hResources = resources;
  m_pRoot = root;
  m_ppCurrent = current;
  m_pShown = *current;
  if (m_pShown) {
    m_pShown->FindCategory(CATID_VexFilterLayers, &m_nLayersCategory);
    m_pShown->FindCategory(CATID_VexFilterLayerGroups, &m_nGroupsCategory);
  }
}

BOOL CDCLayerPage::OnSetActive() {
  CKalPropertyPage::OnSetActive();
  return TRUE;
}

void CDCLayerPage::ResetSelectedRow() {}
