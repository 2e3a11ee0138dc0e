// The grid's events in the variable table: which cell may be edited, the record selection
// kept with the Shift and Ctrl keys, the cell navigation with the arrows, Tab and Return,
// the removal of empty rows when they are left, and the refusal of deletions.
#include "basekit/errors.h"
#include "drawcore/eng.h"
#include "drawcore/element_interfaces.h"
#include "drawcore/view_side_interfaces.h"
#include "formulacore/formulacore.h"
#include "propspt/gridrows.h"
#include "resfile/utf8.h"
#include "vtbldlg.h"
#include "vtblmod.h"

namespace {

constexpr long kEditKindClick = 1;
constexpr DISPID kEditorMode = 16;
constexpr DISPID kEditorEditable = 24;
constexpr DISPID kEditorBegin = 502;

bool g_rangeGuard = false;

std::wstring Trimmed(const GUserText& text) { return VtblTrim(text.c_str()); }

}  // namespace

BEGIN_EVENTSINK_MAP(CVarTableDlg, CDialog)
  ON_EVENT(CVarTableDlg, IDC_VT_GRID, 6, OnGridRowLeft, VTS_I4 VTS_I4)
  ON_EVENT(CVarTableDlg, IDC_VT_GRID, 29, OnGridSelectionAdded, VTS_I4)
  ON_EVENT(CVarTableDlg, IDC_VT_GRID, 50, OnGridCellEntry, VTS_I2 VTS_I4 VTS_I4 VTS_I4 VTS_PI4)
  ON_EVENT(CVarTableDlg, IDC_VT_GRID, 32, OnGridSelectionRemoved, VTS_I4)
  ON_EVENT(CVarTableDlg, IDC_VT_GRID, 20, OnGridRecordDeletion, VTS_I4 VTS_PI4)
  ON_EVENT(CVarTableDlg, IDC_VT_GRID, -602, OnGridKeyDown, VTS_PI2 VTS_I2)
  ON_EVENT(CVarTableDlg, IDC_VT_GRID, -605, OnGridMouseDown, VTS_I2 VTS_I2 VTS_I4 VTS_I4)
  ON_EVENT(CVarTableDlg, IDC_VT_GRID, 47, OnGridTyping, VTS_PI2 VTS_I2)
  ON_EVENT(CVarTableDlg, IDC_VT_GRID, -606, OnGridMouseMove, VTS_I2 VTS_I2 VTS_I4 VTS_I4)
  ON_EVENT(CVarTableDlg, IDC_VT_GRID, -607, OnGridMouseUp, VTS_I2 VTS_I2 VTS_I4 VTS_I4)
  ON_EVENT(CVarTableDlg, IDC_VT_GRID, -601, OnGridDoubleClick, VTS_NONE)
END_EVENTSINK_MAP()

// A read-only cell: the type column always; the value and formula cells of a variable whose
// value may not be edited (flag bit 3 clear), the formula cell again when it holds text, and
// the value cell of a row whose formula cell holds text.
int CVarTableDlg::ReadOnlyCell(LONG row, int column) {
  if (column == kTypeColumn) return 1;
  if (column == kNameColumn) return 0;
  com::Ref<IUnknown> object;
  const bool hasObject = row < m_rowIds.GetSize() && Resolve(m_rowIds[row], object.put()) == S_OK;
  const bool formula = !Trimmed(DatatblCellText(m_grid, row, kFormulaColumn)).empty();
  if (hasObject) {
    com::Ref<IVexVariable> variable;
    short flags = 0;
    if (SUCCEEDED(object->QueryInterface(IID_IVexVariable, variable.put_void()))) variable->GetFlags(&flags);
    if (!(flags & 8)) return column == kFormulaColumn && formula ? 0 : 1;
  }
  if (column == kValueColumn && formula) {
    if (row == 0 && !hasObject) {
      DatatblSetCellText(m_grid, row, kFormulaColumn, L"");
      return 0;
    }
    return 1;
  }
  return 0;
}

void CVarTableDlg::DeselectAll() {
  if (m_extensionMode != 0) return;
  for (LONG row = DatatblNextSelectedRow(m_grid, -1); row >= 0; row = DatatblNextSelectedRow(m_grid, -1)) {
    m_anchorRow = row;
    DatatblSelectRow(m_grid, row, FALSE);
  }
}

// The cell entry: the grid asks before a cell is entered (by a click, kind 4, or by typing,
// kind 3).
void CVarTableDlg::OnGridCellEntry(short shift, long record, long column, long kind, long* result) {
  if (kind == 0) return;
  if (record >= 0) {
    if (kind == 3) {
      m_extensionMode = 0;
      DeselectAll();
    } else if (kind == 4) {
      m_anchorRow = record;
    }
  }
  COleDispatchDriver editor(m_grid.GetEditObject());
  if (!editor.m_lpDispatch) return;
  LONG editColumn = -1, editRow = -1;
  editor.GetProperty(kEditorColumn, VT_I4, &editColumn);
  editor.GetProperty(kEditorRow, VT_I4, &editRow);
  if (m_editorOpen && editColumn == column && editRow == record) return;
  DatatblCallEdit(editor, kEditorClose);
  if (shift || record >= 0) {
    m_gridReaction = true;
    if (kind == 3 && record >= 0) {
      EnsureRowEntry(static_cast<int>(record));
      editor.SetProperty(kEditorColumn, VT_I4, static_cast<LONG>(column));
      editor.SetProperty(kEditorRow, VT_I4, static_cast<LONG>(record));
      editor.SetProperty(kEditorMode, VT_I4, static_cast<LONG>(shift));
      m_readOnlyCell = ReadOnlyCell(record, static_cast<int>(column));
      if (m_readOnlyCell) editor.SetProperty(kEditorEditable, VT_BOOL, FALSE);
      else DatatblCallEdit(editor, kEditorBegin);
      m_editorOpen = true;
      m_extensionMode = 0;
      DeselectAll();
      if (!m_readOnlyCell) {
        OnRowEntered(record, static_cast<int>(column));
      } else if (column != kTypeColumn) {
        OnReadOnlyCellEntered(record, static_cast<int>(column));
        m_editorOpen = false;
      } else {
        m_currentRow = record;
        m_currentColumn = column;
      }
      if (result && m_readOnlyCell) *result = -1;
    } else if (kind == kEditKindClick && record >= 0) {
      // A click on a row enters it: an open function wizard takes the row's name, and the
      // row that is left is committed.
      OnRowEntered(record, static_cast<int>(column));
    }
    if (m_extensionMode == 2 && kind == 4) {
      bool selected = false;
      for (LONG row = DatatblNextSelectedRow(m_grid, -1); row >= 0; row = DatatblNextSelectedRow(m_grid, row))
        selected = selected || row == record;
      DatatblSelectRow(m_grid, record, selected ? FALSE : TRUE);
    }
  }
  if (shift == 0 && record < 0) {
    m_gridReaction = true;
    m_extensionMode = 1;
    m_editorOpen = true;
    const LONG records = DatatblRowCount(m_grid);
    for (LONG row = 0; row + 1 < records; ++row) DatatblSelectRow(m_grid, row, TRUE);
    m_editorOpen = false;
  }
}

// The row left: an empty row before the last is removed.
void CVarTableDlg::OnGridRowLeft(long record, long column) {
  // Every finished edit is handled, flagged by a key or not: a cell takes a text (a pasted or
  // chosen one among them) without a key for each character.
  if (record >= 0 && record < m_rowFlags.GetSize()) {
    m_rowFlags[record] &= ~kRowPendingEdits;
    OnCellEdited(static_cast<int>(record), static_cast<int>(column));
  }
  if (!m_pendingMove) {
    if (!m_editorOpen) NavigateCell(VK_RIGHT);
    m_editorOpen = true;
    m_pendingMove = true;
  }
  const LONG records = DatatblRowCount(m_grid);
  if (records > 1 && Trimmed(DatatblCellText(m_grid, records - 2, kNameColumn)).empty() &&
      (records - 2 >= m_rowIds.GetSize() || m_rowIds[records - 2] == 0)) {
    m_deletingRows = 1;
    DatatblDeleteRow(m_grid, records - 2);
    m_deletingRows = 0;
  }
  m_readOnlyCell = 0;
  m_editorOpen = false;
}

void CVarTableDlg::SelectRange() {
  const LONG first = DatatblNextSelectedRow(m_grid, -1);
  LONG last = first;
  for (LONG row = first; row >= 0; row = DatatblNextSelectedRow(m_grid, row)) last = row;
  g_rangeGuard = true;
  for (LONG row = first + 1; row < last; ++row) DatatblSelectRow(m_grid, row, TRUE);
  g_rangeGuard = false;
}

void CVarTableDlg::OnGridSelectionAdded(long record) {
  int selected = 0;
  for (LONG row = DatatblNextSelectedRow(m_grid, -1); row >= 0; row = DatatblNextSelectedRow(m_grid, row)) ++selected;
  if (m_gridReaction && record >= 0 && record < m_rowIds.GetSize()) {
    OnRowClicked(static_cast<int>(record), 1);
    MirrorToSelectSet(record, &IVexSelectSet::Add);
  }
  if (selected > 1 && m_extensionMode == 1 && m_gridReaction && !g_rangeGuard) {
    SelectRange();
    m_extensionMode = 0;
  } else if (!g_rangeGuard) {
    m_extensionMode = 0;
  }
}

void CVarTableDlg::OnGridSelectionRemoved(long record) {
  if (!m_gridReaction || record < 0 || record >= m_rowIds.GetSize()) return;
  MirrorToSelectSet(record, &IVexSelectSet::Remove);
}

void CVarTableDlg::MirrorToSelectSet(long record, HRESULT (IVexSelectSet::*change)(IUnknown*)) {
  com::Ref<IUnknown> object;
  if (Resolve(m_rowIds[record], object.put()) != S_OK || !VtblIsGraphicObject(object.get()) || !m_listener) return;
  com::Ref<IVexSelectSetHost> host;
  com::Ref<IVexSelectSet> set;
  if (SUCCEEDED(m_listener->QueryInterface(IID_IVexSelectSetHost, host.put_void())) &&
      SUCCEEDED(host->GetSelectSet(IID_IVexSelectSet, set.put_void()))) {
    m_gridReaction = false;
    (set.get()->*change)(object.get());
    m_gridReaction = true;
  }
}

// A deletion the user asks for: only selected rows whose dimension, or whose deletable
// variable (flag bit 1), may go; the table's own removals pass.
void CVarTableDlg::OnGridRecordDeletion(long record, long* cancel) {
  if (m_deletingRows) {
    DeleteRowObject(record, 1);
    return;
  }
  bool selected = false;
  for (LONG row = DatatblNextSelectedRow(m_grid, -1); row >= 0; row = DatatblNextSelectedRow(m_grid, row))
    selected = selected || row == record;
  if (!selected) {
    if (cancel) *cancel = -1;
    return;
  }
  com::Ref<IUnknown> object;
  const bool resolves = record < m_rowIds.GetSize() && Resolve(m_rowIds[record], object.put()) == S_OK;
  short flags = 0;
  if (resolves && !VtblIsGraphicObject(object.get())) {
    com::Ref<IVexVariable> variable;
    if (SUCCEEDED(object->QueryInterface(IID_IVexVariable, variable.put_void()))) variable->GetFlags(&flags);
    if (!(flags & 2)) {
      if (cancel) *cancel = -1;
      return;
    }
  }
  if (DeleteRowObject(record, 1) != S_OK && cancel) *cancel = -1;
}

// Cell navigation with the arrow keys (Tab and Return move right): the editor moves, the
// selection stays.
void CVarTableDlg::NavigateCell(UINT key) {
  COleDispatchDriver editor(m_grid.GetEditObject());
  if (!editor.m_lpDispatch) return;
  LONG row = 0, column = 0;
  editor.GetProperty(kEditorRow, VT_I4, &row);
  editor.GetProperty(kEditorColumn, VT_I4, &column);
  if (row < 0) row = 0;
  if (column < 0) column = 0;
  if (!DatatblStepCell(key, DatatblRowCount(m_grid), kColumnCount, row, column)) return;
  editor.SetProperty(kEditorColumn, VT_I4, column);
  editor.SetProperty(kEditorRow, VT_I4, row);
  m_currentRow = row;
  m_currentColumn = column;
}

void CVarTableDlg::OnGridKeyDown(short* key, short shift) {
  if (!key) return;
  COleDispatchDriver editor(m_grid.GetEditObject());
  LONG column = 0;
  if (editor.m_lpDispatch) editor.GetProperty(kEditorColumn, VT_I4, &column);
  const bool navigation = *key == VK_TAB || *key == VK_RETURN || *key == VK_SHIFT || *key == VK_CONTROL ||
                          *key == VK_LEFT || *key == VK_RIGHT || *key == VK_UP || *key == VK_DOWN || *key == VK_DELETE;
  if (column == 0 && !navigation) return;
  if (shift & 2) m_extensionMode = 2;
  if (!m_editorOpen && (*key == VK_LEFT || *key == VK_RIGHT || *key == VK_UP || *key == VK_DOWN)) {
    NavigateCell(static_cast<UINT>(*key));
  } else if (!m_editorOpen && !navigation) {
    *key = 0;
    long result = 0;
    LONG row = 0;
    if (editor.m_lpDispatch) editor.GetProperty(kEditorRow, VT_I4, &row);
    OnGridCellEntry(0, row, column, 3, &result);
  }
}

void CVarTableDlg::OnGridMouseDown(short button, short shift, long x, long y) {
  if (button != 1) return;
  m_pointer = POINT{static_cast<LONG>(x), static_cast<LONG>(y)};
  m_extensionMode = (shift & 1) ? 1 : (shift & 2) ? 2 : 0;
}

// A double click on the current row follows the link its formula names.
void CVarTableDlg::OnGridDoubleClick() { OnFollowLink(); }

// The pointer over the grid: the grid's events give the row as y.
void CVarTableDlg::OnGridMouseMove(short, short, long x, long y) {
  m_pointer = POINT{static_cast<LONG>(x), static_cast<LONG>(y)};
  if (y >= 0 && y < DatatblRowCount(m_grid)) OnHoverRowChanged(static_cast<int>(y));
}

void CVarTableDlg::OnGridTyping(short*, short) {
  COleDispatchDriver editor(m_grid.GetEditObject());
  if (!editor.m_lpDispatch) return;
  LONG row = -1, column = -1;
  editor.GetProperty(kEditorRow, VT_I4, &row);
  editor.GetProperty(kEditorColumn, VT_I4, &column);
  if (row < 0 || row >= m_rowFlags.GetSize()) return;
  if (column == kNameColumn && m_rowIds[row]) m_rowFlags[row] |= kRowNameEdited;
  else if (column == kValueColumn) m_rowFlags[row] |= kRowToRefresh;
  else if (column == kFormulaColumn) m_rowFlags[row] |= kRowFormulaKey;
}
