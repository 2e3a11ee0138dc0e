// The layers page of the display control sheet: the layer groups and then the layers of the
// node chosen on the files page, each with its display, second flag and colour, style and
// weight overrides, written into the node's filter set as they are edited. The active layer
// can not be hidden; in single-layer mode only the active layer shows and no box changes.
// Each node keeps its own columns; the grid shows the ones of the node shown last.
#pragma once

#include "cellsheet/gridwindow.h"
#include "com/ref.h"
#include "dcgridcells.h"
#include "propspt/kalprpg.h"
#include "vfhiernode.h"

class CDCLayerPage : public CKalPropertyPage {
 public:
  CDCLayerPage();
  ~CDCLayerPage() override;

  // The page's tab then shows the layers category's name of the current node.
  void Setup(HINSTANCE resources, CVFHierNode* root, CVFHierNode** current);
  BOOL OnSetActive() override;
  // The reset button: the selected row is displayed as it is, without overrides.
  void ResetSelectedRow();

 protected:
  LRESULT OnUpdateCell(WPARAM row, LPARAM column);
  DECLARE_MESSAGE_MAP()

 private:
  static constexpr char kSource[] = "dcx\\visibility\\DCLAYERPG";

  // The active layer's id, asked of a document's layer manager.
  HRESULT ReadActiveLayer(CVFHierNode* node);
  void BuildColumns(CVFHierNode* node);
  HRESULT FillRows();
  HRESULT FillPass(IVexDisplayFilterSet* set, int category, LONG kind, LONG picture, LONG pass);
  // What the row's boxes show of its entry; a set-back where the entry can not change.
  void ShowBoxes(LONG row, LONG kind, LONG id, BOOL display, BOOL second);
  // The checked box's value into the set, or the box set back; S_FALSE for a set-back.
  HRESULT WriteBox(LONG row, LONG column, LONG columnId, IVexDisplayFilterSet* set, LONG kind, LONG id);
  // After a group's edit: that column of every layer row shows its layer's entry again.
  HRESULT RefreshLayerColumn(LONG columnId, IVexDisplayFilterSet* set);
  bool IsActiveLayer(LONG kind, LONG id) const { return kind == kVexFilterLayer && id == m_nActiveLayer; }

  VexGridWindow m_grid;
  int m_nLayersCategory = -1;
  int m_nGroupsCategory = -1;
  CVFHierNode* m_pRoot = nullptr;
  CVFHierNode** m_ppCurrent = nullptr;
  CVFHierNode* m_pShown = nullptr;
  HINSTANCE m_hResources = nullptr;
  LONG m_nGroupPicture = 0;
  LONG m_nLayerPicture = 1;
  BOOL m_bSingleLayer = FALSE;
  LONG m_nActiveLayer = -1;
  LONG m_nActiveRow = -1;
  CString m_strCaption;  // the tab text
};
