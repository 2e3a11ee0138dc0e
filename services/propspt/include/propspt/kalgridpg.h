// The base of a property page built around a grid of rows with an editor beside it, the
// editor showing the grid's selected row. It holds the grid control and whether a cell is
// being edited in place, and answers two of the grid's events (its page binds them in its
// event sink map, by its grid's control id):
//   - before an edit: a read-only row, or a column the page edits only in its editor, is not
//     edited in place and the row is shown instead; a key typed into a cell of the selected
//     row starts editing that cell, into another row shows that row;
//   - before the selected row changes: a read-only row is shown by the page, not the grid.
#pragma once

#include "propspt/datatbl5.h"
#include "propspt/kalprpg.h"

class CKalGridPage : public CKalPropertyPage {
 public:
  explicit CKalGridPage(UINT templateId) : CKalPropertyPage(templateId) {}

 protected:
  virtual bool IsReadOnlyRow(LONG) const { return false; }
  // Whether the column is edited only in the editor beside the grid.
  virtual bool IsEditorOnlyColumn(LONG) const { return false; }
  // Selects the row alone and shows it in the editor.
  virtual void ShowRow(LONG row) { SelectOnlyRow(row); }

  void OnBeforeEdit(short key, long row, long column, long kind, long* result);
  void OnBeforeRowChange(short key, long row, long column, long kind, long* result);
  // The row selected in the grid, every other row not (none with kDatatblNoRow).
  void SelectOnlyRow(LONG row);

  CDatatbl5 m_grid;
  bool m_bEditing = false;
};
