// The layer combo box of a page: the layers of the sheet the active view shows, with the
// element's layer selected by its whole name. A page writes the layer back only when the
// user chose another entry, so pressing OK without touching the combo never moves the
// element, whatever the list holds. Names are passed whole, however long.
//
//   KalLayerCombo m_layers;
//   OnInitDialog:  m_layers.Fill(this, 1239, 1441, kSource); ...; m_layers.Show(layer);
//   CBN_SELCHANGE: m_layers.OnSelChange();
//   OnOK:          if (m_layers.Changed()) element->SetLayer(m_layers.Chosen().c_str());
#pragma once

#include <string>

#include "afx/wnd.h"

class KalLayerCombo {
 public:
  // How a page treats an active view that shows no sheet, and an empty list.
  enum FillRule {
    DropEmpty,                   // no sheet view is a failure; an empty combo and its label go
    KeepEmptyQuietWithoutSheet,  // no sheet view ends the filling silently; an empty combo stays
  };
  // Fills combo comboId of page with the layers of the shown sheet and shows the sheet's name
  // in static nameId (both may be missing from the page). When the combo ends up empty, it
  // and the control before it (its label) are destroyed unless the rule keeps them. A failing
  // step is reported under source and ends the filling; the result is the failure.
  HRESULT Fill(CWnd* page, int comboId, int nameId, const char* source, FillRule rule = DropEmpty);
  // Selects the entry whose whole text is layer (the one equal in case when several differ
  // only in case), none when no entry is; the user's choice starts again from here.
  void Show(const std::wstring& layer);
  // The user chose an entry (CBN_SELCHANGE).
  void OnSelChange();

  bool Exists() const { return m_hCombo != nullptr; }
  // Whether the user chose an entry whose name differs from the one shown.
  bool Changed() const { return m_bChosen && m_strChosen != m_strShown; }
  // The chosen entry's name, or the one shown while the user chose none.
  const std::wstring& Chosen() const { return m_bChosen ? m_strChosen : m_strShown; }

  // The entry whose whole text is text: the one equal in case first, else the first equal
  // ignoring case; -1 when none.
  static int FindExactEntry(HWND combo, const std::wstring& text);

 private:
  HRESULT AddLayers(IUnknown* sheet, const char* source);
  void DropWhenEmpty();

  HWND m_hCombo = nullptr;
  std::wstring m_strShown;
  std::wstring m_strChosen;
  bool m_bChosen = false;
};
