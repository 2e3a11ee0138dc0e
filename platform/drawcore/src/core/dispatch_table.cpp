/*
 * Maps automation names to ids and ids to handlers. GetIDsOfNames turns a name into its position
 * plus one; Invoke turns that id back into a handler and passes it a DispatchCall, through which
 * the handler reads arguments and sets the result. Ids depend on the order of Add calls, so
 * members must not be reordered once a client has fetched ids.
 */
#include "dispatch_table.h"

#include <cwctype>

#include "drawcore/named_dispatch.h"
#include "variant_enum.h"
#include "../elements/out_values.h"

namespace drawcore {

namespace {

bool SameName(const std::wstring& a, const wchar_t* b) {
  size_t i = 0;
  for (; i < a.size() && b[i]; ++i)
    if (std::towlower(a[i]) != std::towlower(b[i])) return false;
  // Both names must end together, so "Item" doesn't match "Items".
  return i == a.size() && b[i] == 0;
}

VARIANT* Dereferenced(VARIANT* value) {
  while (value && value->vt == (VT_BYREF | VT_VARIANT)) value = value->pvarVal;
  return value;
}

}  // namespace

VARIANT* DispatchCall::Argument(UINT i) const {
  if (!params) return nullptr;
  // Automation stores arguments last to first, with named ones at the front. With 3 arguments of
  // which 1 is named, argument 0 is rgvarg[2], argument 1 is rgvarg[1] and argument 2 is missing.
  UINT positional = params->cArgs - params->cNamedArgs;
  if (i >= positional) return nullptr;
  return Dereferenced(&params->rgvarg[params->cArgs - 1 - i]);
}

HRESULT DispatchCall::ArgumentAs(UINT i, VARTYPE type, VARIANT* out) const {
  VARIANT* argument = Argument(i);
  // Callers pass an omitted optional argument as VT_ERROR, so it counts as missing; out isn't
  // touched then.
  if (!argument || argument->vt == VT_ERROR) return DISP_E_PARAMNOTFOUND;
  // VariantChangeType clears its destination first, so out has to be a valid VARIANT.
  VariantInit(out);
  return VariantChangeType(out, argument, 0, type);
}

VARIANT* DispatchCall::GiveValue() const {
  if (!params || params->cArgs == 0) return nullptr;
  for (UINT i = 0; i < params->cNamedArgs; ++i)
    if (params->rgdispidNamedArgs[i] == DISPID_PROPERTYPUT) return Dereferenced(&params->rgvarg[i]);
  // Without a named put value, the last argument in call order is taken, which is stored first.
  return Dereferenced(&params->rgvarg[0]);
}

HRESULT DispatchCall::ReturnLong(LONG value) const {
  return com::GiveResult(result, com::LongValue(value));
}

HRESULT DispatchCall::ReturnDouble(double value) const {
  return com::GiveResult(result, com::DoubleValue(value));
}

HRESULT DispatchCall::ReturnBool(bool value) const {
  return com::GiveResult(result, com::BoolValue(value));
}

HRESULT DispatchCall::ReturnString(const std::wstring& value) const {
  if (!result) return S_OK;
  VariantClear(result);
  result->vt = VT_BSTR;
  // The explicit length keeps null characters inside the text.
  result->bstrVal = SysAllocStringLen(value.c_str(), static_cast<UINT>(value.size()));
  return result->bstrVal ? S_OK : E_OUTOFMEMORY;
}

HRESULT DispatchCall::ReturnDispatch(IDispatch* object) const {
  if (!result) return S_OK;
  VariantClear(result);
  result->vt = VT_DISPATCH;
  result->pdispVal = object;
  if (object) object->AddRef();
  return S_OK;
}

HRESULT DispatchCall::ReturnUnknown(IUnknown* object) const {
  if (!result) return S_OK;
  VariantClear(result);
  IDispatch* dispatch = nullptr;
  if (object && SUCCEEDED(object->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)))) {
    result->vt = VT_DISPATCH;
    // The query already added a reference, which passes to the result; the VT_UNKNOWN path below
    // has to add one itself.
    result->pdispVal = dispatch;
    return S_OK;
  }
  result->vt = VT_UNKNOWN;
  result->punkVal = object;
  if (object) object->AddRef();
  return S_OK;
}

HRESULT DispatchCall::ReturnEnumerator(std::vector<VARIANT>& items) const {
  VariantEnum* enumerator = VariantEnum::Create(items);
  // Cleared before the checks, so the caller's items are released on every path.
  ClearAll(items);
  if (!enumerator) return E_OUTOFMEMORY;
  if (!result) {
    enumerator->Release();
    return S_OK;
  }
  VariantClear(result);
  result->vt = VT_UNKNOWN;
  // The reference from Create passes to the result.
  result->punkVal = static_cast<IEnumVARIANT*>(enumerator);
  return S_OK;
}

HRESULT IdsOfNames(std::initializer_list<const wchar_t*> members, LPOLESTR* names, UINT count, DISPID* ids) {
  DispatchTable table;
  // The table serves only for looking up names here, so it needs no handlers. The order of the
  // list fixes the ids the object switches on.
  for (const wchar_t* member : members) table.Add(member, nullptr);
  return table.GetIDsOfNames(names, count, ids);
}

HRESULT NoTypeInfo(UINT* count) { return GiveValue(0, count); }

HRESULT NamedDispatch::GetTypeInfoCount(UINT* count) { return NoTypeInfo(count); }

HRESULT NamedDispatch::GetTypeInfo(UINT, LCID, ITypeInfo**) { return E_NOTIMPL; }

HRESULT NamedDispatch::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
  return IdsOfNames(MemberNames(), names, count, ids);
}

void DispatchTable::Add(const std::wstring& name, Handler handler) {
  members_.emplace_back(name, std::move(handler));
}

HRESULT DispatchTable::GetIDsOfNames(LPOLESTR* names, UINT count, DISPID* ids) const {
  if (!names || !ids) return E_POINTER;
  if (count == 0) return E_INVALIDARG;
  HRESULT hr = S_OK;
  for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
  // The search doesn't stop at a match, so of two members with the same name the later one wins.
  for (size_t m = 0; m < members_.size(); ++m)
    if (names[0] && SameName(members_[m].first, names[0])) ids[0] = static_cast<DISPID>(m + 1);
  // Only the member name is resolved, not argument names. A request with more than one name
  // reports an unknown name, though ids[0] is still filled in if the member exists.
  if (ids[0] == DISPID_UNKNOWN || count > 1) hr = DISP_E_UNKNOWNNAME;
  return hr;
}

HRESULT DispatchTable::Invoke(DISPID member, WORD flags, DISPPARAMS* params, VARIANT* result) const {
  DispatchCall call{flags, params, result};
  // The incoming result is treated as uninitialised, so its old content isn't released. The
  // setters can then clear it without harm.
  if (result) VariantInit(result);
  if (member == DISPID_NEWENUM) return enumerator_ ? enumerator_(call) : DISP_E_MEMBERNOTFOUND;
  // Testing for less than 1 first keeps negative ids from turning into huge indexes in the cast.
  if (member < 1 || static_cast<size_t>(member) > members_.size()) return DISP_E_MEMBERNOTFOUND;
  return members_[member - 1].second(call);
}

}  // namespace drawcore
