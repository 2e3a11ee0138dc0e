/*
 * Carries the COM side shared by the grid's dispatch objects: identity, lifetime and calls by id.
 * Invoke packs flags, arguments and result into a GridCall and passes it to the object's Member,
 * which uses the GridCall helpers to convert input and fill the result. No type information or
 * names are offered, so callers must know the dispatch ids.
 */
#include "gridparts.h"

#include "com/variant.h"

namespace cellsheet {

HRESULT GridCall::Long(size_t index, LONG* out) const {
  if (index >= arguments.size()) return DISP_E_BADPARAMCOUNT;
  VARIANT converted;
  VariantInit(&converted);
  if (FAILED(VariantChangeTypeEx(&converted, arguments[index], LOCALE_NEUTRAL, 0, VT_I4))) return DISP_E_TYPEMISMATCH;
  *out = converted.lVal;
  return S_OK;
}

HRESULT GridCall::PutLong(LONG* target) const {
  VARIANT converted;
  VariantInit(&converted);
  // Converting into a local variant means a failed put leaves the target as it was.
  if (FAILED(VariantChangeTypeEx(&converted, value, LOCALE_NEUTRAL, 0, VT_I4))) return DISP_E_TYPEMISMATCH;
  *target = converted.lVal;
  return S_OK;
}

HRESULT GridCall::PutBool(bool* target) const {
  VARIANT converted;
  VariantInit(&converted);
  if (FAILED(VariantChangeTypeEx(&converted, value, LOCALE_NEUTRAL, 0, VT_BOOL))) return DISP_E_TYPEMISMATCH;
  *target = converted.boolVal != VARIANT_FALSE;
  return S_OK;
}

HRESULT GridCall::ReturnLong(LONG value) const {
  return com::GiveResult(result, com::LongValue(value));
}

HRESULT GridCall::ReturnBool(bool value) const {
  return com::GiveResult(result, com::BoolValue(value));
}

// Takes over the caller's reference: the result receives it, or it is released here when no result
// is wanted. Callers can therefore pass a new object straight in.
HRESULT GridCall::ReturnObject(IDispatch* object) const {
  if (!result) {
    object->Release();
    return S_OK;
  }
  VariantClear(result);
  result->vt = VT_DISPATCH;
  result->pdispVal = object;
  return S_OK;
}

HRESULT GridDispatch::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (iid == IID_IUnknown || iid == IID_IDispatch) {
    *out = static_cast<IDispatch*>(this);
  } else {
    *out = OtherInterface(iid);
  }
  if (!*out) return E_NOINTERFACE;
  AddRef();
  return S_OK;
}

ULONG GridDispatch::Release() {
  // The count is kept in a local because the member is gone after the delete.
  ULONG left = --references_;
  if (left == 0) delete this;
  return left;
}

HRESULT GridDispatch::GetTypeInfoCount(UINT* count) {
  if (!count) return E_POINTER;
  *count = 0;
  return S_OK;
}

HRESULT GridDispatch::GetTypeInfo(UINT, LCID, ITypeInfo** out) {
  if (out) *out = nullptr;
  return E_NOTIMPL;
}

// The grid is reached by dispatch id only, as its wrapper calls it.
HRESULT GridDispatch::GetIDsOfNames(REFIID, LPOLESTR*, UINT count, LCID, DISPID* ids) {
  if (!ids) return E_POINTER;
  for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
  return DISP_E_UNKNOWNNAME;
}

HRESULT GridDispatch::Invoke(DISPID member, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                             EXCEPINFO*, UINT*) {
  GridCall call;
  call.flags = flags;
  call.result = result;
  UINT named = params ? params->cNamedArgs : 0;
  UINT count = params ? params->cArgs : 0;
  if (call.IsPut()) {
    // A put carries its new value as the one named argument, which COM places first in rgvarg.
    if (named != 1 || !params->rgdispidNamedArgs || params->rgdispidNamedArgs[0] != DISPID_PROPERTYPUT)
      return DISP_E_PARAMNOTOPTIONAL;
    call.value = &params->rgvarg[0];
  } else if (named != 0) {
    return DISP_E_NONAMEDARGS;
  }
  // COM passes arguments in reverse, so of three unnamed ones rgvarg[2] becomes arguments[0].
  // Stopping at named leaves a put's value out.
  for (UINT i = count; i > named; --i) call.arguments.push_back(&params->rgvarg[i - 1]);
  // ReturnObject clears the result, which must be a valid variant by then.
  if (result) VariantInit(result);
  return Member(member, call);
}

}  // namespace cellsheet
