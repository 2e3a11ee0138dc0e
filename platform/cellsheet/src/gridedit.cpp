/*
 * Serves the edit object, whose state is the GridEdit in the shared model, so what the container
 * sets during an event is what EnterValue reads afterwards. Start withdraws an earlier cancel,
 * while cancel also ends a started edit.
 */
#include "gridparts.h"

namespace cellsheet {

HRESULT GridEditObject::Member(DISPID member, const GridCall& call) {
  GridEdit& edit = model_->edit;
  switch (member) {
    case kEditColumn: return call.IsPut() ? call.PutLong(&edit.column) : call.ReturnLong(edit.column);
    case kEditRow: return call.IsPut() ? call.PutLong(&edit.row) : call.ReturnLong(edit.row);
    case kEditKey: return call.IsPut() ? call.PutLong(&edit.key) : call.ReturnLong(edit.key);
    case kEditEditable: return call.IsPut() ? call.PutBool(&edit.editable) : call.ReturnBool(edit.editable);
    case kEditStart:
      edit.started = true;
      edit.cancelled = false;
      return S_OK;
    case kEditEnd:
      edit.started = false;
      return S_OK;
    case kEditCancel:
      edit.started = false;
      edit.cancelled = true;
      return S_OK;
    default: return DISP_E_MEMBERNOTFOUND;
  }
}

}  // namespace cellsheet
