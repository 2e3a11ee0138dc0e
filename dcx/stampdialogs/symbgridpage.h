// A page of the symbol property sheet built around a grid: the grid control bound to its
// dialog item, and whether a cell is being edited in it.
#pragma once

#include "afx/dataexchange.h"
#include "propspt/datatbl5.h"
#include "symbpage.h"

class EditSymbolProperties_GridPage : public EditSymbolProperties_Page {
 public:
  EditSymbolProperties_GridPage(UINT templateId, int gridId)
      : EditSymbolProperties_Page(templateId), m_gridId(gridId) {}

  void DoDataExchange(CDataExchange* dx) override {
    EditSymbolProperties_Page::DoDataExchange(dx);
    DDX_Control(dx, m_gridId, m_grid);
  }

 protected:
  CDatatbl5 m_grid;
  bool m_bEditing = false;

 private:
  int m_gridId;
};
