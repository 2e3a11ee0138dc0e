// The layers dialog: which layers of the active sheet the given view displays, switched one
// by one with the mouse, by layer group or all at once, and the active layer chosen by a
// double click. Display states live in the view's filter set; the caller's undo step holds
// what the dialog changed.
#pragma once

#include <vector>

#include "afx/button.h"
#include "afx/dialog.h"
#include "afx/rect.h"
#include "com/ref.h"
#include "drawcore/document_interfaces.h"
#include "drawcore/layer_interfaces.h"
#include "drawcore/view_interfaces.h"
#include "laylistbox.h"
#include "tierface/tierauto.h"
#include "tiersheet.h"

class LayersDlg : public CDialog {
 public:
  LayersDlg(HINSTANCE resources, CWnd* parent);
  ~LayersDlg() override;

  // Reaches the sheet, its layers and groups and the active layer from the document; the
  // failure is reported and the dialog is then not shown.
  HRESULT SetUp(IUnknown* document, IUnknown* view);

  bool OwnFlagOn() const;
  void SetActiveLayer(ILayerObject* layer) { sheet_.active = com::Ref<ILayerObject>(layer); }
  void EnableChosenButtons(bool enable);
  void DeselectLists();
  // Recomputes with the update hold dropped to zero, then raised back to where it was.
  void RecomputeReleased();

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  BOOL PreTranslateMessage(MSG* msg) override;
  void OnLayerSelChange() { list_.OnSelChange(); }
  void OnLayerDoubleClick() { list_.OnDoubleClick(); }
  void OnOwnFlag();
  void OnHideUnprotected();
  void OnRedrawViews() { RedrawViews(); }
  void OnExtend();
  void OnCollapse();
  void OnGroupSelChange();
  void OnDisplayChosen() { ShowChosen(true); }
  void OnHideChosen() { ShowChosen(false); }
  void OnHelp();
  DECLARE_MESSAGE_MAP()

 private:
  HRESULT FindOverrides();
  void RedrawViews();
  void BuildGroupControls();
  HRESULT FillGroups();
  // The layers a group-list entry stands for: every listed layer (entry 0) or the group's
  // members that are listed.
  std::vector<int> ChosenRows();
  void ShowChosen(bool displayed);
  void ReleaseAll();

  TierSheet sheet_;
  com::Ref<IUnknown> view_;
  com::Ref<IViewLayerOverrides> overrides_;
  HINSTANCE resources_ = nullptr;
  bool hideUnprotected_ = false;
  bool extended_ = false;
  CRect collapsedRect_;
  LayerListBox list_;
  CListBox groupList_;
  CButton groupBox_;
};
