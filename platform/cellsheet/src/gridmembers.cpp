// The members of the grid control's dispatch objects, one table per object. A member the
// grid's users need is one more entry in its object's table (with its id in gridcontrol.h).
#include <type_traits>

#include "com/safearray.h"
#include "gridparts.h"

namespace cellsheet {

namespace {

// The cells a new row starts with: the elements of an array argument, or none.
HRESULT GridRowCells(const VARIANT* values, std::vector<CellValue>* cells) {
  // Callers may wrap the array in a by-reference variant; one such level is unwrapped.
  const VARIANT* array = values->vt == (VT_VARIANT | VT_BYREF) ? values->pvarVal : values;
  // An omitted optional argument arrives as VT_ERROR, so it means no cells rather than a wrong
  // type.
  if (array->vt == VT_EMPTY || array->vt == VT_ERROR) return S_OK;
  if (array->vt != (VT_ARRAY | VT_VARIANT) || !array->parray) return DISP_E_TYPEMISMATCH;
  LONG lower = 0;
  // Starting from the empty range 0 to -1 makes the loop run no times if the bounds cannot be
  // read.
  LONG upper = -1;
  SafeArrayGetLBound(array->parray, 1, &lower);
  SafeArrayGetUBound(array->parray, 1, &upper);
  // The lower bound need not be 0: an array running from 1 to 3 fills cells 0 to 2.
  for (LONG i = lower; i <= upper; ++i) {
    VARIANT element;
    VariantInit(&element);
    HRESULT hr = SafeArrayGetElement(array->parray, &i, &element);
    if (FAILED(hr)) return hr;
    cells->emplace_back();
    hr = cells->back().Assign(element);
    // SafeArrayGetElement handed out a copy, which is freed before hr is tested so that a failed
    // Assign does not leak it.
    VariantClear(&element);
    if (FAILED(hr)) return hr;
  }
  return S_OK;
}

// Gathers the position and all cells before touching the model, so an argument that cannot be
// converted adds no row.
HRESULT GridAddRow(GridRows& rows, const GridCall& call) {
  LONG position = 0;
  if (HRESULT hr = call.Long(0, &position); FAILED(hr)) return hr;
  std::vector<CellValue> cells;
  if (call.arguments.size() > 1) {
    if (HRESULT hr = GridRowCells(call.arguments[1], &cells); FAILED(hr)) return hr;
  }
  // A row may bring fewer cells than the grid has columns, but not more: with 3 columns, 4 values
  // are refused.
  if (cells.size() > rows.Model().columns.size()) return DISP_E_BADINDEX;
  // The row is added even if the caller wants no result, since AddRow runs before ReturnLong looks
  // at it.
  return call.ReturnLong(rows.Model().AddRow(position, std::move(cells)));
}

// A collection's item by one index (rows, columns) or two (cells).
template <class Item>
HRESULT GridItemOf(GridDispatch& collection, const GridCall& call, size_t indexes) {
  LONG first = 0;
  LONG second = 0;
  if (HRESULT hr = call.Long(0, &first); FAILED(hr)) return hr;
  // The second index is read for cells only; rows and columns leave it at 0.
  if (indexes == 2) {
    if (HRESULT hr = call.Long(1, &second); FAILED(hr)) return hr;
  }
  GridModel& model = collection.Model();
  // The choice is made at compile time because the item constructors differ: a cell takes two
  // positions, a row or column one. An ordinary if would have to compile each call for each Item.
  if constexpr (std::is_same_v<Item, GridCellItem>) {
    if (!model.HasCell(first, second)) return DISP_E_BADINDEX;
    // The item gets shared ownership of the model, so it can outlive the collection that made it.
    // It holds a position, not a pointer to the cell.
    return call.ReturnObject(new Item(collection.SharedModel(), first, second));
  } else if constexpr (std::is_same_v<Item, GridRowItem>) {
    if (!model.HasRow(first)) return DISP_E_BADINDEX;
    return call.ReturnObject(new Item(collection.SharedModel(), first));
  } else {
    if (first < 0 || first >= model.ColumnCount()) return DISP_E_BADINDEX;
    return call.ReturnObject(new Item(collection.SharedModel(), first));
  }
}

// The column a column object names; null once the grid has fewer columns.
GridColumn* ItemColumn(GridColumnItem& item) {
  GridModel& model = item.Model();
  // Only the upper end is tested, because GridItemOf refuses negative indexes before it makes a
  // column object. The pointer is meant for the current call: changing the number of columns can
  // move or remove what it points to.
  return item.column < model.ColumnCount() ? &model.columns[static_cast<size_t>(item.column)] : nullptr;
}

// A column's setting, switch or background colour, read (get) or written (put) through its
// column object.
template <auto Field, bool Put>
HRESULT GridColumnValue(GridColumnItem& item, const GridCall& call) {
  // Field and Put are template arguments, so each instance is a plain function that can sit in a
  // member table. The field's own type then selects the conversion.
  GridColumn* column = ItemColumn(item);
  if (!column) return DISP_E_BADINDEX;
  auto& value = column->*Field;
  using Value = std::remove_reference_t<decltype(value)>;
  if constexpr (std::is_same_v<Value, bool>) {
    return Put ? call.PutBool(&value) : call.ReturnBool(value);
  } else if constexpr (std::is_same_v<Value, LONG>) {
    return Put ? call.PutLong(&value) : call.ReturnLong(value);
  } else {
    // A field that is neither bool nor LONG, such as the background colour, travels as a LONG both
    // ways and is cast at the model's edge.
    if (!Put) return call.ReturnLong(static_cast<LONG>(value));
    LONG colour = 0;
    // The local keeps the old colour in place when the conversion fails.
    if (HRESULT hr = call.PutLong(&colour); FAILED(hr)) return hr;
    value = static_cast<Value>(colour);
    return S_OK;
  }
}

HRESULT GridColumnCaption(GridColumnItem& item, const GridCall& call, bool put) {
  GridColumn* found = ItemColumn(item);
  if (!found) return DISP_E_BADINDEX;
  GridColumn& column = *found;
  if (!put) {
    // A get whose caller wants no result succeeds without allocating a string.
    if (call.result) {
      call.result->vt = VT_BSTR;
      // Invoke has already initialised the result, so there is nothing to free first. The new
      // string belongs to the caller.
      call.result->bstrVal = SysAllocString(column.caption.c_str());
    }
    return S_OK;
  }
  VARIANT text;
  VariantInit(&text);
  // The user's locale decides how a number or date put as a caption is written: 1.5 may become
  // "1,5".
  if (FAILED(VariantChangeTypeEx(&text, call.value, LOCALE_USER_DEFAULT, 0, VT_BSTR))) return DISP_E_TYPEMISMATCH;
  // In COM a null BSTR stands for an empty string, so it must not reach assign as a pointer.
  column.caption.assign(text.bstrVal ? text.bstrVal : L"");
  VariantClear(&text);
  return S_OK;
}

// A cell object names its cell by position; once the cell is gone its members answer
// DISP_E_BADINDEX.
HRESULT GridCellValue(GridCellItem& item, const GridCall& call, bool put) {
  GridModel& model = item.Model();
  if (!model.HasCell(item.row, item.column)) return DISP_E_BADINDEX;
  CellValue& cell = model.Cell(item.row, item.column).value;
  if (put) return cell.Assign(*call.value);
  // The caller gets a copy of its own, so later changes to the cell do not reach it. With no
  // result wanted, the existence check is all that happens.
  return call.result ? VariantCopy(call.result, &cell.get()) : S_OK;
}

HRESULT GridColumnWidth(GridColumnItem& item, const GridCall& call, bool put) {
  GridColumn* column = ItemColumn(item);
  if (!column) return DISP_E_BADINDEX;
  float& width = column->width;
  if (!put) {
    if (call.result) {
      call.result->vt = VT_R4;
      call.result->fltVal = width;
    }
    return S_OK;
  }
  VARIANT value;
  VariantInit(&value);
  // Any value that converts to a float is accepted, and the old width stays if the conversion
  // fails.
  if (FAILED(VariantChangeTypeEx(&value, call.value, LOCALE_USER_DEFAULT, 0, VT_R4))) return DISP_E_TYPEMISMATCH;
  width = value.fltVal;
  return S_OK;
}

// A row's font: the one put on it, else the grid's.
HRESULT GridGetRowFont(GridRowItem& item, const GridCall& call) {
  GridModel& model = item.Model();
  if (!model.HasRow(item.row)) return DISP_E_BADINDEX;
  IDispatch* font = model.Row(item.row).font ? model.Row(item.row).font.get() : model.font.get();
  // With neither a row font nor a grid font the answer is a null object typed VT_DISPATCH, not an
  // error, so the caller must test the pointer.
  if (!font) {
    if (call.result) {
      VariantClear(call.result);
      call.result->vt = VT_DISPATCH;
      call.result->pdispVal = nullptr;
    }
    return S_OK;
  }
  // ReturnObject takes over one reference, and the model must keep its own, so one is added first.
  // Without it the caller's Release would give away the model's reference.
  font->AddRef();
  return call.ReturnObject(font);
}

HRESULT GridPutRowFont(GridRowItem& item, const GridCall& call) {
  GridModel& model = item.Model();
  if (!model.HasRow(item.row)) return DISP_E_BADINDEX;
  // A null object is refused, so this put can replace a row's font but cannot send the row back to
  // the grid's.
  if (call.value->vt != VT_DISPATCH || !call.value->pdispVal) return DISP_E_TYPEMISMATCH;
  model.Row(item.row).font = com::Ref<IDispatch>(call.value->pdispVal);
  return S_OK;
}

HRESULT GridPutFont(GridControl& grid, const GridCall& call) {
  // The same rule as for a row: the font must be a non-null object passed directly, not by
  // reference.
  if (call.value->vt != VT_DISPATCH || !call.value->pdispVal) return DISP_E_TYPEMISMATCH;
  grid.Model().font = com::Ref<IDispatch>(call.value->pdispVal);
  return S_OK;
}

HRESULT GridGetFont(GridControl& grid, const GridCall& call) {
  grid.Model().font->AddRef();
  return call.ReturnObject(grid.Model().font.get());
}

// Making a cell current puts its value in the edit's text.
HRESULT GridMoveEdit(GridModel& model, const GridCall& call, LONG GridEdit::*place) {
  // place selects the column or the row, so one function serves both puts. A failed conversion
  // leaves position and text alone.
  if (HRESULT hr = call.PutLong(&(model.edit.*place)); FAILED(hr)) return hr;
  // Column and row come in separate puts, and each reloads the text if the pair names a cell. From
  // row 2, column 1, putting row 5 loads (5, 1), and putting column 3 then loads (5, 3). If there
  // is no such cell the old text stays. textPut is untouched, so EnterValue does not mistake this
  // for text from the container.
  if (model.HasCell(model.edit.row, model.edit.column)) model.edit.text = model.Cell(model.edit.row, model.edit.column).value;
  return S_OK;
}

}  // namespace

// An entry is an id, a get and a put, with nullptr where there is no put. Reading the edit object,
// rows, columns or cells makes a new object each time, but they all share this grid's model, so
// two row collections show the same rows.
const GridMemberTable<GridControl> GridControl::members{
    {kGridSetting, [](GridControl& g, const GridCall& c) { return c.ReturnLong(g.Model().setting); },
     [](GridControl& g, const GridCall& c) { return c.PutLong(&g.Model().setting); }},
    {kGridFont, &GridGetFont, &GridPutFont},
    {kGridEditObject, [](GridControl& g, const GridCall& c) { return c.ReturnObject(new GridEditObject(g.SharedModel())); },
     nullptr},
    {kGridRows, [](GridControl& g, const GridCall& c) { return c.ReturnObject(new GridRows(g.SharedModel())); }, nullptr},
    {kGridColumns, [](GridControl& g, const GridCall& c) { return c.ReturnObject(new GridColumns(g.SharedModel())); },
     nullptr},
    {kGridCells, [](GridControl& g, const GridCall& c) { return c.ReturnObject(new GridCells(g.SharedModel())); },
     nullptr},
};

// Methods such as add and delete stand in the get place, as they are called rather than assigned.
const GridMemberTable<GridRows> GridRows::members{
    {kRowsCount, [](GridRows& r, const GridCall& c) { return c.ReturnLong(r.Model().RowCount()); }, nullptr},
    {kRowsAdd, &GridAddRow, nullptr},
    {kRowsDelete,
     [](GridRows& r, const GridCall& c) {
       LONG index = 0;
       if (HRESULT hr = c.Long(0, &index); FAILED(hr)) return hr;
       // The Delete key goes through the same model call. Its HRESULT is handed back unchanged, so
       // a caller can tell S_OK, which DeleteSelectedRows counts as a deletion, from other
       // answers.
       return r.Model().DeleteRowAsked(index);
     },
     nullptr},
    {kRowsItem, [](GridRows& r, const GridCall& c) { return GridItemOf<GridRowItem>(r, c, 1); }, nullptr},
    {kRowsNextSelected,
     [](GridRows& r, const GridCall& c) {
       LONG index = 0;
       if (HRESULT hr = c.Long(0, &index); FAILED(hr)) return hr;
       // The search continues from the index given: DeleteSelectedRows starts with -1, passes each
       // answer back in and stops at a negative one.
       return c.ReturnLong(r.Model().NextSelected(index));
     },
     nullptr},
};

// A row object names its row by index; once the row is gone its members answer DISP_E_BADINDEX.
const GridMemberTable<GridRowItem> GridRowItem::members{
    {kRowSelected,
     [](GridRowItem& r, const GridCall& c) {
       return r.Model().HasRow(r.row) ? c.ReturnBool(r.Model().Row(r.row).selected) : DISP_E_BADINDEX;
     },
     [](GridRowItem& r, const GridCall& c) {
       // The flag is written straight into the model. Unlike ClickRow, this fires no event, leaves
       // other rows selected and does not move the current row.
       return r.Model().HasRow(r.row) ? c.PutBool(&r.Model().Row(r.row).selected) : DISP_E_BADINDEX;
     }},
    {kRowFont, &GridGetRowFont, &GridPutRowFont},
};

const GridMemberTable<GridColumns> GridColumns::members{
    {kColumnsCount, [](GridColumns& s, const GridCall& c) { return c.ReturnLong(s.Model().ColumnCount()); },
     [](GridColumns& s, const GridCall& c) {
       LONG count = 0;
       if (HRESULT hr = c.PutLong(&count); FAILED(hr)) return hr;
       // The count was converted into a local, so neither a wrong type nor a negative number
       // disturbs the columns.
       if (count < 0) return E_INVALIDARG;
       // Column objects handed out earlier keep their index. After shrinking from 5 columns to 3,
       // those for 3 and 4 answer DISP_E_BADINDEX through ItemColumn.
       s.Model().SetColumnCount(count);
       return S_OK;
     }},
    {kColumnsItem, [](GridColumns& s, const GridCall& c) { return GridItemOf<GridColumnItem>(s, c, 1); }, nullptr},
};

// Setting, switch and background colour use template instances, one for get and one for put.
// Caption and width need conversions of their own, so lambdas without captures pass a flag to a
// shared function.
const GridMemberTable<GridColumnItem> GridColumnItem::members{
    {kColumnCaption, [](GridColumnItem& i, const GridCall& c) { return GridColumnCaption(i, c, false); },
     [](GridColumnItem& i, const GridCall& c) { return GridColumnCaption(i, c, true); }},
    {kColumnSetting, GridColumnValue<&GridColumn::setting, false>, GridColumnValue<&GridColumn::setting, true>},
    {kColumnSwitch, GridColumnValue<&GridColumn::switched, false>, GridColumnValue<&GridColumn::switched, true>},
    {kColumnWidth, [](GridColumnItem& i, const GridCall& c) { return GridColumnWidth(i, c, false); },
     [](GridColumnItem& i, const GridCall& c) { return GridColumnWidth(i, c, true); }},
    {kColumnBackColour, GridColumnValue<&GridColumn::backColour, false>, GridColumnValue<&GridColumn::backColour, true>},
};

const GridMemberTable<GridCells> GridCells::members{
    {kCellsItem, [](GridCells& s, const GridCall& c) { return GridItemOf<GridCellItem>(s, c, 2); }, nullptr},
    {kCellsRedraw,
     [](GridCells& s, const GridCall& c) {
       // The five arguments are counted but not read.
       if (c.arguments.size() != 5) return DISP_E_BADPARAMCOUNT;
       // The call leaves a count in the model and paints nothing here.
       ++s.Model().redraws;
       return S_OK;
     },
     nullptr},
};

// A cell's value travels as a variant through GridCellValue, while its background colour is a
// plain LONG. Both look the cell up by position on each call.
const GridMemberTable<GridCellItem> GridCellItem::members{
    {kCellValue, [](GridCellItem& i, const GridCall& c) { return GridCellValue(i, c, false); },
     [](GridCellItem& i, const GridCall& c) { return GridCellValue(i, c, true); }},
    {kCellBackColour,
     [](GridCellItem& i, const GridCall& c) {
       if (!i.Model().HasCell(i.row, i.column)) return DISP_E_BADINDEX;
       return c.ReturnLong(i.Model().Cell(i.row, i.column).colour);
     },
     [](GridCellItem& i, const GridCall& c) {
       if (!i.Model().HasCell(i.row, i.column)) return DISP_E_BADINDEX;
       // PutLong writes only after a successful conversion, so a bad colour leaves the old one.
       return c.PutLong(&i.Model().Cell(i.row, i.column).colour);
     }},
};

// The edit object has no state of its own: each one works on the single GridEdit in the model.
// That is how a container answers EnterValue, which reads started, cancelled and editable after
// the event before the edit, and textPut after the event that reports it.
const GridMemberTable<GridEditObject> GridEditObject::members{
    {kEditColumn, [](GridEditObject& e, const GridCall& c) { return c.ReturnLong(e.Model().edit.column); },
     [](GridEditObject& e, const GridCall& c) { return GridMoveEdit(e.Model(), c, &GridEdit::column); }},
    {kEditRow, [](GridEditObject& e, const GridCall& c) { return c.ReturnLong(e.Model().edit.row); },
     [](GridEditObject& e, const GridCall& c) { return GridMoveEdit(e.Model(), c, &GridEdit::row); }},
    {kEditKey, [](GridEditObject& e, const GridCall& c) { return c.ReturnLong(e.Model().edit.key); },
     [](GridEditObject& e, const GridCall& c) { return c.PutLong(&e.Model().edit.key); }},
    {kEditText,
     [](GridEditObject& e, const GridCall& c) {
       return c.result ? VariantCopy(c.result, &e.Model().edit.text.get()) : S_OK;
     },
     [](GridEditObject& e, const GridCall& c) {
       // Tells EnterValue that the text came from the container, so it replaces the entered value
       // in the cell. Loading the text by moving the edit leaves this flag alone.
       e.Model().edit.textPut = true;
       return e.Model().edit.text.Assign(*c.value);
     }},
    {kEditEditable, [](GridEditObject& e, const GridCall& c) { return c.ReturnBool(e.Model().edit.editable); },
     [](GridEditObject& e, const GridCall& c) { return c.PutBool(&e.Model().edit.editable); }},
    {kEditStart,
     [](GridEditObject& e, const GridCall&) {
       e.Model().edit.started = true;
       // The later of start and cancel decides, so a container may change its mind within one
       // event.
       e.Model().edit.cancelled = false;
       return S_OK;
     },
     nullptr},
    {kEditEnd,
     [](GridEditObject& e, const GridCall&) {
       // Unlike cancel, this leaves cancelled as it is, so EnterValue can still store the value if
       // the event itself returned S_FALSE.
       e.Model().edit.started = false;
       return S_OK;
     },
     nullptr},
    {kEditCancel,
     [](GridEditObject& e, const GridCall&) {
       e.Model().edit.started = false;
       // Clearing started is not enough to refuse an edit: EnterValue also takes S_FALSE from the
       // event as consent, and only this flag overrides that.
       e.Model().edit.cancelled = true;
       return S_OK;
     },
     nullptr},
};

}  // namespace cellsheet
