// Initialising, clearing and copying automation values.
#include <cstring>

#include "com/dispatch.h"
#include "com/safearray.h"
#include "vartypes.h"

using com::detail::IsVariantBaseType;
using com::detail::ValueSize;

namespace {

// Flag bits other than VT_ARRAY and VT_BYREF are refused. VT_VARIANT needs one of those two flags,
// while VT_EMPTY and VT_NULL may not carry either, having no storage size.
bool IsValidType(VARTYPE vt) {
  VARTYPE base = vt & VT_TYPEMASK;
  if (vt & ~(VT_TYPEMASK | VT_ARRAY | VT_BYREF)) return false;
  if (vt & VT_ARRAY) return base == VT_VARIANT || ValueSize(base) != 0;
  if (vt & VT_BYREF) return base == VT_VARIANT || ValueSize(base) != 0;
  return IsVariantBaseType(base);
}

// Fills copy with a copy of source that owns its own resources.
HRESULT DuplicateInto(VARIANT* copy, const VARIANT* source) {
  *copy = *source;
  // The copy of a reference points at the same storage as the source, and neither owns it.
  if (source->vt & VT_BYREF) return S_OK;
  if (source->vt & VT_ARRAY) return SafeArrayCopy(source->parray, &copy->parray);
  switch (source->vt) {
    case VT_BSTR:
      if (source->bstrVal) {
        // Copying by byte length preserves embedded nulls and an odd number of bytes. A null BSTR
        // stays null.
        copy->bstrVal = SysAllocStringByteLen(reinterpret_cast<const char*>(source->bstrVal),
                                              SysStringByteLen(source->bstrVal));
        if (!copy->bstrVal) return E_OUTOFMEMORY;
      }
      return S_OK;
    case VT_UNKNOWN:
    case VT_DISPATCH:
      if (source->punkVal) source->punkVal->AddRef();
      return S_OK;
    default:
      return S_OK;
  }
}

// A by-value VARIANT of what the reference source points at, owning its own copy.
HRESULT DereferenceInto(VARIANT* copy, const VARIANT* source) {
  VARTYPE base = source->vt & ~VT_BYREF;
  if (!source->byref) return E_INVALIDARG;
  if (base == VT_VARIANT) {
    const VARIANT* target = source->pvarVal;
    if (target->vt == (VT_VARIANT | VT_BYREF)) return E_INVALIDARG;  // one level only
    VariantInit(copy);
    // The check above limits this to one more step: a reference to a VARIANT that itself refers to
    // a VT_I4 ends at the number.
    if (target->vt & VT_BYREF) return DereferenceInto(copy, target);
    return DuplicateInto(copy, target);
  }
  VARIANT value;
  VariantInit(&value);
  // This value only borrows the string, object or array pointed at and so must not be cleared;
  // DuplicateInto makes the copy that owns its resources.
  value.vt = base;
  if (base & VT_ARRAY)
    value.parray = *source->pparray;
  else
    std::memcpy(&value.llVal, source->byref, ValueSize(base));
  return DuplicateInto(copy, &value);
}

}  // namespace

void VariantInit(VARIANTARG* v) {
  if (!v) return;
  std::memset(v, 0, sizeof(VARIANT));
  v->vt = VT_EMPTY;
}

HRESULT VariantClear(VARIANTARG* v) {
  if (!v) return E_INVALIDARG;
  if (!IsValidType(v->vt)) return DISP_E_BADVARTYPE;
  if (v->vt & VT_BYREF) {
    // A reference owns nothing.
  } else if (v->vt & VT_ARRAY) {
    // On failure the function returns before the reset, so v still holds the array.
    if (HRESULT hr = SafeArrayDestroy(v->parray); FAILED(hr)) return hr;
  } else if (v->vt == VT_BSTR) {
    SysFreeString(v->bstrVal);
  } else if ((v->vt == VT_UNKNOWN || v->vt == VT_DISPATCH) && v->punkVal) {
    v->punkVal->Release();
  }
  // Resetting to VT_EMPTY drops the released pointer, so clearing again releases nothing twice.
  VariantInit(v);
  return S_OK;
}

HRESULT VariantCopy(VARIANTARG* dest, const VARIANTARG* source) {
  if (!dest || !source) return E_INVALIDARG;
  if (dest == source) return S_OK;
  if (!IsValidType(source->vt)) return DISP_E_BADVARTYPE;
  VARIANT copy;
  // The copy is complete before dest is cleared, so a failed copy leaves dest as it was. It also
  // matters when clearing dest would release the last hold on what source refers to.
  if (HRESULT hr = DuplicateInto(&copy, source); FAILED(hr)) return hr;
  if (HRESULT hr = VariantClear(dest); FAILED(hr)) {
    VariantClear(&copy);
    return hr;
  }
  *dest = copy;
  return S_OK;
}

HRESULT VariantCopyInd(VARIANT* dest, const VARIANTARG* source) {
  if (!dest || !source) return E_INVALIDARG;
  if (!(source->vt & VT_BYREF)) return VariantCopy(dest, source);
  if (!IsValidType(source->vt)) return DISP_E_BADVARTYPE;
  VARIANT copy;
  // DereferenceInto can fail before it writes anything, and the clear on that path needs a valid
  // type.
  VariantInit(&copy);
  if (HRESULT hr = DereferenceInto(&copy, source); FAILED(hr)) {
    VariantClear(&copy);
    return hr;
  }
  // The source may be dest itself or refer to data dest owns, so dest is cleared only after the
  // value has been copied out.
  if (HRESULT hr = VariantClear(dest); FAILED(hr)) {
    VariantClear(&copy);
    return hr;
  }
  *dest = copy;
  return S_OK;
}

namespace com {
namespace {

VARIANT Typed(VARTYPE type) {
  VARIANT value;
  VariantInit(&value);
  value.vt = type;
  return value;
}

}  // namespace

VARIANT LongValue(LONG number) {
  VARIANT value = Typed(VT_I4);
  value.lVal = number;
  return value;
}

VARIANT DoubleValue(double number) {
  VARIANT value = Typed(VT_R8);
  value.dblVal = number;
  return value;
}

VARIANT BoolValue(bool flag) {
  VARIANT value = Typed(VT_BOOL);
  value.boolVal = flag ? VARIANT_TRUE : VARIANT_FALSE;
  return value;
}

VARIANT TextValue(const wchar_t* text) {
  VARIANT value = Typed(VT_BSTR);
  // The VARIANT owns this string, so its receiver must clear it.
  value.bstrVal = SysAllocString(text ? text : L"");
  return value;
}

VARIANT LeftOutValue() {
  VARIANT value = Typed(VT_ERROR);
  // Automation marks an omitted optional argument with this error code.
  value.scode = DISP_E_PARAMNOTFOUND;
  return value;
}

// Takes over value in either case: it is cleared when nobody wants the result, otherwise its bits
// move into result and the caller must not clear it. A non-null result must be initialised,
// because its old content is released first.
HRESULT GiveResult(VARIANT* result, VARIANT value) {
  if (!result) {
    VariantClear(&value);
    return S_OK;
  }
  VariantClear(result);
  *result = value;
  return S_OK;
}

}  // namespace com
