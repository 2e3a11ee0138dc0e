// A page of the symbol property sheet built around a grid: the grid control bound to its
// dialog item, and the move keys that take the edit from cell to cell (pressed in the grid
// only, or anywhere on the page).
#pragma once

#include "afx/dataexchange.h"
#include "propspt/gridrows.h"
#include "propspt/kalgridpg.h"
#include "symbpage.h"

class EditSymbolProperties_GridPage : public CKalGridPage {
 public:
  EditSymbolProperties_GridPage(UINT templateId, int gridId, LONG columns, bool keysOfGridOnly)
      : CKalGridPage(templateId), m_gridId(gridId), m_columns(columns), m_bKeysOfGridOnly(keysOfGridOnly) {}

  void DoDataExchange(CDataExchange* dx) override {
    CKalGridPage::DoDataExchange(dx);
    DDX_Control(dx, m_gridId, m_grid);
  }

  BOOL PreTranslateMessage(MSG* msg) override {
    const UINT key = static_cast<UINT>(msg->wParam);
    const bool fromGrid = !m_bKeysOfGridOnly || msg->hwnd == m_grid.m_hWnd;
    if (msg->message != WM_KEYDOWN || !DatatblIsMoveKey(key) || !m_grid.m_hWnd || !fromGrid)
      return CKalGridPage::PreTranslateMessage(msg);
    OnCellMoved(DatatblMoveEditCell(m_grid, key, m_columns, m_bEditing));
    return TRUE;
  }

 protected:
  EditSymbolProperties_Sheet* Sheet() const { return SymbolSheetOf(*this); }
  // A move key took the edit to the row (kDatatblNoRow: it stayed).
  virtual void OnCellMoved(LONG) {}

 private:
  int m_gridId;
  LONG m_columns;
  bool m_bKeysOfGridOnly;
};
