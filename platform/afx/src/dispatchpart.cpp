/*
 * Answers IDispatch calls for a command target by looking names and member ids up in its dispatch
 * map. Reference counting and interface queries go to the owner, so the two share one lifetime and
 * identity. A caller usually turns a name into an id first, then passes it to Invoke, which runs
 * the entry's get or set function.
 */
#include "dispatchpart.h"

#include "afx/dispmap.h"

HRESULT CCmdTarget::DispatchPart::QueryInterface(REFIID iid, void** out) {
  return owner_->ExternalQueryInterface(&iid, out);
}
ULONG CCmdTarget::DispatchPart::AddRef() { return owner_->ExternalAddRef(); }
ULONG CCmdTarget::DispatchPart::Release() { return owner_->ExternalRelease(); }

HRESULT CCmdTarget::DispatchPart::GetTypeInfoCount(UINT* count) {
  if (!count) return E_POINTER;
  *count = 0;
  return S_OK;
}

HRESULT CCmdTarget::DispatchPart::GetTypeInfo(UINT, LCID, ITypeInfo** out) {
  if (out) *out = nullptr;
  return E_NOTIMPL;
}

HRESULT CCmdTarget::DispatchPart::GetIDsOfNames(REFIID reserved, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
  if (reserved != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
  if (!names || !ids || count == 0) return E_INVALIDARG;
  ids[0] = names[0] ? AfxFindDispatchName(owner_->GetDispatchMap(), names[0]) : DISPID_UNKNOWN;
  // Members take their arguments by position only: argument names are never known.
  for (UINT i = 1; i < count; ++i) ids[i] = DISPID_UNKNOWN;
  // Asking for a member plus one argument name fails, yet ids[0] still holds the member's id if it
  // was found.
  return ids[0] == DISPID_UNKNOWN || count > 1 ? DISP_E_UNKNOWNNAME : S_OK;
}

namespace {

bool IsPropertyPut(const DISPPARAMS& params) {
  return params.cNamedArgs == 1 && params.rgdispidNamedArgs && params.rgdispidNamedArgs[0] == DISPID_PROPERTYPUT;
}

}  // namespace

HRESULT CCmdTarget::DispatchPart::Invoke(DISPID member, REFIID reserved, LCID, WORD flags, DISPPARAMS* params,
                                         VARIANT* result, EXCEPINFO*, UINT* argumentError) {
  if (reserved != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  // A null params is treated as an empty argument list.
  DISPPARAMS& p = params ? *params : none;
  if (p.cArgs > 0 && !p.rgvarg) return E_INVALIDARG;
  const AFX_DISPMAP_ENTRY* entry = AfxFindDispatchEntry(owner_->GetDispatchMap(), member);
  if (!entry) return DISP_E_MEMBERNOTFOUND;
  if (result) VariantInit(result);

  if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
    if (!entry->isProperty || !entry->pfnSet) return DISP_E_MEMBERNOTFOUND;
    // A put must mark its single argument, the new value, with DISPID_PROPERTYPUT as its only
    // name.
    if (!IsPropertyPut(p)) return DISP_E_PARAMNOTOPTIONAL;
    if (p.cArgs != 1) return DISP_E_BADPARAMCOUNT;
    return entry->pfnSet(owner_, *entry, p, nullptr, argumentError);
  }
  if (!(flags & (DISPATCH_METHOD | DISPATCH_PROPERTYGET))) return E_INVALIDARG;
  if (p.cNamedArgs > 0) return DISP_E_NONAMEDARGS;
  if (!entry->pfnGet) return DISP_E_MEMBERNOTFOUND;
  // Method calls and property reads share pfnGet, so a caller may set both flags.
  return entry->pfnGet(owner_, *entry, p, result, argumentError);
}
