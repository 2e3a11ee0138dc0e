// Calls of automation members by name, as automation clients make them: arguments of a
// call, its answer, and property gets, puts and method calls through IDispatch.
#pragma once

#include <string>
#include <vector>

#include "com/bstr.h"
#include "com/dispatch.h"
#include "com/ref.h"
#include "com/variant.h"

namespace shell::testing {

// A test's namespace takes these with `using namespace shell::testing::automation;`.
inline namespace automation {

// One argument of a call by name.
struct Arg {
  VARIANT value;
  Arg(const wchar_t* text) {
    VariantInit(&value);
    value.vt = VT_BSTR;
    value.bstrVal = SysAllocString(text);
  }
  Arg(int number) {
    VariantInit(&value);
    value.vt = VT_I4;
    value.lVal = number;
  }
  Arg(double number) {
    VariantInit(&value);
    value.vt = VT_R8;
    value.dblVal = number;
  }
  Arg(IDispatch* object) {
    VariantInit(&value);
    value.vt = VT_DISPATCH;
    value.pdispVal = object;
    object->AddRef();
  }
  Arg(const Arg& other) {
    VariantInit(&value);
    VariantCopy(&value, &other.value);
  }
  ~Arg() { VariantClear(&value); }
};

// The answer of a call: its result code and value.
struct Answer {
  HRESULT hr = E_FAIL;
  VARIANT value;
  Answer() { VariantInit(&value); }
  Answer(const Answer&) = delete;
  Answer(Answer&& other) noexcept : hr(other.hr), value(other.value) { VariantInit(&other.value); }
  ~Answer() { VariantClear(&value); }
  std::wstring Text() const { return value.vt == VT_BSTR && value.bstrVal ? value.bstrVal : L"?"; }
  double Number() const {
    VARIANT converted;
    VariantInit(&converted);
    double number = -999;
    if (SUCCEEDED(VariantChangeType(&converted, const_cast<VARIANT*>(&value), 0, VT_R8))) number = converted.dblVal;
    return number;
  }
  com::Ref<IDispatch> Object() const {
    return value.vt == VT_DISPATCH ? com::Ref<IDispatch>(value.pdispVal) : com::Ref<IDispatch>();
  }
};

// The text of a string handed out by a call, which it frees.
inline std::wstring Take(BSTR text) {
  std::wstring taken = text ? text : L"";
  SysFreeString(text);
  return taken;
}

inline Answer Call(IDispatch* object, const wchar_t* name, WORD kind, std::vector<Arg> arguments = {}) {
  Answer answer;
  if (!object) return answer;
  DISPID id = DISPID_UNKNOWN;
  auto* names = const_cast<LPOLESTR>(name);
  answer.hr = object->GetIDsOfNames(IID_NULL, &names, 1, 0, &id);
  if (FAILED(answer.hr)) return answer;
  std::vector<VARIANT> reversed;
  for (auto it = arguments.rbegin(); it != arguments.rend(); ++it) reversed.push_back(it->value);
  DISPID put = DISPID_PROPERTYPUT;
  DISPPARAMS params{reversed.data(), kind == DISPATCH_PROPERTYPUT ? &put : nullptr,
                    static_cast<UINT>(reversed.size()), kind == DISPATCH_PROPERTYPUT ? 1u : 0u};
  answer.hr = object->Invoke(id, IID_NULL, 0, kind, &params, &answer.value, nullptr, nullptr);
  return answer;
}
inline Answer Get(IDispatch* object, const wchar_t* name, std::vector<Arg> arguments = {}) {
  return Call(object, name, DISPATCH_PROPERTYGET, std::move(arguments));
}
inline HRESULT Put(IDispatch* object, const wchar_t* name, Arg value) {
  return Call(object, name, DISPATCH_PROPERTYPUT, {value}).hr;
}
inline Answer Method(IDispatch* object, const wchar_t* name, std::vector<Arg> arguments = {}) {
  return Call(object, name, DISPATCH_METHOD, std::move(arguments));
}

}  // namespace automation
}  // namespace shell::testing
