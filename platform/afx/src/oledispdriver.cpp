/*
 * Calls members of an automation object with ordinary C arguments. Calls and property accesses end
 * in InvokeHelperV, which turns each byte of a zero-terminated code string into a VARIANT, passes
 * them to IDispatch::Invoke and converts the result to the caller's type. The driver holds one
 * dispatch pointer, and m_bAutoRelease tells whether it must release it. m_hrLast keeps the
 * outcome of the latest creation or call.
 */
#include "afx/oledispdriver.h"

#include <cstdarg>
#include <cstring>
#include <vector>

#include "com/bstr.h"
#include "com/runtime.h"

namespace {

constexpr VARTYPE kByReferenceCode = 0x4C;  // VTS_PVARIANT

// One argument taken from the C arguments as its VTS_ code says; the variant owns copies.
VARIANT TakeArgument(BYTE code, va_list& arguments) {
  VARIANT value;
  VariantInit(&value);
  value.vt = code;
  switch (code) {
    // Variable arguments are promoted: a short arrives as int and a float as double, so they must
    // be read at that size and narrowed afterwards.
    case VT_I2: value.iVal = static_cast<SHORT>(va_arg(arguments, int)); break;
    case VT_I4: value.lVal = va_arg(arguments, LONG); break;
    case VT_R4: value.fltVal = static_cast<float>(va_arg(arguments, double)); break;
    case VT_R8: value.dblVal = va_arg(arguments, double); break;
    case VT_DATE: value.date = va_arg(arguments, double); break;
    // Automation's true is -1, so a nonzero BOOL such as 1 is mapped rather than copied.
    case VT_BOOL: value.boolVal = va_arg(arguments, BOOL) ? VARIANT_TRUE : VARIANT_FALSE; break;
    case VT_ERROR: value.scode = va_arg(arguments, SCODE); break;
    case VT_BSTR: {
      const wchar_t* text = va_arg(arguments, const wchar_t*);
      value.bstrVal = SysAllocString(text ? text : L"");
      break;
    }
    case VT_DISPATCH:
    case VT_UNKNOWN:
      value.punkVal = va_arg(arguments, IUnknown*);
      // Balances the release done when InvokeHelperV clears the variant after the call.
      if (value.punkVal) value.punkVal->AddRef();
      break;
    case VT_VARIANT: {
      const VARIANT* given = va_arg(arguments, const VARIANT*);
      // VariantCopy clears its destination first, so the variant must hold a valid type by then. A
      // null pointer leaves it empty.
      value.vt = VT_EMPTY;
      if (given) VariantCopy(&value, given);
      break;
    }
    case kByReferenceCode:
      // Points at the caller's own variant, so the called member can write to it. VariantClear
      // does not free what a by-reference variant points to.
      value.vt = VT_BYREF | VT_VARIANT;
      value.pvarVal = va_arg(arguments, VARIANT*);
      break;
    default: value.vt = VT_EMPTY; break;
  }
  return value;
}

// The call's result converted into the caller's variable of that type.
HRESULT StoreResult(VARIANT& returned, VARTYPE type, void* result) {
  if (type == VT_VARIANT) {
    *static_cast<VARIANT*>(result) = returned;
    // The contents moved to the caller bit for bit; emptying the source keeps the VariantClear in
    // InvokeHelperV from freeing them.
    VariantInit(&returned);
    return S_OK;
  }
  VARIANT converted;
  VariantInit(&converted);
  // Lets the object answer in another type: a returned VT_I4 of 7 asked for as VT_BSTR arrives as
  // "7".
  HRESULT hr = VariantChangeType(&converted, &returned, 0, type);
  if (FAILED(hr)) return hr;
  switch (type) {
    case VT_I2: *static_cast<SHORT*>(result) = converted.iVal; break;
    case VT_I4: *static_cast<LONG*>(result) = converted.lVal; break;
    case VT_R4: *static_cast<float*>(result) = converted.fltVal; break;
    case VT_R8: *static_cast<double*>(result) = converted.dblVal; break;
    case VT_DATE: *static_cast<double*>(result) = converted.date; break;
    case VT_BOOL: *static_cast<BOOL*>(result) = converted.boolVal != VARIANT_FALSE; break;
    case VT_ERROR: *static_cast<SCODE*>(result) = converted.scode; break;
    // Strings and interface pointers are handed over without clearing the converted value, so the
    // caller must free the string or release the pointer.
    case VT_BSTR: *static_cast<BSTR*>(result) = converted.bstrVal; return S_OK;
    case VT_DISPATCH:
    case VT_UNKNOWN: *static_cast<IUnknown**>(result) = converted.punkVal; return S_OK;
    default: VariantClear(&converted); return DISP_E_BADVARTYPE;
  }
  return S_OK;
}

}  // namespace

COleDispatchDriver::COleDispatchDriver(const COleDispatchDriver& other)
    : m_lpDispatch(other.m_lpDispatch), m_bAutoRelease(TRUE) {
  // A copy owns a reference of its own, even if the source driver was attached without ownership.
  if (m_lpDispatch) m_lpDispatch->AddRef();
}

COleDispatchDriver& COleDispatchDriver::operator=(const COleDispatchDriver& other) {
  if (this != &other) {
    // The new reference is taken before the old one is dropped: both drivers may hold the same
    // object, and the release could otherwise destroy it.
    if (other.m_lpDispatch) other.m_lpDispatch->AddRef();
    ReleaseDispatch();
    m_lpDispatch = other.m_lpDispatch;
    m_bAutoRelease = TRUE;
  }
  return *this;
}

BOOL COleDispatchDriver::CreateDispatch(REFCLSID clsid) {
  ReleaseDispatch();
  m_hrLast = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, reinterpret_cast<void**>(&m_lpDispatch));
  if (FAILED(m_hrLast)) m_lpDispatch = nullptr;
  m_bAutoRelease = TRUE;
  return m_lpDispatch != nullptr;
}

void COleDispatchDriver::AttachDispatch(LPDISPATCH dispatch, BOOL autoRelease) {
  ReleaseDispatch();
  // No reference is added. With autoRelease the caller's reference passes to the driver; without
  // it the caller must keep the object alive.
  m_lpDispatch = dispatch;
  m_bAutoRelease = autoRelease;
}

// Gives up the pointer without releasing it, so a reference the driver owned becomes the caller's
// to release.
LPDISPATCH COleDispatchDriver::DetachDispatch() {
  LPDISPATCH dispatch = m_lpDispatch;
  m_lpDispatch = nullptr;
  return dispatch;
}

void COleDispatchDriver::ReleaseDispatch() {
  if (m_lpDispatch && m_bAutoRelease) m_lpDispatch->Release();
  m_lpDispatch = nullptr;
}

HRESULT COleDispatchDriver::InvokeHelper(DISPID member, WORD flags, VARTYPE returnType, void* result,
                                         const BYTE* paramInfo, ...) {
  va_list arguments;
  va_start(arguments, paramInfo);
  HRESULT hr = InvokeHelperV(member, flags, returnType, result, paramInfo, arguments);
  va_end(arguments);
  return hr;
}

HRESULT COleDispatchDriver::InvokeHelperV(DISPID member, WORD flags, VARTYPE returnType, void* result,
                                          const BYTE* paramInfo, va_list arguments) {
  if (!m_lpDispatch) return m_hrLast = E_UNEXPECTED;
  std::vector<VARIANT> values;
  va_list taken;
  // TakeArgument advances the list by reference, which needs a real local va_list: on some
  // platforms the type is an array, and a parameter of it is only a pointer.
  va_copy(taken, arguments);
  for (const BYTE* code = paramInfo; code && *code; ++code) values.push_back(TakeArgument(*code, taken));
  va_end(taken);
  // DISPPARAMS expects the last argument first. These are bitwise copies that share strings and
  // references with values, so only values is cleared below; clearing both would free them twice.
  std::vector<VARIANT> reversed(values.rbegin(), values.rend());
  DISPID putId = DISPID_PROPERTYPUT;
  bool put = flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF);
  // A property put must name its new value DISPID_PROPERTYPUT. The value is the last C argument
  // and so comes first after reversal: index 3 and value 9 go out as {9, 3} with two arguments,
  // one of them named.
  DISPPARAMS params{reversed.data(), put ? &putId : nullptr, static_cast<UINT>(reversed.size()), put ? 1u : 0u};
  VARIANT returned;
  VariantInit(&returned);
  m_hrLast = m_lpDispatch->Invoke(member, IID_NULL, LOCALE_USER_DEFAULT, flags, &params,
                                  returnType == VT_EMPTY ? nullptr : &returned, nullptr, nullptr);
  // A result that cannot be converted turns m_hrLast into a failure although the member itself has
  // run.
  if (SUCCEEDED(m_hrLast) && returnType != VT_EMPTY && result) m_hrLast = StoreResult(returned, returnType, result);
  VariantClear(&returned);
  for (VARIANT& value : values) VariantClear(&value);
  return m_hrLast;
}

HRESULT COleDispatchDriver::GetProperty(DISPID member, VARTYPE type, void* value) {
  return InvokeHelper(member, DISPATCH_PROPERTYGET, type, value, nullptr);
}

HRESULT COleDispatchDriver::SetProperty(DISPID member, VARTYPE type, ...) {
  va_list arguments;
  va_start(arguments, type);
  HRESULT hr = SetPropertyV(member, type, arguments);
  va_end(arguments);
  return hr;
}

HRESULT COleDispatchDriver::SetPropertyV(DISPID member, VARTYPE type, va_list arguments) {
  const BYTE code[2] = {static_cast<BYTE>(type), 0};
  // Object pointers are assigned by reference and other types by value, which automation treats as
  // two separate operations.
  WORD flags = (type == VT_DISPATCH || type == VT_UNKNOWN) ? DISPATCH_PROPERTYPUTREF : DISPATCH_PROPERTYPUT;
  return InvokeHelperV(member, flags, VT_EMPTY, nullptr, code, arguments);
}
