/*
 * Keeps a grid's rows and typed cells and works out what follows from them: selection walks, tree
 * relations, shown text and the calls out to a sink or owner window. A model enters a shared list
 * when built and leaves it when destroyed, and LiveGridModels hands out that list itself, so no
 * model may come or go while a caller walks it. The tree is nothing but row order plus each row's
 * level, so a subtree's rows must stay together.
 */
#include "gridmodel.h"

#include <algorithm>
#include <cwctype>
#include <iterator>

#include "cellsheet/gridcontrol.h"
#include "cellsheet/gridmsgs.h"
#include "com/olefont.h"

namespace cellsheet {

namespace {

std::vector<const GridModel*>& GridModelList() {
  static std::vector<const GridModel*> models;
  return models;
}

// Asked each time: the numbers belong to the session that registered the names.
UINT GridMessageId(VexGridMessageIndex message) { return ::RegisterWindowMessage(kVexGridMessageNames[message]); }

}  // namespace

const std::vector<const GridModel*>& LiveGridModels() { return GridModelList(); }

CellValue& CellValue::operator=(const CellValue& other) {
  if (this != &other) VariantCopy(&value_, &other.value_);
  return *this;
}

// VariantCopyInd follows a by-reference VARIANT, so the cell owns its value and never points into
// the caller's memory. The copy is made before the old value is cleared, so a failure leaves the
// cell as it was.
HRESULT CellValue::Assign(const VARIANT& value) {
  VARIANT copy;
  VariantInit(&copy);
  HRESULT hr = VariantCopyInd(&copy, &value);
  if (FAILED(hr)) return hr;
  VariantClear(&value_);
  // A plain struct copy hands over ownership of any string or object; clearing copy as well would
  // release it twice.
  value_ = copy;
  return S_OK;
}

void CellValue::SetText(const wchar_t* text) {
  VariantClear(&value_);
  value_.vt = VT_BSTR;
  value_.bstrVal = SysAllocString(text ? text : L"");
}

void CellValue::SetLong(LONG value) {
  VariantClear(&value_);
  value_.vt = VT_I4;
  value_.lVal = value;
}

void CellValue::SetBool(bool value) {
  VariantClear(&value_);
  value_.vt = VT_BOOL;
  value_.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
}

GridModel::GridModel(const char* face) : face(face), columns(kGridDefaultColumns) {
  OleCreateFontIndirect(nullptr, IID_IFontDisp, font.put_void());
  GridModelList().push_back(this);
}

GridModel::~GridModel() { std::erase(GridModelList(), this); }

void GridModel::SetColumnCount(LONG count) {
  columns.resize(static_cast<size_t>(count));
  for (GridRow& row : rows) row.cells.resize(columns.size());
}

// Any position outside the rows means the end, negative ones included. Surplus cells are dropped
// and lacking ones stay empty, so a row has as many cells as there are columns.
LONG GridModel::AddRow(LONG position, std::vector<CellValue> cells) {
  LONG count = RowCount();
  if (position == kAppendRow || position > count || position < 0) position = count;
  GridRow row;
  row.cells.resize(columns.size());
  for (size_t i = 0; i < cells.size() && i < row.cells.size(); ++i) row.cells[i].value = cells[i];
  rows.insert(rows.begin() + position, std::move(row));
  // Keeps the current row on the same record: with 2 current, an insert at 2 makes it 3, while an
  // insert at 3 leaves it. No current row (-1) stays -1.
  if (currentRow >= position) ++currentRow;
  return position;
}

bool GridModel::EraseRows(LONG first, LONG count) {
  if (count <= 0 || !HasRow(first) || !HasRow(first + count - 1)) return false;
  rows.erase(rows.begin() + first, rows.begin() + first + count);
  // With 2 rows erased from row 2, a current row 5 becomes 3, and a current row 3 is gone, so it
  // becomes -1.
  if (currentRow >= first + count) {
    currentRow -= count;
  } else if (currentRow >= first) {
    currentRow = -1;
  }
  return true;
}

void GridModel::SelectOnly(LONG row) {
  for (LONG i = NextSelected(-1); i >= 0; i = NextSelected(i)) Row(i).selected = false;
  if (HasRow(row)) Row(row).selected = true;
}

LONG GridModel::NextSelected(LONG after) const {
  for (LONG i = std::max<LONG>(after + 1, 0); i < RowCount(); ++i) {
    if (Row(i).selected) return i;
  }
  return -1;
}

// The parent is the nearest earlier row with a lower level. For levels 0, 1, 2, 1 the parent of
// row 3 is row 0, as rows 1 and 2 are not lower.
LONG GridModel::Parent(LONG row) const {
  if (!HasRow(row)) return -1;
  const LONG level = Row(row).level;
  for (LONG i = row - 1; i >= 0 && level > 0; --i) {
    if (Row(i).level < level) return i;
  }
  return -1;
}

// The result is one past the last descendant, which is where a new last child goes: levels 0, 1,
// 2, 0 give 3 for row 0, and a row without children gives row + 1.
LONG GridModel::SubtreeEnd(LONG row) const {
  LONG end = row + 1;
  while (end < RowCount() && Row(end).level > Row(row).level) ++end;
  return end;
}

bool GridModel::Visible(LONG row) const {
  if (!HasRow(row)) return false;
  for (LONG parent = Parent(row); parent >= 0; parent = Parent(parent)) {
    if (!Row(parent).expanded) return false;
  }
  return true;
}

std::wstring GridModel::CellText(LONG row, LONG column) const {
  const VARIANT& value = Cell(row, column).value.get();
  const VexGridColumn* source = columns[static_cast<size_t>(column)].source;
  switch (KindOf(column)) {
    case VexGridCellKind::Check:
      return value.vt == VT_BOOL && value.boolVal != VARIANT_FALSE ? L"[x]" : L"[ ]";
    case VexGridCellKind::Colour:
    case VexGridCellKind::LineStyle:
    case VexGridCellKind::LineWeight:
      // These kinds come only from a column object, so source is set here. A value that is not an
      // index into the entries shows as the empty entry.
      if (value.vt == VT_I4 && value.lVal >= 0 && value.lVal < static_cast<LONG>(source->Entries().size()))
        return source->Entries()[static_cast<size_t>(value.lVal)].text;
      return source->EmptyText();
    default: break;
  }
  if (value.vt == VT_EMPTY || value.vt == VT_NULL) return L"";
  VARIANT converted;
  VariantInit(&converted);
  if (FAILED(VariantChangeTypeEx(&converted, &value, LOCALE_USER_DEFAULT, 0, VT_BSTR))) return L"";
  std::wstring text = converted.bstrVal ? converted.bstrVal : L"";
  VariantClear(&converted);
  return text;
}

LONG GridModel::EntryNamed(LONG column, const std::wstring& text) const {
  const VexGridColumn* source = columns[static_cast<size_t>(column)].source;
  if (!source) return -2;
  const std::vector<VexGridEntry>& entries = source->Entries();
  // "#2" means index 2 and is tried before the entry texts; with three entries "#3" gives -2 at
  // once. A lone "#" is looked up as text.
  if (text.size() > 1 && text[0] == L'#' && std::all_of(text.begin() + 1, text.end(), ::iswdigit)) {
    const size_t index = std::wcstoul(text.c_str() + 1, nullptr, 10);
    return index < entries.size() ? static_cast<LONG>(index) : -2;
  }
  if (text == source->EmptyText()) return kGridEmptyEntry;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].text == text) return static_cast<LONG>(i);
  }
  return -2;
}

HRESULT GridModel::Fire(DISPID event, std::vector<VARIANT> arguments) {
  auto listed = std::find_if(std::begin(kGridEvents), std::end(kGridEvents),
                             [&](const GridEventEntry& entry) { return entry.id == event; });
  if (listed == std::end(kGridEvents) || listed->arguments != arguments.size()) return E_INVALIDARG;
  if (!sink) return S_FALSE;
  // DISPPARAMS holds positional arguments last first, so (row, column) goes out as (column, row).
  // What the VARIANTs own remains the caller's to release, as nothing is cleared here.
  std::reverse(arguments.begin(), arguments.end());
  DISPPARAMS params{arguments.data(), nullptr, static_cast<UINT>(arguments.size()), 0};
  com::Ref<IDispatch> keep = sink;  // the sink may unadvise while it handles the event
  return keep->Invoke(event, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
}

LRESULT GridModel::Notify(VexGridMessageIndex message, WPARAM wParam, LPARAM lParam) const {
  if (!notify || !owner || !::IsWindow(owner)) return 0;
  // SendMessage returns only after the owner has handled the message, so the owner may call back
  // into the grid meanwhile; finish changes to the model before notifying.
  return ::SendMessage(owner, GridMessageId(message), wParam, lParam);
}

}  // namespace cellsheet
