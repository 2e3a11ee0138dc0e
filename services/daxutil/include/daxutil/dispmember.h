// The pieces the member tables of the data access modules' automation wrappers are written
// with (VexDispatchMember, drawcore/eng_automation.h): the kinds of a call, the wrapper's own
// interface reached from the object, and a member's answer made the call's result. An answer
// is taken by reference, so it is read after the call that filled it; it becomes the result
// when the call succeeds and a result is asked for, and is freed otherwise. The member
// templates below reach the wrapper's interface through Of and answer E_NOINTERFACE for an
// object without it.
#pragma once

#include <cstddef>
#include <span>

#include "com/bstr.h"
#include "com/dispatch.h"
#include "com/ref.h"
#include "com/variant.h"
#include "drawcore/eng_automation.h"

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

// A member's answer of type T read through Member of the wrapper's interface (reached
// through Of, E_NOINTERFACE without it) and made the call's result by Answer.
template <auto Of, auto Member, class T, auto Answer>
HRESULT Answered(IUnknown* o, VARIANT* r) {
  T value{};
  auto main = Of(o);
  return Answer(r, main ? (main.get()->*Member)(&value) : E_NOINTERFACE, value);
}

// The member's argument taken as it comes; a text check answers S_OK or the error that
// refuses the text.
inline HRESULT AnyText(BSTR) { return S_OK; }

// Read-only members: an object property (Application, Parent), a text, a number, a flag.
template <auto Of, auto Member>
HRESULT GetObject(IUnknown* o, WORD, VARIANT*, VARIANT* r) {
  return Answered<Of, Member, IDispatch*, Object>(o, r);
}
template <auto Of, auto Member>
HRESULT GetText(IUnknown* o, WORD, VARIANT*, VARIANT* r) {
  return Answered<Of, Member, BSTR, Text>(o, r);
}
template <auto Of, auto Member>
HRESULT GetLong(IUnknown* o, WORD, VARIANT*, VARIANT* r) {
  return Answered<Of, Member, LONG, Long>(o, r);
}
template <auto Of, auto Member>
HRESULT GetBool(IUnknown* o, WORD, VARIANT*, VARIANT* r) {
  return Answered<Of, Member, VARIANT_BOOL, Bool>(o, r);
}

// The put of a property with one argument, the first of the call's arguments.
template <auto Of, auto Setter, class Argument>
HRESULT PutValue(IUnknown* o, Argument value) {
  auto main = Of(o);
  return main ? (main.get()->*Setter)(value) : E_NOINTERFACE;
}

// Properties that are read and written: a text (put only when Admit takes it), a number, a flag.
template <auto Of, auto Get, auto Set, auto Admit = AnyText>
HRESULT TextProperty(IUnknown* o, WORD kind, VARIANT* a, VARIANT* r) {
  if (kind != kPut) return GetText<Of, Get>(o, kind, a, r);
  const HRESULT admitted = Admit(a[0].bstrVal);
  return FAILED(admitted) ? admitted : PutValue<Of, Set>(o, a[0].bstrVal);
}
template <auto Of, auto Get, auto Set>
HRESULT LongProperty(IUnknown* o, WORD kind, VARIANT* a, VARIANT* r) {
  return kind == kPut ? PutValue<Of, Set>(o, a[0].lVal) : GetLong<Of, Get>(o, kind, a, r);
}
template <auto Of, auto Get, auto Set>
HRESULT BoolProperty(IUnknown* o, WORD kind, VARIANT* a, VARIANT* r) {
  return kind == kPut ? PutValue<Of, Set>(o, a[0].boolVal) : GetBool<Of, Get>(o, kind, a, r);
}

// A method without arguments or answer (Delete, Activate).
template <auto Of, auto Method>
HRESULT Call(IUnknown* o, WORD, VARIANT*, VARIANT*) {
  auto main = Of(o);
  return main ? (main.get()->*Method)() : E_NOINTERFACE;
}

// A collection's Item (by the argument as given), Count, _NewEnum and Add (by name).
template <auto Of>
HRESULT CollectionItem(IUnknown* o, WORD, VARIANT* a, VARIANT* r) {
  IDispatch* item = nullptr;
  auto main = Of(o);
  return Object(r, main ? main->Item(a[0], &item) : E_NOINTERFACE, item);
}
template <auto Of>
HRESULT CollectionCount(IUnknown* o, WORD, VARIANT*, VARIANT* r) {
  LONG count = 0;
  auto main = Of(o);
  return Long(r, main ? main->get_Count(&count) : E_NOINTERFACE, count);
}
template <auto Of>
HRESULT CollectionEnum(IUnknown* o, WORD, VARIANT*, VARIANT* r) {
  IUnknown* items = nullptr;
  auto main = Of(o);
  return Unknown(r, main ? main->get__NewEnum(&items) : E_NOINTERFACE, items);
}
template <auto Of>
HRESULT CollectionAdd(IUnknown* o, WORD, VARIANT* a, VARIANT* r) {
  IDispatch* made = nullptr;
  auto main = Of(o);
  return Object(r, main ? main->Add(a[0].bstrVal, &made) : E_NOINTERFACE, made);
}

// The table of a dispatch interface's members.
template <size_t N>
constexpr VexDispatchTable TableOf(REFIID dispatchInterface, const VexDispatchMember (&members)[N]) {
  return {dispatchInterface, members, static_cast<UINT>(N)};
}

// A class and the member table its dispatch is made from.
struct ClassTable {
  const CLSID* clsid;
  const VexDispatchTable* table;
};

// The module's tables given to the engine (while the module is loaded), or taken back (before
// it leaves).
inline void RegisterTables(std::span<const ClassTable> tables) {
  for (const ClassTable& entry : tables) EngRegisterDispatchTable(*entry.clsid, entry.table);
}
inline void UnregisterTables(std::span<const ClassTable> tables) {
  for (const ClassTable& entry : tables) EngUnregisterDispatchTable(*entry.clsid, entry.table);
}

}  // namespace dispmember
