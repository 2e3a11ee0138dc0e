/*
 * Implements the grid control as its container and its user meet it. Create builds an object on a
 * fresh model, Advise stores the event sink there, and the gesture methods turn clicks, drags,
 * typing and keys into events fired through the model. A container may answer by changing the
 * model or a by-reference argument, so ClickRow and EnterValue check again that their row or cell
 * exists. Typing, choosing and ticking all end in EnterValue; dragging and double-clicking begin
 * with ClickRow.
 */
#include "com/bstr.h"
#include "com/runtime.h"
#include "win/api.h"
#include "win/keyboard.h"
#include "gridparts.h"

namespace cellsheet {

namespace {

VARIANT GridLongArgument(LONG value) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = value;
  return v;
}

bool GridKeyTypes(UINT key) {
  switch (key) {
    case VK_TAB: case VK_RETURN: case VK_ESCAPE: case VK_SHIFT: case VK_CONTROL: case VK_DELETE:
    case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN: return false;
    default: return true;
  }
}

}  // namespace

void RegisterGridControl() { com::RegisterPlatformClass(CLSID_VexGridControl, nullptr, &GridControl::Create); }

// The output is cleared before the cell check, so a bad position leaves it null. On success the
// caller owns the new BSTR.
HRESULT GridGestures::GetCellText(LONG row, LONG column, BSTR* text) {
  if (!text) return E_POINTER;
  *text = nullptr;
  if (!GestureModel().HasCell(row, column)) return E_INVALIDARG;
  *text = SysAllocString(GestureModel().CellText(row, column).c_str());
  return S_OK;
}

BOOL GridGestures::IsRowSelected(LONG row) {
  return GestureModel().HasRow(row) && GestureModel().Row(row).selected;
}

GridControl::GridControl() : GridDispatch(std::make_shared<GridModel>("control")) {}

HRESULT GridControl::Create(IUnknown* outer, REFIID iid, void** out) {
  if (outer) return CLASS_E_NOAGGREGATION;
  auto* grid = new GridControl();
  // QueryInterface takes the caller's reference before Release gives up the creating one. If the
  // interface is refused, that Release leaves nothing holding the object.
  HRESULT hr = grid->QueryInterface(iid, out);
  grid->Release();
  return hr;
}

// GridDispatch::QueryInterface calls this for ids it does not answer itself and then does the
// AddRef, so none is done here. The casts select the right base before the pointer becomes void*.
void* GridControl::OtherInterface(REFIID iid) {
  if (iid == IID_IVexEventSource) return static_cast<IVexEventSource*>(this);
  if (iid == IID_IVexGridUser) return static_cast<IVexGridUser*>(this);
  return nullptr;
}

HRESULT GridControl::Advise(IDispatch* sink) {
  if (!sink) return E_POINTER;
  // There is room for one sink: a second Advise replaces the first.
  model_->sink = com::Ref<IDispatch>(sink);
  return S_OK;
}

HRESULT GridControl::Unadvise() {
  if (!model_->sink) return S_FALSE;
  model_->sink.reset();
  return S_OK;
}

// The container writes its answer through the by-reference last argument, so the caller sets
// *result to its default first and reads it after the event.
HRESULT GridControl::FireBefore(DISPID event, LONG row, LONG column, LONG kind, LONG* result) {
  VARIANT key;
  VariantInit(&key);
  key.vt = VT_I2;
  key.iVal = 0;
  VARIANT answer;
  VariantInit(&answer);
  answer.vt = VT_I4 | VT_BYREF;
  answer.plVal = result;
  return model_->Fire(event, {key, GridLongArgument(row), GridLongArgument(column), GridLongArgument(kind), answer});
}

// The keys held while the user clicks: bit 0 Shift, bit 1 Ctrl.
short GridHeldKeys() {
  // GetKeyState is negative while a key is down. Shift and Ctrl together give 1 | 2 = 3.
  return static_cast<short>((GetKeyState(VK_SHIFT) < 0 ? 1 : 0) | (GetKeyState(VK_CONTROL) < 0 ? 2 : 0));
}

HRESULT GridControl::ClickRow(LONG row) {
  if (!model_->HasRow(row)) return E_INVALIDARG;
  const short held = GridHeldKeys();
  VARIANT button, shift;
  VariantInit(&button);
  VariantInit(&shift);
  button.vt = shift.vt = VT_I2;
  button.iVal = 1;
  shift.iVal = held;
  model_->Fire(kEventMouseDown, {button, shift, GridLongArgument(0), GridLongArgument(row)});
  // The container may have deleted the row while it heard the event; the click then ends quietly.
  if (!model_->HasRow(row)) return S_OK;
  LONG answer = 0;
  FireBefore(kEventBeforeRowChange, row, 0, kEditKindClick, &answer);
  // When the container takes the click over, selection and current row stay as they are and no
  // edit event follows.
  if (answer == kContainerTookIt || !model_->HasRow(row)) return S_OK;
  if (held) {
    // Shift or Ctrl adds the row to the selection.
    const bool added = !model_->Row(row).selected;
    model_->Row(row).selected = true;
    model_->currentRow = row;
    // A row that was selected already is not announced again, and a click with a held key does not
    // deselect it.
    if (added) model_->Fire(kEventSelectionAdded, {GridLongArgument(row)});
  } else {
    model_->SelectOnly(row);
  }
  model_->currentRow = row;
  answer = 0;
  FireBefore(kEventBeforeEdit, row, 0, kEditKindClick, &answer);
  return S_OK;
}

HRESULT GridControl::DragOverRows(LONG first, LONG last) {
  if (!model_->HasRow(first) || !model_->HasRow(last)) return E_INVALIDARG;
  if (HRESULT hr = ClickRow(first); FAILED(hr)) return hr;
  const LONG step = last >= first ? 1 : -1;
  // Steps one row at a time in either direction and includes last: from 4 to 2 it asks about 3 and
  // then 2, row 4 having been handled by ClickRow.
  for (LONG row = first; row != last;) {
    row += step;
    LONG answer = 0;
    FireBefore(kEventBeforeRowChange, row, 0, kEditKindClick, &answer);
    // A row that is refused or gone is skipped, but the drag goes on to last.
    if (answer == kContainerTookIt || !model_->HasRow(row)) continue;
    model_->Row(row).selected = true;
    model_->currentRow = row;
  }
  return S_OK;
}

HRESULT GridControl::DoubleClickRow(LONG row) {
  if (HRESULT hr = ClickRow(row); FAILED(hr)) return hr;
  model_->Fire(kEventDoubleClick, {});
  return S_OK;
}

HRESULT GridControl::EnterValue(LONG row, LONG column, const VARIANT& value) {
  if (!model_->HasCell(row, column)) return E_INVALIDARG;
  // Flags left by an earlier edit must not count as the container's answer to this one.
  model_->edit = GridEdit{};
  model_->edit.text = model_->Cell(row, column).value;
  LONG answer = 0;
  HRESULT fired = FireBefore(kEventBeforeEdit, row, column, kEditKindTyping, &answer);
  // Copied before started is reset, so the decision below still sees what the container did during
  // the event.
  GridEdit edit = model_->edit;
  model_->edit.started = false;
  // The container agrees either by returning S_FALSE or by starting the edit object. Even then a
  // cancelled or non-editable edit stores nothing.
  bool containerStarted = fired == S_FALSE || edit.started;
  if (!containerStarted || edit.cancelled || !edit.editable) return S_FALSE;
  if (!model_->HasCell(row, column)) return S_FALSE;  // the container deleted the row meanwhile
  if (HRESULT hr = model_->Cell(row, column).value.Assign(value); FAILED(hr)) return hr;
  model_->edit.text = model_->Cell(row, column).value;
  // Cleared just before the event, so that afterwards the flag shows only a put made while the
  // container heard it.
  model_->edit.textPut = false;
  model_->Fire(kEventCellEdited, {GridLongArgument(row), GridLongArgument(column)});
  // What the container put as the edit's text while it heard 6 is what the cell keeps.
  if (model_->edit.textPut && model_->HasCell(row, column)) model_->Cell(row, column).value = model_->edit.text;
  return S_OK;
}

HRESULT GridControl::FirePointer(DISPID event, short button, LONG row) {
  VARIANT pressed, shift;
  VariantInit(&pressed);
  VariantInit(&shift);
  pressed.vt = shift.vt = VT_I2;
  pressed.iVal = button;
  shift.iVal = GridHeldKeys();
  return model_->Fire(event, {pressed, shift, GridLongArgument(0), GridLongArgument(row)});
}

HRESULT GridControl::PointAtRow(LONG row) {
  if (!model_->HasRow(row)) return E_INVALIDARG;
  FirePointer(kEventMouseMove, 0, row);
  return S_OK;
}

HRESULT GridControl::RightClickRow(LONG row) {
  if (!model_->HasRow(row)) return E_INVALIDARG;
  FirePointer(kEventMouseDown, 2, row);
  if (model_->HasRow(row)) FirePointer(kEventMouseUp, 2, row);
  return S_OK;
}

HRESULT GridControl::TypeIntoCell(LONG row, LONG column, const wchar_t* text) {
  if (!text) return E_POINTER;
  CellValue typed;
  typed.SetText(text);
  return EnterValue(row, column, typed.get());
}

// The control's cells hold what the container put there: a box is ticked when its value
// reads as true.
HRESULT GridControl::CheckCell(LONG row, LONG column) {
  if (!model_->HasCell(row, column)) return E_INVALIDARG;
  VARIANT truth;
  VariantInit(&truth);
  // A value that cannot be read as a boolean counts as not ticked, so toggling it enters true.
  bool ticked = SUCCEEDED(VariantChangeTypeEx(&truth, &model_->Cell(row, column).value.get(), LOCALE_NEUTRAL, 0,
                                              VT_BOOL)) &&
                truth.boolVal != VARIANT_FALSE;
  CellValue toggled;
  toggled.SetBool(!ticked);
  return EnterValue(row, column, toggled.get());
}

HRESULT GridControl::ChooseInCell(LONG row, LONG column, const wchar_t* entry) {
  if (!entry) return E_POINTER;
  return TypeIntoCell(row, column, entry);
}

HRESULT GridControl::ExpandRow(LONG) { return E_NOTIMPL; }

// The container hears the key first (-602) and may swallow it. Delete then removes the selected
// rows the container lets go, the last first; a key that types starts the grid's own edit of
// the current cell unless the container cancels it (28).
HRESULT GridControl::PressKey(UINT key) {
  VARIANT code;
  VariantInit(&code);
  SHORT typed = static_cast<SHORT>(key);
  code.vt = VT_I2 | VT_BYREF;
  code.piVal = &typed;
  VARIANT shift;
  VariantInit(&shift);
  shift.vt = VT_I2;
  shift.iVal = 0;
  if (model_->Fire(kEventKeyDown, {code, shift}) == S_FALSE) return S_FALSE;
  // The cast through USHORT avoids sign extension: 0x8001 stays 0x8001 instead of becoming
  // 0xFFFF8001. The container may have changed the code through the reference, and 0 means no key
  // is left to handle.
  const UINT kept = static_cast<UINT>(static_cast<USHORT>(typed));
  if (kept == VK_DELETE) return DeleteSelectedRows();
  if (kept == 0 || !GridKeyTypes(kept) || !model_->HasCell(model_->edit.row, model_->edit.column)) return S_OK;
  LONG cancel = 0;
  VARIANT answer;
  VariantInit(&answer);
  answer.vt = VT_I4 | VT_BYREF;
  answer.plVal = &cancel;
  model_->Fire(kEventBeforeColumnEdit, {answer});
  if (cancel != 0) return S_FALSE;
  model_->edit.text = model_->Cell(model_->edit.row, model_->edit.column).value;
  // This only opens the edit state with the cell's present value; the key is not added to the text
  // and the cell does not change.
  model_->edit.started = true;
  model_->edit.cancelled = false;
  return S_OK;
}

HRESULT GridControl::DeleteSelectedRows() {
  std::vector<LONG> selected;
  // The rows are collected before any is deleted, because a deletion would disturb the indexes
  // this walk depends on.
  for (LONG row = model_->NextSelected(-1); row >= 0; row = model_->NextSelected(row)) selected.push_back(row);
  HRESULT result = S_FALSE;
  // Going from the last to the first keeps the remaining indexes right: with 2 and 5 selected,
  // deleting 2 first would move row 5 to 4. One deleted row is enough for S_OK.
  for (auto it = selected.rbegin(); it != selected.rend(); ++it)
    if (model_->HasRow(*it) && model_->DeleteRowAsked(*it) == S_OK) result = S_OK;
  return result;
}

}  // namespace cellsheet
