// The layers dialog's list: one entry per layer (the layer's ILayerObject as item data, one
// reference each), its display in the dialog's view read from and written to the view's
// filter set. A mouse stroke over entries gives them all one display value: the opposite of
// the first touched layer's. The active layer is never hidden from here. Each entry is drawn
// by the list itself: the active layer marked "* " in red, displayed layers heavy and black,
// the others light and grey, a selection made from a group white on dark blue.
#pragma once

#include "afx/listbox.h"
#include "com/ref.h"
#include "tierface/tierauto.h"

class LayersDlg;

// The longest layer name the lists show.
inline constexpr int kMaxNameLength = 255;

class LayerListBox : public CListBox {
 public:
  ~LayerListBox() override;

  // The two fonts entries are drawn in: the face and height of the resource library's
  // strings, heavy and light.
  void CreateFonts(HINSTANCE resources);
  void Attach(LayersDlg* dialog, IViewLayerOverrides* overrides, ILayerObject* active);
  void SetActive(ILayerObject* active) { active_ = com::Ref<ILayerObject>(active); }

  // Lists the layers of the collection, leaving out the unprotected ones when hideUnprotected.
  HRESULT Fill(ILayersCollection* layers, bool hideUnprotected);
  // Empties the list and releases its layers.
  void Empty();
  ILayerObject* LayerAt(int index) const;
  int IndexOf(ILayerObject* layer) const;
  bool IsActive(ILayerObject* layer) const;
  void SelectAll(bool selected) { SetSel(-1, selected ? TRUE : FALSE); }

  // The layer's display flag in the view; a layer without an override is displayed.
  bool IsDisplayed(ILayerObject* layer) const;
  HRESULT SetDisplayed(ILayerObject* layer, bool displayed) const;

  // The owner's notifications: entries became selected; an entry was double-clicked.
  void OnSelChange();
  void OnDoubleClick();
  void DrawItem(LPDRAWITEMSTRUCT draw) override;

  bool fromGroup = false;  // the selection was made from the group list

 protected:
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  void EndStroke();

  LayersDlg* dialog_ = nullptr;
  IViewLayerOverrides* overrides_ = nullptr;  // the dialog's
  com::Ref<ILayerObject> active_;
  int strokeDisplay_ = -1;  // the display value of the current stroke; -1: none yet
  HFONT heavyFont_ = nullptr;  // owned
  HFONT lightFont_ = nullptr;  // owned
};
