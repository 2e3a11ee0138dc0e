/*
 * Forwards IDispatch calls to the object's member table, so its behaviour comes entirely from the
 * handlers added through Table().
 */
#include "dispatch_table.h"

namespace drawcore {

DispatchObject* DispatchObject::Create() { return new DispatchObject(); }

HRESULT DispatchObject::GetTypeInfoCount(UINT* count) { return NoTypeInfo(count); }

HRESULT DispatchObject::GetTypeInfo(UINT, LCID, ITypeInfo**) { return E_NOTIMPL; }

HRESULT DispatchObject::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
  return table_.GetIDsOfNames(names, count, ids);
}

// The exception and argument error outputs are left untouched; callers learn of a failure only
// from the returned code.
HRESULT DispatchObject::Invoke(DISPID member, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                               EXCEPINFO*, UINT*) {
  return table_.Invoke(member, flags, params, result);
}

}  // namespace drawcore
