// Conversion of automation values between types. Scalars pass through one of two exact
// forms, a 64-bit integer or a double; strings are read and written in the locale's form
// (com/locale.h): its decimal separator, dates and boolean words.
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cwchar>
#include <cwctype>
#include <limits>
#include <optional>
#include <string>

#include "com/dispatch.h"
#include "com/locale.h"
#include "com/safearray.h"
#include "datetext.h"
#include "vartypes.h"

namespace {

// A scalar on its way between two types.
struct Number {
  // Tells which member holds the value: whole when true, real when false. A default Number is the
  // integer 0, which is what VT_EMPTY converts to.
  bool integral = true;
  long long whole = 0;
  double real = 0.0;
  double AsDouble() const { return integral ? static_cast<double>(whole) : real; }
};

// VT_ERROR, VT_NULL and VT_EMPTY are not scalars here, so Convert refuses them as targets unless
// the source already has that type.
bool IsScalar(VARTYPE vt) {
  switch (vt) {
    case VT_I1: case VT_UI1: case VT_I2: case VT_UI2: case VT_I4: case VT_UI4: case VT_I8:
    case VT_UI8: case VT_INT: case VT_UINT: case VT_R4: case VT_R8: case VT_CY: case VT_DATE:
    case VT_BOOL:
      return true;
    default:
      return false;
  }
}

// The view points into the BSTR and must not outlive it. The length comes from the BSTR, so
// embedded nulls stay part of the text, and a null BSTR gives an empty view.
std::wstring_view Trimmed(BSTR text) {
  std::wstring_view view(text ? text : L"", SysStringLen(text));
  while (!view.empty() && std::iswspace(view.front())) view.remove_prefix(1);
  while (!view.empty() && std::iswspace(view.back())) view.remove_suffix(1);
  return view;
}

bool EqualsIgnoringCase(std::wstring_view a, const wchar_t* b) {
  if (a.size() != std::wcslen(b)) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::towlower(a[i]) != std::towlower(b[i])) return false;
  return true;
}

// A decimal number, whole text only: [sign] digits [decimal separator digits] [e [sign] digits].
HRESULT ParseNumber(std::wstring_view text, wchar_t decimal, Number* out) {
  // Blank text is a mismatch, unlike VT_EMPTY, which counts as 0.
  if (text.empty()) return DISP_E_TYPEMISMATCH;
  std::wstring s(text);
  // The screening keeps out forms that wcstod would accept, such as "inf", "nan", hexadecimal and
  // leading spaces. With a comma as decimal separator "1,5" becomes "1.5", while a typed "1.5" is
  // refused because the point is not in the allowed set.
  for (wchar_t& c : s) {
    if (c == decimal) c = L'.';
    else if (!(std::iswdigit(c) || c == L'+' || c == L'-' || c == L'e' || c == L'E')) return DISP_E_TYPEMISMATCH;
  }
  wchar_t* end = nullptr;
  errno = 0;
  // The integer reading comes first so that large whole numbers stay exact: 9007199254740993 has
  // no exact double. Text such as "1.5" or "1e3" leaves characters unread, and a number beyond
  // long long sets errno; both go on to the double reading.
  long long whole = std::wcstoll(s.c_str(), &end, 10);
  if (*end == L'\0' && end != s.c_str() && errno == 0) {
    *out = Number{true, whole, 0.0};
    return S_OK;
  }
  // The integer attempt may have left ERANGE behind, which would be mistaken for a result of
  // wcstod.
  errno = 0;
  double real = std::wcstod(s.c_str(), &end);
  if (*end != L'\0' || end == s.c_str()) return DISP_E_TYPEMISMATCH;
  // Underflow may also set ERANGE but gives a tiny value or zero, which is accepted; only an
  // infinite result is an overflow.
  if (errno == ERANGE && std::isinf(real)) return DISP_E_OVERFLOW;
  *out = Number{false, 0, real};
  return S_OK;
}

HRESULT ParseBool(std::wstring_view text, const com::LocaleFormat& format, Number* out) {
  // True is -1, the numeric form ToNumber also gives a VT_BOOL. Text that is none of the words may
  // still be a number: "2" passes as 2 and StoreNumber makes it VARIANT_TRUE.
  if (EqualsIgnoringCase(text, L"true") || EqualsIgnoringCase(text, L"#TRUE#") || EqualsIgnoringCase(text, format.trueText)) {
    *out = Number{true, -1, 0.0};
    return S_OK;
  }
  if (EqualsIgnoringCase(text, L"false") || EqualsIgnoringCase(text, L"#FALSE#") ||
      EqualsIgnoringCase(text, format.falseText)) {
    *out = Number{true, 0, 0.0};
    return S_OK;
  }
  return ParseNumber(text, format.decimal, out);
}

// The scalar value of source (EMPTY is 0), read as needed for target.
HRESULT ToNumber(const VARIANT& source, VARTYPE target, const com::LocaleFormat& format, Number* out) {
  // The target matters only for strings, where it selects the boolean, date or number parser.
  switch (source.vt) {
    case VT_EMPTY: *out = {}; return S_OK;
    case VT_I1: *out = {true, source.cVal, 0}; return S_OK;
    case VT_UI1: *out = {true, source.bVal, 0}; return S_OK;
    case VT_I2: *out = {true, source.iVal, 0}; return S_OK;
    case VT_UI2: *out = {true, source.uiVal, 0}; return S_OK;
    case VT_I4: *out = {true, source.lVal, 0}; return S_OK;
    case VT_UI4: *out = {true, source.ulVal, 0}; return S_OK;
    case VT_INT: *out = {true, source.intVal, 0}; return S_OK;
    case VT_UINT: *out = {true, source.uintVal, 0}; return S_OK;
    case VT_I8: *out = {true, source.llVal, 0}; return S_OK;
    case VT_UI8:
      // Values above the long long maximum travel as the nearest double, so low digits can be
      // lost. ToText therefore prints VT_UI8 directly from the source.
      if (source.ullVal > static_cast<ULONGLONG>(std::numeric_limits<long long>::max()))
        *out = {false, 0, static_cast<double>(source.ullVal)};
      else
        *out = {true, static_cast<long long>(source.ullVal), 0};
      return S_OK;
    case VT_BOOL: *out = {true, source.boolVal ? -1 : 0, 0}; return S_OK;
    case VT_R4: *out = {false, 0, source.fltVal}; return S_OK;
    case VT_R8: *out = {false, 0, source.dblVal}; return S_OK;
    case VT_DATE: *out = {false, 0, source.date}; return S_OK;
    // Currency is stored in ten-thousandths, so 12500 becomes 1.25.
    case VT_CY: *out = {false, 0, static_cast<double>(source.cyVal.int64) / 10000.0}; return S_OK;
    case VT_BSTR: {
      std::wstring_view text = Trimmed(source.bstrVal);
      if (target == VT_BOOL) return ParseBool(text, format, out);
      if (target == VT_DATE) {
        auto date = com::detail::ParseDate(text, format);
        if (!date) return DISP_E_TYPEMISMATCH;
        *out = {false, 0, *date};
        return S_OK;
      }
      return ParseNumber(text, format.decimal, out);
    }
    default:
      return DISP_E_TYPEMISMATCH;
  }
}

// The integer a number rounds to (half to even), or overflow outside [low, high].
HRESULT ToInteger(const Number& n, long double low, long double high, long long* out) {
  if (n.integral) {
    if (n.whole < low || n.whole > high) return DISP_E_OVERFLOW;
    *out = n.whole;
    return S_OK;
  }
  // Under the default rounding mode 2.5 gives 2 and 3.5 gives 4. The range is tested after
  // rounding, so for VT_UI1 255.4 fits as 255 while 255.5 becomes 256 and overflows.
  long double rounded = std::nearbyint(static_cast<long double>(n.real));
  // NaN compares false with both bounds and needs its own test before the cast.
  if (std::isnan(rounded) || rounded < low || rounded > high) return DISP_E_OVERFLOW;
  *out = static_cast<long long>(rounded);
  return S_OK;
}

// The type of the VARIANT member passed in sets the bounds, and the member is left alone on
// overflow. VT_UI8 cannot use this because its upper half does not fit the long long between.
template <typename T>
HRESULT StoreInteger(const Number& n, T* target) {
  long long value = 0;
  HRESULT hr = ToInteger(n, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), &value);
  if (SUCCEEDED(hr)) *target = static_cast<T>(value);
  return hr;
}

// The caller must set out->vt beforehand: it selects both the conversion and the union member
// written.
HRESULT StoreNumber(const Number& n, VARIANT* out) {
  double real = n.AsDouble();
  switch (out->vt) {
    case VT_I1: return StoreInteger(n, &out->cVal);
    case VT_UI1: return StoreInteger(n, &out->bVal);
    case VT_I2: return StoreInteger(n, &out->iVal);
    case VT_UI2: return StoreInteger(n, &out->uiVal);
    case VT_I4: return StoreInteger(n, &out->lVal);
    case VT_UI4: return StoreInteger(n, &out->ulVal);
    case VT_INT: return StoreInteger(n, &out->intVal);
    case VT_UINT: return StoreInteger(n, &out->uintVal);
    case VT_I8: return StoreInteger(n, &out->llVal);
    case VT_UI8: {
      // The limit is 2 to the power 64, which is itself excluded. Rounding comes before the sign
      // test, so -0.4 is stored as 0 and -0.6 is refused. The negated condition also catches NaN.
      if (n.integral ? n.whole < 0 : !(std::nearbyint(n.real) >= 0 && n.real < 18446744073709551616.0))
        return DISP_E_OVERFLOW;
      out->ullVal = n.integral ? static_cast<ULONGLONG>(n.whole) : static_cast<ULONGLONG>(std::nearbyint(n.real));
      return S_OK;
    }
    // There is no rounding here: 0.3 is true, although an integer target would receive 0.
    case VT_BOOL: out->boolVal = real != 0.0 ? VARIANT_TRUE : VARIANT_FALSE; return S_OK;
    case VT_R4:
      // Only finite values can overflow; infinities and NaN carry over to the float.
      if (std::isfinite(real) && std::fabs(real) > FLT_MAX) return DISP_E_OVERFLOW;
      out->fltVal = static_cast<float>(real);
      return S_OK;
    case VT_R8: out->dblVal = real; return S_OK;
    case VT_DATE:
      // The upper bound is the start of the day after kMaxDate, so times on the last day still
      // pass. Writing the test negated makes NaN fail it.
      if (!(real >= com::detail::kMinDate && real < com::detail::kMaxDate + 1)) return DISP_E_OVERFLOW;
      out->date = real;
      return S_OK;
    case VT_CY: {
      long long scaled = 0;
      // Whole numbers below this limit are scaled exactly in integers: 3 becomes 30000, and even
      // 922337203685476 gives 9223372036854760000, which fits long long. Larger ones and fractions
      // are scaled as doubles.
      Number tenThousandths = n.integral && std::llabs(n.whole) < 922337203685477LL ? Number{true, n.whole * 10000, 0}
                                                                                   : Number{false, 0, real * 10000.0};
      // Both bounds lie within long long, so the cast in ToInteger cannot overflow.
      HRESULT hr = ToInteger(tenThousandths, -9.2233720368547758e18L, 9.2233720368547758e18L - 1024, &scaled);
      if (SUCCEEDED(hr)) out->cyVal.int64 = scaled;
      return hr;
    }
    default: return DISP_E_TYPEMISMATCH;
  }
}

std::wstring FormatCurrency(LONGLONG scaled, wchar_t decimal) {
  bool negative = scaled < 0;
  // Negating in unsigned arithmetic also works for the most negative value, whose magnitude long
  // long cannot hold.
  unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(scaled) : scaled;
  std::wstring text = std::to_wstring(magnitude / 10000);
  unsigned fraction = static_cast<unsigned>(magnitude % 10000);
  if (fraction) {
    wchar_t digits[8];
    // Padding to four digits keeps the place value: 10005 splits into 1 and 5 and must read
    // "1.0005". For -12500 the parts are 1 and 2500, and without the trailing zeros the result is
    // "-1.25". As the fraction is not zero, trimming stops before the separator.
    std::swprintf(digits, 8, L"%lc%04u", decimal, fraction);
    std::wstring f = digits;
    while (f.back() == L'0') f.pop_back();
    text += f;
  }
  return negative ? L"-" + text : text;
}

std::wstring FormatReal(double value, int digits, wchar_t decimal) {
  wchar_t text[64];
  // %G drops trailing zeros and turns to an exponent for large values: with 15 digits 1e20 reads
  // "1E+20". ToText asks for 7 digits for a float, so 0.1f reads "0.1" and not
  // "0.100000001490116".
  std::swprintf(text, 64, L"%.*G", digits, value);
  std::wstring result = text;
  for (wchar_t& c : result)
    if (c == L'.') c = decimal;
  return result;
}

HRESULT ToText(const VARIANT& source, USHORT flags, const com::LocaleFormat& format, std::wstring* text) {
  switch (source.vt) {
    case VT_EMPTY: text->clear(); return S_OK;
    case VT_BOOL:
      // VARIANT_LOCALBOOL wins when both flags are set; with neither, the text is the number.
      if (flags & VARIANT_LOCALBOOL)
        *text = source.boolVal ? format.trueText : format.falseText;
      else if (flags & VARIANT_ALPHABOOL)
        *text = source.boolVal ? L"True" : L"False";
      else
        *text = source.boolVal ? L"-1" : L"0";
      return S_OK;
    case VT_R4: *text = FormatReal(source.fltVal, 7, format.decimal); return S_OK;
    case VT_R8: *text = FormatReal(source.dblVal, 15, format.decimal); return S_OK;
    case VT_DATE:
      // A VT_DATE source may hold any double, so its range is checked before formatting, with the
      // same limits as in StoreNumber.
      if (!(source.date >= com::detail::kMinDate && source.date < com::detail::kMaxDate + 1)) return DISP_E_OVERFLOW;
      *text = com::detail::FormatDate(source.date, format);
      return S_OK;
    case VT_CY: *text = FormatCurrency(source.cyVal.int64, format.decimal); return S_OK;
    case VT_UI8: *text = std::to_wstring(source.ullVal); return S_OK;
    default: {
      Number n;
      // Only integer types get past IsScalar here, because the fractional ones and VT_UI8 have
      // their own cases above. So n.whole is the member in use, and VT_I8 as target has no
      // influence.
      if (!IsScalar(source.vt) || FAILED(ToNumber(source, VT_I8, format, &n))) return DISP_E_TYPEMISMATCH;
      *text = std::to_wstring(n.whole);
      return S_OK;
    }
  }
}

// The value property of an object, for conversions of an object to a scalar or string.
HRESULT ValueProperty(IUnknown* object, VARIANT* value) {
  if (!object) return DISP_E_TYPEMISMATCH;
  IDispatch* dispatch = nullptr;
  // The pointer may come from a VT_UNKNOWN, so IDispatch has to be asked for.
  if (FAILED(object->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch))) || !dispatch)
    return DISP_E_TYPEMISMATCH;
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  HRESULT hr = dispatch->Invoke(DISPID_VALUE, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, value,
                                nullptr, nullptr);
  dispatch->Release();
  // The object's own error code is not passed on; callers see a type mismatch.
  return FAILED(hr) ? DISP_E_TYPEMISMATCH : S_OK;
}

HRESULT ToObject(const VARIANT& source, VARTYPE type, VARIANT* out) {
  if (source.vt != VT_UNKNOWN && source.vt != VT_DISPATCH) return DISP_E_TYPEMISMATCH;
  // If the query below fails, out keeps this type with its pointer still null, provided the caller
  // initialised it. VariantClear accepts that state.
  out->vt = type;
  if (!source.punkVal) {
    out->punkVal = nullptr;
    return S_OK;
  }
  const IID& iid = type == VT_DISPATCH ? IID_IDispatch : IID_IUnknown;
  void* object = nullptr;
  if (FAILED(source.punkVal->QueryInterface(iid, &object)) || !object) return DISP_E_TYPEMISMATCH;
  // The reference added by QueryInterface now belongs to out.
  out->punkVal = static_cast<IUnknown*>(object);
  return S_OK;
}

// Declared ahead because Convert and ConvertValueProperty call each other.
HRESULT Convert(const VARIANT& source, USHORT flags, const com::LocaleFormat& format, VARTYPE type, VARIANT* out);

HRESULT ConvertValueProperty(const VARIANT& source, USHORT flags, const com::LocaleFormat& format, VARTYPE type,
                             VARIANT* out) {
  if (flags & VARIANT_NOVALUEPROP) return DISP_E_TYPEMISMATCH;
  VARIANT value;
  VariantInit(&value);
  HRESULT hr = ValueProperty(source.punkVal, &value);
  // A value that is again an object is refused, not followed, so the recursion ends after one step
  // even for an object whose value is itself.
  if (SUCCEEDED(hr))
    hr = (value.vt == VT_DISPATCH || value.vt == VT_UNKNOWN) ? DISP_E_TYPEMISMATCH : Convert(value, flags, format, type, out);
  VariantClear(&value);
  return hr;
}

// out (VT_EMPTY on entry) = source (by value, of another type) converted to type.
HRESULT Convert(const VARIANT& source, USHORT flags, const com::LocaleFormat& format, VARTYPE type, VARIANT* out) {
  if (source.vt == type) return VariantCopy(out, &source);
  // Object targets are handled before object sources, so VT_UNKNOWN to VT_DISPATCH asks for the
  // interface and does not read the value property.
  if (type == VT_DISPATCH || type == VT_UNKNOWN) return ToObject(source, type, out);
  if (source.vt == VT_DISPATCH || source.vt == VT_UNKNOWN)
    return ConvertValueProperty(source, flags, format, type, out);
  if (type == VT_BSTR) {
    std::wstring text;
    if (HRESULT hr = ToText(source, flags, format, &text); FAILED(hr)) return hr;
    out->bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    if (!out->bstrVal) return E_OUTOFMEMORY;
    // The type is set only once the string exists, so a failed allocation leaves out as VT_EMPTY.
    out->vt = VT_BSTR;
    return S_OK;
  }
  if (!IsScalar(type)) return DISP_E_TYPEMISMATCH;
  Number n;
  if (HRESULT hr = ToNumber(source, type, format, &n); FAILED(hr)) return hr;
  // Building the value aside leaves out untouched when StoreNumber reports overflow.
  VARIANT result;
  VariantInit(&result);
  result.vt = type;
  if (HRESULT hr = StoreNumber(n, &result); FAILED(hr)) return hr;
  *out = result;
  return S_OK;
}

}  // namespace

HRESULT VariantChangeTypeEx(VARIANTARG* dest, const VARIANTARG* source, LCID locale, USHORT flags, VARTYPE type) {
  if (!dest || !source) return E_INVALIDARG;
  // An array converts only to its own type, which Convert then carries out as a copy.
  if ((type & (VT_BYREF | VT_VECTOR)) || ((type & VT_ARRAY) && type != source->vt)) return DISP_E_TYPEMISMATCH;
  // A number that names no value type is reported as a bad type, not as a mismatch.
  if (type != VT_EMPTY && type != VT_NULL && !(type & VT_ARRAY) && com::detail::ValueSize(type) == 0)
    return DISP_E_BADVARTYPE;
  VARIANT value;  // the source by value: a reference is followed first
  VariantInit(&value);
  if (HRESULT hr = VariantCopyInd(&value, source); FAILED(hr)) return hr;
  VARIANT result;
  VariantInit(&result);
  // The result is built apart from dest, so dest may be the same VARIANT as source and keeps its
  // old value if the conversion fails. dest must already be initialised, since it is cleared
  // before the result moves in.
  HRESULT hr = Convert(value, flags, com::FormatOf(locale), type, &result);
  VariantClear(&value);
  if (SUCCEEDED(hr)) hr = VariantClear(dest);
  if (FAILED(hr)) {
    VariantClear(&result);
    return hr;
  }
  *dest = result;
  return S_OK;
}

HRESULT VariantChangeType(VARIANTARG* dest, const VARIANTARG* source, USHORT flags, VARTYPE type) {
  return VariantChangeTypeEx(dest, source, LOCALE_USER_DEFAULT, flags, type);
}
