/*
 * Runs the window face of the grid: a child window whose record and cell calls read and write a
 * GridModel. Create makes the window, hangs a GridWindowUser on its user data, takes the columns
 * from the definition, fills the pending rows and then tells the owner. The model is shared with
 * that user object, so it can outlive the window, and DestroyWindow therefore clears its handles.
 * Calls that take a row or cell test it against the model before touching it. Redraws are only
 * counted in the model.
 */
#include "cellsheet/gridwindow.h"

#include <algorithm>

#include "gridwinuser.h"
#include "win/api.h"

using cellsheet::GridModel;

namespace {

constexpr wchar_t kGridWindowClass[] = L"VexGridWindow";

// The scripted user's hands of a grid window are kept in its window (one reference).
cellsheet::GridWindowUser* GridUserOfHandle(HWND window) {
  // Null while the window is being created, since Create stores the pointer only afterwards, and
  // null again once WM_NCDESTROY has cleared it.
  return reinterpret_cast<cellsheet::GridWindowUser*>(::GetWindowLongPtr(window, GWLP_USERDATA));
}

LRESULT CALLBACK GridWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_KEYDOWN) {
    if (cellsheet::GridWindowUser* user = GridUserOfHandle(window)) user->PressKey(static_cast<UINT>(wParam));
    return 0;
  }
  if (message == WM_NCDESTROY) {
    if (cellsheet::GridWindowUser* user = GridUserOfHandle(window)) {
      ::SetWindowLongPtr(window, GWLP_USERDATA, 0);
      // Gives up the window's one reference. The slot is already zero, so a later message cannot
      // reach the released object, while a caller of GridUserOfWindow may still hold its own
      // reference.
      user->Release();
    }
  }
  return ::DefWindowProc(window, message, wParam, lParam);
}

// Registered at each creation: the class table belongs to the session (again is harmless).
void RegisterGridWindowClass() {
  WNDCLASS wc{};
  wc.lpfnWndProc = &GridWindowProc;
  wc.lpszClassName = kGridWindowClass;
  ::RegisterClass(&wc);
}

// User data of another window class is not a GridWindowUser pointer, so the class is checked
// before that value is ever cast for an outside handle.
bool IsGridWindow(HWND window) {
  wchar_t name[32] = {};
  ::GetClassName(window, name, 32);
  return std::wstring(name) == kGridWindowClass;
}

std::vector<VexGridWindow*>& GridWindows() {
  static std::vector<VexGridWindow*> windows;
  return windows;
}

}  // namespace

namespace cellsheet {

// The caller receives its own reference and must release it; null means the handle is not a grid
// window or has no user object.
IVexGridUser* GridUserOfWindow(HWND window) {
  if (!window || !IsGridWindow(window)) return nullptr;
  GridWindowUser* user = GridUserOfHandle(window);
  if (user) user->AddRef();
  return user;
}

}  // namespace cellsheet

VexGridWindow::VexGridWindow() : model_(std::make_shared<GridModel>("window")) {
  // A new model starts with default columns; here the columns come from the definition alone.
  model_->columns.clear();
  GridWindows().push_back(this);
}

VexGridWindow::~VexGridWindow() {
  // Must run while model_ is still there, since it clears the model's window and owner.
  DestroyWindow();
  std::erase(GridWindows(), this);
}

// A null handle must not match, or it would find a grid whose window has been destroyed and whose
// window_ is null.
VexGridWindow* VexGridWindow::FromHandle(HWND window) {
  for (VexGridWindow* grid : GridWindows())
    if (window && grid->window_ == window) return grid;
  return nullptr;
}

BOOL VexGridWindow::Create(tagGridDef* definition, HWND parent, UINT id) {
  // A grid has one live window at a time, but may be created again once that window is gone.
  if (!definition || (window_ && ::IsWindow(window_)) || !parent || !::IsWindow(parent)) return FALSE;
  RegisterGridWindowClass();
  const RECT& r = definition->rect;
  window_ = ::CreateWindowEx(0, kGridWindowClass, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, r.left, r.top,
                             r.right - r.left, r.bottom - r.top, parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)),
                             nullptr, nullptr);
  if (!window_) return FALSE;
  ::SetWindowLongPtr(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(new cellsheet::GridWindowUser(model_)));
  model_->window = window_;
  model_->owner = parent;
  // This empties the rows, so it has to come before the pending cells are added.
  TakeDefinition(definition);
  size_t pending = 0;
  // The longest list sets the row count: lists of 3 and 1 cells make 3 rows, with the second
  // column empty in the last two.
  for (const VexGridColumn* column : definition->columns) pending = std::max(pending, column->PendingCells().size());
  for (size_t row = 0; row < pending; ++row) {
    model_->AddRow(cellsheet::kAppendRow, {});
    for (size_t c = 0; c < definition->columns.size(); ++c) {
      const std::vector<std::wstring>& cells = definition->columns[c]->PendingCells();
      if (row < cells.size()) model_->Cell(static_cast<LONG>(row), static_cast<LONG>(c)).value.SetText(cells[row].c_str());
    }
  }
  // Sent last, so that an owner querying the grid in its handler finds the columns and rows in
  // place.
  model_->Notify(kVexGridPostCreate, 0, 0);
  return TRUE;
}

void VexGridWindow::DestroyWindow() {
  // The window may already have gone along with its parent, so the handle is tested first; the
  // fields are reset either way.
  if (window_ && ::IsWindow(window_)) ::DestroyWindow(window_);
  window_ = nullptr;
  model_->window = nullptr;
  model_->owner = nullptr;
}

// The model keeps bare pointers to the column objects, so they must live as long as the grid uses
// them. Rows go too, because their cells are laid out by the old columns.
void VexGridWindow::TakeDefinition(tagGridDef* definition) {
  definition_ = definition;
  model_->rows.clear();
  model_->currentRow = -1;
  model_->topRow = 0;
  model_->columns.clear();
  for (VexGridColumn* column : definition->columns) {
    cellsheet::GridColumn taken;
    taken.caption = column->Definition().title;
    taken.source = column;
    model_->columns.push_back(std::move(taken));
  }
  // ResetGridDefinition may be called before there is a window to move.
  if (window_) {
    const RECT& r = definition->rect;
    ::MoveWindow(window_, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
  }
  ++model_->redraws;
}

BOOL VexGridWindow::ResetGridDefinition(tagGridDef* definition) {
  if (!definition) return FALSE;
  // Passing the definition already in use keeps the rows; any other one discards them.
  if (definition == definition_) return TRUE;
  // Counted before the columns are replaced, because the message reports how many were removed.
  const LONG old = model_->ColumnCount();
  TakeDefinition(definition);
  model_->Notify(kVexGridDeleteColumns, static_cast<WPARAM>(old), 0);
  return TRUE;
}

LONG VexGridWindow::GetRecordCount() const { return model_->RowCount(); }

BOOL VexGridWindow::InsertEmptyRecord(LONG at, LONG count, BOOL redraw) {
  if (count <= 0) return FALSE;
  // With 4 rows, 10 becomes 4 and -5 becomes 0. Clamping matters because AddRow would put a
  // negative position at the end.
  const LONG first = std::clamp<LONG>(at, 0, model_->RowCount());
  for (LONG i = 0; i < count; ++i) model_->AddRow(first + i, {});
  if (redraw) ++model_->redraws;
  // One message covers the whole batch, with the first row and the count.
  model_->Notify(kVexGridInsertRecords, static_cast<WPARAM>(first), count);
  return TRUE;
}

// A negative parent makes a top-level row, while a parent index past the end adds nothing and
// returns -1.
LONG VexGridWindow::AddTreeRecord(LONG parent, const wchar_t* text, LONG picture) {
  if (parent >= 0 && !model_->HasRow(parent)) return -1;
  LONG tree = 0;
  while (tree < model_->ColumnCount() && model_->KindOf(tree) != VexGridCellKind::Tree) ++tree;
  // Without a tree column the text and picture go into the first column.
  if (tree == model_->ColumnCount()) tree = 0;
  // The new row follows the parent's whole subtree, as its last child: with levels 0, 1, 1, 0 and
  // parent 0 it lands at 3 with level 1. The parent lies above that point, so its index still
  // holds after the insert.
  const LONG at = parent >= 0 ? model_->SubtreeEnd(parent) : model_->RowCount();
  model_->AddRow(at, {});
  model_->Row(at).level = parent >= 0 ? model_->Row(parent).level + 1 : 0;
  if (model_->HasCell(at, tree)) {
    model_->Cell(at, tree).value.SetText(text);
    model_->Cell(at, tree).picture = picture;
  }
  model_->Notify(kVexGridInsertRecords, static_cast<WPARAM>(at), 1);
  return at;
}

// All or nothing: a range that runs past the last row deletes no rows.
BOOL VexGridWindow::DeleteRecords(LONG first, LONG count) {
  if (!model_->EraseRows(first, count)) return FALSE;
  ++model_->redraws;
  return TRUE;
}

BOOL VexGridWindow::UpdateRecord(LONG row) {
  if (!model_->HasRow(row)) return FALSE;
  ++model_->redraws;
  return TRUE;
}

// The vertical range counts only rows whose ancestors are all open: levels 0, 1, 1, 0 with row 0
// closed give 2.
void VexGridWindow::UpdateRecordCounters() {
  LONG visible = 0;
  for (LONG row = 0; row < model_->RowCount(); ++row) visible += model_->Visible(row) ? 1 : 0;
  model_->Notify(kVexGridSetVScrollRange, static_cast<WPARAM>(visible), 0);
  model_->Notify(kVexGridSetHScrollRange, static_cast<WPARAM>(model_->ColumnCount()), 0);
}

BOOL VexGridWindow::SelectRecord(LONG row, BOOL on) {
  if (!model_->HasRow(row)) return FALSE;
  model_->Row(row).selected = on != FALSE;
  // Selecting also moves the current row and leaves other rows selected; deselecting does not
  // touch the current row.
  if (on) model_->currentRow = row;
  return TRUE;
}

void VexGridWindow::SelectOff(BOOL redraw, LONG) {
  model_->SelectOnly(-1);
  if (redraw) ++model_->redraws;
}

BOOL VexGridWindow::IsRecordSelected(LONG row) const { return model_->HasRow(row) && model_->Row(row).selected; }

LONG VexGridWindow::GetNextSelectedRecord(LONG after) const { return model_->NextSelected(after); }

BOOL VexGridWindow::ViewRecord(LONG row, LONG) {
  if (!model_->HasRow(row)) return FALSE;
  // Opens the ancestors so that the row can be seen; the row's own expanded state stays as it is.
  for (LONG parent = model_->Parent(row); parent >= 0; parent = model_->Parent(parent)) model_->Row(parent).expanded = true;
  model_->topRow = row;
  return TRUE;
}

LONG VexGridWindow::GetCurrentRecord() const { return model_->currentRow; }
LONG VexGridWindow::GetCurrentColumn() const { return model_->currentColumn; }
BOOL VexGridWindow::IsRecordVisible(LONG row) const { return model_->Visible(row); }
// Level 0 is a real level, so -1 stands for a row that is not there.
LONG VexGridWindow::GetRecordLevel(LONG row) const { return model_->HasRow(row) ? model_->Row(row).level : -1; }
LONG VexGridWindow::GetParentRecord(LONG row) const { return model_->Parent(row); }

BOOL VexGridWindow::IsExpanded(LONG row) const { return model_->HasRow(row) && model_->Row(row).expanded; }

BOOL VexGridWindow::ExpandRecord(LONG row, BOOL expanded) {
  if (!model_->HasRow(row)) return FALSE;
  model_->Row(row).expanded = expanded != FALSE;
  ++model_->redraws;
  return TRUE;
}

BOOL VexGridWindow::ToggleTreeItem(LONG row) { return ExpandRecord(row, !IsExpanded(row)); }

BOOL VexGridWindow::GetCellString(LONG row, LONG column, std::wstring* text) const {
  if (!text || !model_->HasCell(row, column)) return FALSE;
  *text = model_->CellText(row, column);
  return TRUE;
}

// The value becomes a text whatever the column's kind. Check and choice cells need SetCheck or
// SetCellEntry, since their readers look for a boolean or an index.
BOOL VexGridWindow::SetCellString(LONG row, LONG column, const wchar_t* text) {
  if (!model_->HasCell(row, column)) return FALSE;
  model_->Cell(row, column).value.SetText(text);
  return TRUE;
}

BOOL VexGridWindow::GetCheck(LONG row, LONG column) const {
  if (!model_->HasCell(row, column)) return FALSE;
  const VARIANT& value = model_->Cell(row, column).value.get();
  return value.vt == VT_BOOL && value.boolVal != VARIANT_FALSE;
}

BOOL VexGridWindow::SetCheck(LONG row, LONG column, BOOL checked) {
  if (!model_->HasCell(row, column)) return FALSE;
  model_->Cell(row, column).value.SetBool(checked != FALSE);
  return TRUE;
}

BOOL VexGridWindow::SetCellReadOnly(LONG row, LONG column, BOOL readOnly) {
  if (!model_->HasCell(row, column)) return FALSE;
  // Only records the flag; the setters here do not consult it, so program code can still change
  // the cell.
  model_->Cell(row, column).readOnly = readOnly != FALSE;
  return TRUE;
}

BOOL VexGridWindow::IsCellReadOnly(LONG row, LONG column) const {
  return model_->HasCell(row, column) &&
         (model_->Cell(row, column).readOnly || model_->columns[static_cast<size_t>(column)].ReadOnly());
}

LONG VexGridWindow::GetCellPicture(LONG row, LONG column) const {
  return model_->HasCell(row, column) ? model_->Cell(row, column).picture : -1;
}

BOOL VexGridWindow::SetCellPicture(LONG row, LONG column, LONG picture) {
  if (!model_->HasCell(row, column)) return FALSE;
  model_->Cell(row, column).picture = picture;
  return TRUE;
}

LONG VexGridWindow::GetCellEntry(LONG row, LONG column) const {
  if (!model_->HasCell(row, column)) return cellsheet::kGridEmptyEntry;
  const VARIANT& value = model_->Cell(row, column).value.get();
  return value.vt == VT_I4 ? value.lVal : cellsheet::kGridEmptyEntry;
}

BOOL VexGridWindow::SetCellEntry(LONG row, LONG column, LONG entry) {
  if (!model_->HasCell(row, column)) return FALSE;
  const VexGridColumn* source = model_->columns[static_cast<size_t>(column)].source;
  const LONG entries = source ? static_cast<LONG>(source->Entries().size()) : 0;
  // With 3 entries, 0 to 2 and the empty entry pass. A column without a column object has no
  // entries and takes only the empty one.
  if (entry != cellsheet::kGridEmptyEntry && (entry < 0 || entry >= entries)) return FALSE;
  if (entry == cellsheet::kGridEmptyEntry) {
    model_->Cell(row, column).value.Clear();
  } else {
    model_->Cell(row, column).value.SetLong(entry);
  }
  return TRUE;
}

HRESULT VexGridWindow::GetColorSelection(LONG row, LONG column, COLORREF* colour) const {
  if (!colour) return E_POINTER;
  if (!model_->HasCell(row, column) || model_->KindOf(column) != VexGridCellKind::Colour) return E_INVALIDARG;
  const LONG entry = GetCellEntry(row, column);
  // No colour chosen is not an error: the result is S_FALSE and the caller's variable is left
  // untouched.
  if (entry == cellsheet::kGridEmptyEntry) return S_FALSE;
  *colour = static_cast<COLORREF>(model_->columns[static_cast<size_t>(column)].source->Entries()[static_cast<size_t>(entry)].value);
  return S_OK;
}

// A null colour empties the cell. A colour the column lacks is added to its entries, so it becomes
// a choice for the entire column.
HRESULT VexGridWindow::SetColorSelection(LONG row, LONG column, const COLORREF* colour) {
  if (!model_->HasCell(row, column) || model_->KindOf(column) != VexGridCellKind::Colour) return E_INVALIDARG;
  if (!colour) return SetCellEntry(row, column, cellsheet::kGridEmptyEntry) ? S_OK : E_FAIL;
  VexGridColumn* source = model_->columns[static_cast<size_t>(column)].source;
  std::vector<VexGridEntry> entries = source->Entries();
  auto found = std::find_if(entries.begin(), entries.end(),
                            [&](const VexGridEntry& e) { return static_cast<COLORREF>(e.value) == *colour; });
  // Taken before push_back, which may invalidate found. With no match it equals the old size,
  // which is the new entry's index: 3 for a column that had 3.
  LONG index = static_cast<LONG>(found - entries.begin());
  if (found == entries.end()) {
    wchar_t text[16];
    // The entry is named by its parts, such as "255,128,0"; the longest name has 11 characters and
    // fits.
    std::swprintf(text, 16, L"%u,%u,%u", GetRValue(*colour), GetGValue(*colour), GetBValue(*colour));
    entries.push_back({text, static_cast<double>(*colour)});
    // Must precede SetCellEntry, which checks the index against the column's entries.
    source->SetEntries(std::move(entries));
  }
  return SetCellEntry(row, column, index) ? S_OK : E_FAIL;
}

// The pointer is stored as given and not freed when the row goes, so the caller remains its owner.
BOOL VexGridWindow::SetRecordData(LONG row, void* data) {
  if (!model_->HasRow(row)) return FALSE;
  model_->Row(row).data = data;
  return TRUE;
}

void* VexGridWindow::GetRecordData(LONG row) const { return model_->HasRow(row) ? model_->Row(row).data : nullptr; }

BOOL VexGridWindow::SetRecordAttribute(LONG row, DWORD attribute) {
  if (!model_->HasRow(row)) return FALSE;
  model_->Row(row).attribute = attribute;
  return TRUE;
}

// 0 is also the value of a row whose attribute was never set, so it does not prove that the row is
// missing.
DWORD VexGridWindow::GetRecordAttribute(LONG row) const { return model_->HasRow(row) ? model_->Row(row).attribute : 0; }

// While off, Notify returns 0 without sending, and messages skipped in that time are not sent
// later.
void VexGridWindow::SendNotifications(BOOL on) { model_->notify = on != FALSE; }

LONG VexGridWindow::RedrawCount() const { return model_->redraws; }
