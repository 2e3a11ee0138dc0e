// The layers page of the display control sheet: the layer groups and the layers of the node
// chosen on the files page, each with its display, second flag and colour, style and weight
// overrides, written into the node's filter set as they are edited. The active layer can not
// be hidden; in single-layer mode only the active layer shows and no box can be changed.
#pragma once

#include "propspt/kalprpg.h"
#include "vfhiernode.h"

class CDCLayerPage : public CKalPropertyPage {
 public:
  CDCLayerPage();
  ~CDCLayerPage() override;

  void Setup(HINSTANCE resources, CVFHierNode* root, CVFHierNode** current);
  BOOL OnSetActive() override;
  // The reset button: the selected row shows as it is, without overrides.
  void ResetSelectedRow();

 private:
  int m_nLayersCategory = -1;
  int m_nGroupsCategory = -1;
  CVFHierNode* m_pRoot = nullptr;
  CVFHierNode** m_ppCurrent = nullptr;
  CVFHierNode* m_pShown = nullptr;
  HINSTANCE m_hResources = nullptr;
};
