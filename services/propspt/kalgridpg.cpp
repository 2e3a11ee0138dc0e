/*
 * Decides which grid cells may be edited and answers row changes on read-only rows itself.
 */
#include "propspt/kalgridpg.h"

#include "afx/oledispdriver.h"
#include "propspt/gridrows.h"

void CKalGridPage::OnBeforeEdit(short key, long row, long column, long kind, long*) {
  COleDispatchDriver edit(m_grid.GetEditObject());
  if (!edit.m_lpDispatch) return;
  // The earlier edit is ended first, whether or not the new one is allowed.
  DatatblEndEditing(edit, m_bEditing);
  if (IsReadOnlyRow(row) || IsEditorOnlyColumn(column)) {
    edit.SetProperty(kDatatblEditEditable, VT_BOOL, FALSE);
    DatatblCallEdit(edit, kDatatblEditCancel);
    ShowRow(row);
    return;
  }
  m_bEditing = true;
  if (kind != kDatatblEditKindTyping) return;
  DatatblPlaceEdit(edit, row, column);
  edit.SetProperty(kDatatblEditKey, VT_I4, static_cast<LONG>(key));
  // Starts the edit if row is the first selected one; otherwise just shows the row.
  if (row == DatatblNextSelectedRow(m_grid, -1)) DatatblCallEdit(edit, kDatatblEditStart);
  else ShowRow(row);
}

void CKalGridPage::OnBeforeRowChange(short, long row, long, long, long* result) {
  if (!IsReadOnlyRow(row)) return;
  ShowRow(row);
  if (result) *result = kDatatblContainerTookIt;
}

void CKalGridPage::SelectOnlyRow(LONG row) {
  // Each search starts from the row just cleared, so the walk moves forward through the selection.
  for (LONG selected = DatatblNextSelectedRow(m_grid, -1); selected >= 0; selected = DatatblNextSelectedRow(m_grid, selected))
    DatatblSelectRow(m_grid, selected, FALSE);
  if (row != kDatatblNoRow) DatatblSelectRow(m_grid, row, TRUE);
}
