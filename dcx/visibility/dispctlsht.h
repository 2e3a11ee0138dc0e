// The display control sheet: its files page and layers page edit how the document shown in
// the active window displays, as a whole and per layer and layer group. Every edit goes into
// the view's filter set at once, inside the command's undo step; Apply redraws the views.
// The sheet builds the view filter tree when its window is made and owns it; the files page
// chooses the node the layers page shows, and the path text above the buttons names it.
#pragma once

#include "afx/button.h"
#include "afx/staticctl.h"
#include "com/ref.h"
#include "dcfilespg.h"
#include "dclayerpg.h"
#include "drawcore/view_interfaces.h"
#include "propspt/kalhostsht.h"
#include "vfhiernode.h"

class CDispControlSheet : public CKalHostedSheet {
  DECLARE_DYNAMIC(CDispControlSheet)

 public:
  CDispControlSheet(LPCWSTR caption, UINT startPage, HINSTANCE resources);
  ~CDispControlSheet() override;

  // The page active when the sheet's window went.
  int LastActivePage() const { return m_nLastActive; }
  HINSTANCE Resources() const { return m_hResources; }
  // The node the layers page shows.
  void SetCurrentNode(CVFHierNode* node) { m_pCurrent = node; }
  // The path of node replaces the path text; repainted at once when asked.
  void ShowPath(CVFHierNode* node, bool repaint);

  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  void OnOK();
  void OnApplyNow();
  void OnReset();
  DECLARE_MESSAGE_MAP()

 private:
  static constexpr char kSource[] = "dcx\\visibility\\DISPCTLSHT";
  HRESULT BuildHierarchy();
  // The document of the kept view redrawn in every view; the sheet's Cancel then closes.
  HRESULT ApplyChanges();
  void ArrangeButtons();
  void CreateSheetFont();
  void CreatePathText(const CRect& ok, int applyWidth);

  CVFHierNode m_root;
  CVFHierNode* m_pCurrent = &m_root;
  CStatic m_pathText;
  CString m_strPath;
  CDCFilesPage m_filesPage;
  CDCLayerPage m_layerPage;
  HFONT m_font = nullptr;  // owned
  com::Ref<IVexView> m_pView;
  CButton m_resetButton;
  HINSTANCE m_hResources = nullptr;
  int m_nLastActive = 0;
};
