// The pieces the member tables of the data access modules' automation wrappers are written
// with (VexDispatchMember, drawcore/eng_automation.h): the kinds of a call, the wrapper's own
// interface reached from the object, and a member's answer made the call's result. An answer
// is taken by reference, so it is read after the call that filled it; it becomes the result
// when the call succeeds and a result is asked for, and is freed otherwise.
#pragma once

#include "com/bstr.h"
#include "com/dispatch.h"
#include "com/ref.h"
#include "com/variant.h"

namespace dispmember {

inline constexpr WORD kGet = DISPATCH_PROPERTYGET;
inline constexpr WORD kPut = DISPATCH_PROPERTYPUT;
inline constexpr WORD kMethod = DISPATCH_METHOD;

// The object's interface I; null when it has none.
template <class I>
com::Ref<I> Main(IUnknown* object, REFIID iid) {
  com::Ref<I> main;
  object->QueryInterface(iid, main.put_void());
  return main;
}

inline HRESULT Text(VARIANT* r, HRESULT hr, BSTR& text) {
  if (SUCCEEDED(hr) && r) r->vt = VT_BSTR, r->bstrVal = text;
  else SysFreeString(text);
  return hr;
}
inline HRESULT Object(VARIANT* r, HRESULT hr, IDispatch*& object) {
  if (SUCCEEDED(hr) && object && r) r->vt = VT_DISPATCH, r->pdispVal = object;
  else if (object) object->Release();
  return hr;
}
inline HRESULT Unknown(VARIANT* r, HRESULT hr, IUnknown*& object) {
  if (SUCCEEDED(hr) && object && r) r->vt = VT_UNKNOWN, r->punkVal = object;
  else if (object) object->Release();
  return hr;
}
inline HRESULT Long(VARIANT* r, HRESULT hr, LONG& value) {
  if (SUCCEEDED(hr) && r) r->vt = VT_I4, r->lVal = value;
  return hr;
}
inline HRESULT Bool(VARIANT* r, HRESULT hr, VARIANT_BOOL& value) {
  if (SUCCEEDED(hr) && r) r->vt = VT_BOOL, r->boolVal = value;
  return hr;
}

// A member that reads an object property (Application, Parent) of the wrapper's interface,
// reached through Of.
template <auto Of, auto Member>
HRESULT GetObject(IUnknown* o, WORD, VARIANT*, VARIANT* r) {
  IDispatch* out = nullptr;
  auto main = Of(o);
  return Object(r, main ? (main.get()->*Member)(&out) : E_NOINTERFACE, out);
}

}  // namespace dispmember
