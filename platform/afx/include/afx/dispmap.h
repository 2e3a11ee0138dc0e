// Dispatch maps: the automation members a command target offers through IDispatch,
// reached by name (case-insensitive) and called with arguments converted to the C++ types
// of the member.
//
//   BEGIN_DISPATCH_MAP(KalThing, CCmdTarget)
//     DISP_FUNCTION(KalThing, "Scale", Scale, VT_R8, VTS_R8 VTS_I4)
//     DISP_PROPERTY_EX(KalThing, "Name", GetName, SetName, VT_BSTR)
//     DISP_PROPERTY_NOTIFY(KalThing, "Count", m_count, OnCountChanged, VT_I4)
//   END_DISPATCH_MAP()
//
// Members are numbered by position (low word, from 1) and by the depth of their class's
// map below the root (high word), so a base class's members keep their numbers in every
// derived class. Argument types come from the C++ signature; the VTS_ list may ask for a
// different automation type (VTS_BOOL for a BOOL parameter), and the result is converted
// to the declared VT_ type. String results (BSTR) and object results pass their ownership
// to the caller.
#pragma once

#include <tuple>
#include <type_traits>
#include <utility>

#include "afx/classmap.h"
#include "afx/cmdtarget.h"
#include "afx/cstring.h"
#include "com/dispatch.h"

struct AFX_DISPMAP_ENTRY;
using AFX_DISPFN = HRESULT (*)(CCmdTarget* target, const AFX_DISPMAP_ENTRY& entry, DISPPARAMS& params,
                               VARIANT* result, UINT* argErr);

struct AFX_DISPMAP_ENTRY {
  const char* lpszName;    // null ends the map
  DISPID lDispID;          // DISPID_UNKNOWN: numbered by position
  const char* lpszParams;  // VTS_ codes of the parameters (methods)
  VARTYPE vt;              // a method's result type, a property's type
  bool isProperty;
  AFX_DISPFN pfnGet;  // a method's call, a property's read (null: write-only)
  AFX_DISPFN pfnSet;  // a property's write (null: read-only)
};

struct AFX_DISPMAP {
  const AFX_DISPMAP* (*pfnGetBaseMap)();  // null for the root
  const AFX_DISPMAP_ENTRY* lpEntries;
};

// Parameter codes (the automation type of each parameter, as one character each).
#define VTS_NONE ""
#define VTS_I2 "\x02"
#define VTS_I4 "\x03"
#define VTS_R4 "\x04"
#define VTS_R8 "\x05"
#define VTS_DATE "\x07"
#define VTS_BSTR "\x08"
#define VTS_DISPATCH "\x09"
#define VTS_SCODE "\x0A"
#define VTS_BOOL "\x0B"
#define VTS_VARIANT "\x0C"
#define VTS_UNKNOWN "\x0D"
#define VTS_PVARIANT "\x4C"  // VARIANT*: the caller's value itself, by reference

namespace afx_disp {

// Converts an automation argument to a C++ parameter type. Load fills the holder from the
// caller's value; Get gives the parameter. The holder owns what conversion allocated.
template <class T>
struct Arg;

struct ArgBase {
  VARIANT v;
  ArgBase() { VariantInit(&v); }
  ~ArgBase() { VariantClear(&v); }
  ArgBase(const ArgBase&) = delete;
  ArgBase& operator=(const ArgBase&) = delete;
  HRESULT Convert(VARIANT* source, VARTYPE type) { return VariantChangeType(&v, source, 0, type); }
};

template <class T, VARTYPE Natural>
struct ScalarArg : ArgBase {
  HRESULT Load(VARIANT* source, VARTYPE declared) {
    asBool = declared == VT_BOOL && Natural != VT_BOOL;
    VARTYPE type = Natural;
    if (asBool) type = VT_BOOL;
    if (declared == VT_DATE && Natural == VT_R8) type = VT_DATE;
    return Convert(source, type);
  }
  T Get() const {
    if (asBool) return static_cast<T>(v.boolVal != VARIANT_FALSE);
    if constexpr (Natural == VT_I2) return static_cast<T>(v.iVal);
    if constexpr (Natural == VT_I4) return static_cast<T>(v.lVal);
    if constexpr (Natural == VT_R4) return static_cast<T>(v.fltVal);
    if constexpr (Natural == VT_R8) return static_cast<T>(v.vt == VT_DATE ? v.date : v.dblVal);
    if constexpr (Natural == VT_BOOL) return static_cast<T>(v.boolVal != VARIANT_FALSE);
  }
  bool asBool = false;
};

template <> struct Arg<short> : ScalarArg<short, VT_I2> {};
template <> struct Arg<int> : ScalarArg<int, VT_I4> {};
template <> struct Arg<long> : ScalarArg<long, VT_I4> {};
template <> struct Arg<unsigned> : ScalarArg<unsigned, VT_I4> {};
template <> struct Arg<float> : ScalarArg<float, VT_R4> {};
template <> struct Arg<double> : ScalarArg<double, VT_R8> {};
template <> struct Arg<bool> : ScalarArg<bool, VT_BOOL> {};

template <>
struct Arg<const wchar_t*> : ArgBase {
  HRESULT Load(VARIANT* source, VARTYPE) { return Convert(source, VT_BSTR); }
  const wchar_t* Get() const { return v.bstrVal ? v.bstrVal : L""; }
};
template <>
struct Arg<wchar_t*> : ArgBase {  // BSTR: the callee reads it, the caller keeps it
  HRESULT Load(VARIANT* source, VARTYPE) { return Convert(source, VT_BSTR); }
  wchar_t* Get() const { return v.bstrVal; }
};
template <>
struct Arg<CString> : ArgBase {
  HRESULT Load(VARIANT* source, VARTYPE) { return Convert(source, VT_BSTR); }
  CString Get() const { return CString(v.bstrVal, static_cast<int>(SysStringLen(v.bstrVal))); }
};
template <>
struct Arg<IDispatch*> : ArgBase {
  HRESULT Load(VARIANT* source, VARTYPE) { return Convert(source, VT_DISPATCH); }
  IDispatch* Get() const { return v.pdispVal; }
};
template <>
struct Arg<IUnknown*> : ArgBase {
  HRESULT Load(VARIANT* source, VARTYPE) { return Convert(source, VT_UNKNOWN); }
  IUnknown* Get() const { return v.punkVal; }
};
template <>
struct Arg<VARIANT> : ArgBase {
  HRESULT Load(VARIANT* source, VARTYPE) { return VariantCopyInd(&v, source); }
  const VARIANT& Get() const { return v; }
};
template <>
struct Arg<VARIANT*> {
  HRESULT Load(VARIANT* source, VARTYPE) {
    p = source->vt == (VT_BYREF | VT_VARIANT) ? source->pvarVal : source;
    return S_OK;
  }
  VARIANT* Get() const { return p; }
  VARIANT* p = nullptr;
};

template <class T>
using ArgOf = Arg<std::remove_cvref_t<T>>;

// Puts a C++ result into an automation value (the value is VT_EMPTY before).
inline void Put(VARIANT* r, short x) { r->vt = VT_I2, r->iVal = x; }
inline void Put(VARIANT* r, int x) { r->vt = VT_I4, r->lVal = x; }
inline void Put(VARIANT* r, long x) { r->vt = VT_I4, r->lVal = static_cast<LONG>(x); }
inline void Put(VARIANT* r, unsigned x) { r->vt = VT_I4, r->lVal = static_cast<LONG>(x); }
inline void Put(VARIANT* r, float x) { r->vt = VT_R4, r->fltVal = x; }
inline void Put(VARIANT* r, double x) { r->vt = VT_R8, r->dblVal = x; }
inline void Put(VARIANT* r, bool x) { r->vt = VT_BOOL, r->boolVal = x ? VARIANT_TRUE : VARIANT_FALSE; }
inline void Put(VARIANT* r, wchar_t* x) { r->vt = VT_BSTR, r->bstrVal = x; }  // BSTR: ownership passes
inline void Put(VARIANT* r, const wchar_t* x) { r->vt = VT_BSTR, r->bstrVal = SysAllocString(x); }
inline void Put(VARIANT* r, const CString& x) {
  r->vt = VT_BSTR, r->bstrVal = SysAllocStringLen(x.GetString(), static_cast<UINT>(x.GetLength()));
}
inline void Put(VARIANT* r, IDispatch* x) { r->vt = VT_DISPATCH, r->pdispVal = x; }  // the reference passes
inline void Put(VARIANT* r, IUnknown* x) { r->vt = VT_UNKNOWN, r->punkVal = x; }
inline void Put(VARIANT* r, VARIANT x) { *r = x; }

// Converts a member's result to the declared type and hands it to the caller (or frees it
// when the caller wants no result).
HRESULT DeliverResult(VARIANT& value, VARTYPE declared, VARIANT* result);
// The automation type the VTS_ list declares for parameter index; VT_EMPTY when absent.
VARTYPE DeclaredType(const char* vts, size_t index);
// Converts failure codes of argument conversion to what Invoke reports.
HRESULT ArgumentError(HRESULT hr, UINT index, UINT* argErr);

template <auto Fn, class C, class R, class... A, size_t... I>
HRESULT CallWith(CCmdTarget* t, const AFX_DISPMAP_ENTRY& e, DISPPARAMS& p, VARIANT* result, UINT* argErr,
                 std::index_sequence<I...>) {
  if (p.cArgs != sizeof...(I)) return DISP_E_BADPARAMCOUNT;
  std::tuple<ArgOf<A>...> args;
  [[maybe_unused]] auto load = [&](auto& arg, UINT index) {
    UINT position = p.cArgs - 1 - index;  // arguments arrive last first
    VARTYPE declared = e.isProperty ? e.vt : DeclaredType(e.lpszParams, index);
    return ArgumentError(arg.Load(&p.rgvarg[position], declared), position, argErr);
  };
  HRESULT hr = S_OK;
  ((hr = SUCCEEDED(hr) ? load(std::get<I>(args), I) : hr), ...);
  if (FAILED(hr)) return hr;
  auto* target = static_cast<C*>(t);
  VARIANT value;
  VariantInit(&value);
  if constexpr (std::is_void_v<R>)
    (target->*Fn)(std::get<I>(args).Get()...);
  else
    Put(&value, (target->*Fn)(std::get<I>(args).Get()...));
  return DeliverResult(value, e.vt, result);
}

template <class>
struct Params;
template <class C, class R, class... A>
struct Params<R (C::*)(A...)> {
  template <auto Fn>
  static HRESULT Call(CCmdTarget* t, const AFX_DISPMAP_ENTRY& e, DISPPARAMS& p, VARIANT* r, UINT* argErr) {
    return CallWith<Fn, C, R, A...>(t, e, p, r, argErr, std::index_sequence_for<A...>{});
  }
};
template <class C, class R, class... A>
struct Params<R (C::*)(A...) const> : Params<R (C::*)(A...)> {};

// A method, or a property's read function.
template <auto Fn>
constexpr AFX_DISPFN Method() {
  if constexpr (std::is_same_v<decltype(Fn), void (CCmdTarget::*)()>)
    return nullptr;  // GetNotSupported
  else
    return &Params<decltype(Fn)>::template Call<Fn>;
}

// A property's write function: the value is the one argument.
template <auto Fn>
constexpr AFX_DISPFN Setter() {
  if constexpr (std::is_same_v<decltype(Fn), void (CCmdTarget::*)()>)
    return nullptr;  // SetNotSupported
  else
    return &Params<decltype(Fn)>::template Call<Fn>;
}

template <class>
struct DataMember;
template <class C, class T>
struct DataMember<T C::*> {
  using Class = C;
  using Type = T;
};

template <auto Member>
HRESULT GetMember(CCmdTarget* t, const AFX_DISPMAP_ENTRY& e, DISPPARAMS&, VARIANT* result, UINT*) {
  using D = DataMember<decltype(Member)>;
  VARIANT value;
  VariantInit(&value);
  Put(&value, static_cast<typename D::Class*>(t)->*Member);
  return DeliverResult(value, e.vt, result);
}

template <auto Member, auto Notify>
HRESULT SetMember(CCmdTarget* t, const AFX_DISPMAP_ENTRY& e, DISPPARAMS& p, VARIANT*, UINT* argErr) {
  using D = DataMember<decltype(Member)>;
  ArgOf<typename D::Type> arg;
  HRESULT hr = ArgumentError(arg.Load(&p.rgvarg[0], e.vt), 0, argErr);
  if (FAILED(hr)) return hr;
  auto* target = static_cast<typename D::Class*>(t);
  target->*Member = arg.Get();
  if constexpr (!std::is_same_v<decltype(Notify), std::nullptr_t>) (target->*Notify)();
  return S_OK;
}

}  // namespace afx_disp

// Finds the member of a name (case-insensitive), most derived class first; DISPID_UNKNOWN
// when none.
DISPID AfxFindDispatchName(const AFX_DISPMAP* map, const wchar_t* name);
// The member of an id; null when none.
const AFX_DISPMAP_ENTRY* AfxFindDispatchEntry(const AFX_DISPMAP* map, DISPID id);

#define DECLARE_DISPATCH_MAP() AFX_DECLARE_CLASS_MAP(AFX_DISPMAP, DispatchMap)

#define BEGIN_DISPATCH_MAP(theClass, baseClass) AFX_BEGIN_CLASS_MAP(theClass, baseClass, AFX_DISPMAP, DispatchMap, AFX_DISPMAP_ENTRY)

#define END_DISPATCH_MAP() AFX_END_CLASS_MAP(AFX_DISPMAP, DispatchMap, nullptr, DISPID_UNKNOWN, nullptr, VT_EMPTY, false, nullptr, nullptr)

#define DISP_FUNCTION_ID(theClass, szExternalName, dispid, pfnMember, vtRetVal, vtsParams) \
  {szExternalName, dispid, vtsParams, vtRetVal, false, afx_disp::Method<&theClass::pfnMember>(), nullptr},
#define DISP_FUNCTION(theClass, szExternalName, pfnMember, vtRetVal, vtsParams) \
  DISP_FUNCTION_ID(theClass, szExternalName, DISPID_UNKNOWN, pfnMember, vtRetVal, vtsParams)
#define DISP_PROPERTY_EX_ID(theClass, szExternalName, dispid, pfnGet, pfnSet, vtPropType)                    \
  {szExternalName, dispid, VTS_NONE, vtPropType, true, afx_disp::Method<&theClass::pfnGet>(),                 \
   afx_disp::Setter<&theClass::pfnSet>()},
#define DISP_PROPERTY_EX(theClass, szExternalName, pfnGet, pfnSet, vtPropType) \
  DISP_PROPERTY_EX_ID(theClass, szExternalName, DISPID_UNKNOWN, pfnGet, pfnSet, vtPropType)
#define DISP_PROPERTY_NOTIFY(theClass, szExternalName, memberName, pfnAfterSet, vtPropType)               \
  {szExternalName, DISPID_UNKNOWN, VTS_NONE, vtPropType, true, &afx_disp::GetMember<&theClass::memberName>, \
   &afx_disp::SetMember<&theClass::memberName, &theClass::pfnAfterSet>},
#define DISP_PROPERTY(theClass, szExternalName, memberName, vtPropType)                                   \
  {szExternalName, DISPID_UNKNOWN, VTS_NONE, vtPropType, true, &afx_disp::GetMember<&theClass::memberName>, \
   &afx_disp::SetMember<&theClass::memberName, nullptr>},
