/*
 * Ties an attribute's VARIANT value to its description (type, flags and type text) and defines how
 * values are copied, moved and compared. DescribeVariantType turns a variant type into a
 * description and VariantTypeOf leads back; SetValue uses the latter to tell whether the present
 * description still fits a new value. Each AttributeValue owns its VARIANT: copying duplicates it,
 * and moving takes it over and leaves the source empty.
 */
#include "drawcore/attributes.h"

#include <array>
#include <cstring>
#include <utility>

#include "com/safearray.h"

namespace drawcore {

namespace {

constexpr std::array<std::pair<VARTYPE, const wchar_t*>, 10> kAttributeTypeNames{{
    {VT_I2, L"VT_I2"}, {VT_I4, L"VT_I4"}, {VT_R4, L"VT_R4"}, {VT_R8, L"VT_R8"}, {VT_CY, L"VT_CY"},
    {VT_DATE, L"VT_DATE"}, {VT_BOOL, L"VT_BOOL"}, {VT_UI1, L"VT_UI1"}, {VT_UI2, L"VT_UI2"}, {VT_UI4, L"VT_UI4"},
}};
constexpr std::wstring_view kArrayTypePrefix = L"VT_ARRAY | ";

// Null for a type outside the table; DescribeVariantType then leaves the type text empty.
const wchar_t* TypeNameOf(VARTYPE type) {
  for (const auto& [code, name] : kAttributeTypeNames)
    if (code == type) return name;
  return nullptr;
}

bool SameArray(SAFEARRAY* a, SAFEARRAY* b) {
  if (!a || !b) return a == b;
  if (a->vt != b->vt || a->cDims != 1 || b->cDims != 1 || a->rgsabound[0].cElements != b->rgsabound[0].cElements)
    return false;
  ULONG count = a->rgsabound[0].cElements;
  if (a->vt != VT_BSTR) return std::memcmp(a->pvData, b->pvData, count * a->cbElements) == 0;
  // The elements of a text array are pointers, so the characters are compared rather than the raw
  // array data.
  for (ULONG i = 0; i < count; ++i) {
    BSTR x = static_cast<BSTR*>(a->pvData)[i];
    BSTR y = static_cast<BSTR*>(b->pvData)[i];
    // Lengths are compared first, so memcmp stays within both texts. A null BSTR has length 0 and
    // equals an empty one.
    if (SysStringLen(x) != SysStringLen(y) || std::memcmp(x ? x : L"", y ? y : L"", SysStringLen(x) * sizeof(OLECHAR)))
      return false;
  }
  return true;
}

bool SameValue(const VARIANT& a, const VARIANT& b) {
  // Nothing is converted: a VT_I2 of 5 and a VT_I4 of 5 are different values.
  if (a.vt != b.vt) return false;
  if (a.vt & VT_ARRAY) return SameArray(a.parray, b.parray);
  switch (a.vt) {
    case VT_EMPTY:
    case VT_NULL:
      return true;
    case VT_BSTR:
      return SysStringLen(a.bstrVal) == SysStringLen(b.bstrVal) &&
             std::memcmp(a.bstrVal ? a.bstrVal : L"", b.bstrVal ? b.bstrVal : L"",
                         SysStringLen(a.bstrVal) * sizeof(OLECHAR)) == 0;
    case VT_R8:
    case VT_DATE:
      // Compared as numbers, not bits: 0.0 equals -0.0, and a NaN does not even equal itself. The
      // same goes for VT_R4 below.
      return a.dblVal == b.dblVal;
    case VT_R4:
      return a.fltVal == b.fltVal;
    case VT_BOOL:
    case VT_I2:
      return a.iVal == b.iVal;
    case VT_UI1:
      return a.bVal == b.bVal;
    case VT_I4:
    case VT_ERROR:
      return a.lVal == b.lVal;
    default:
      return a.llVal == b.llVal;
  }
}

}  // namespace

AttributeDescription DescribeVariantType(VARTYPE type) {
  // A text is described as VT_I1 of variable length, which VariantTypeOf maps back to VT_BSTR.
  if (type == VT_BSTR) return {VT_I1, kAttrVariableLength, {}};
  if (type & VT_ARRAY) {
    VARTYPE element = type & ~VT_ARRAY;
    const wchar_t* name = TypeNameOf(element);
    // An array of VT_R8 becomes type VT_R8, the variable-length flag and the text "VT_ARRAY |
    // VT_R8".
    return {element, kAttrVariableLength, name ? std::wstring(kArrayTypePrefix) + name : std::wstring()};
  }
  return {type, 0, {}};
}

VARTYPE VariantTypeOf(const AttributeDescription& description) {
  USHORT type = description.type;
  if (type == VT_I1 || type == VT_UI2) return VT_BSTR;
  BYTE flags = description.flags;
  // With the variable-length flag alone, the type text decides between array and scalar, so the
  // VT_R8 array above comes back as VT_ARRAY | VT_R8. When other flags accompany it, the text is
  // not consulted and the type is an array.
  if (flags == kAttrVariableLength)
    return description.typeText.starts_with(kArrayTypePrefix) ? static_cast<VARTYPE>(VT_ARRAY | type) : type;
  return (flags & kAttrVariableLength) ? static_cast<VARTYPE>(VT_ARRAY | type) : type;
}

AttributeValue::AttributeValue(std::wstring name, const VARIANT& value)
    : AttributeValue(std::move(name), value, DescribeVariantType(value.vt)) {}

AttributeValue::AttributeValue(std::wstring name, const VARIANT& value, AttributeDescription description)
    : name_(std::move(name)), description_(std::move(description)) {
  // VariantCopy clears its destination first, so the destination must already be a valid, empty
  // VARIANT.
  VariantInit(&value_);
  VariantCopy(&value_, &value);
}

AttributeValue::AttributeValue(const AttributeValue& other) : name_(other.name_), description_(other.description_) {
  VariantInit(&value_);
  VariantCopy(&value_, &other.value_);
}

AttributeValue& AttributeValue::operator=(const AttributeValue& other) {
  if (this != &other) {
    name_ = other.name_;
    description_ = other.description_;
    VariantCopy(&value_, &other.value_);
  }
  return *this;
}

AttributeValue::AttributeValue(AttributeValue&& other) noexcept
    : name_(std::move(other.name_)), value_(other.value_), description_(std::move(other.description_)) {
  // The bits were taken over as they are; emptying the source leaves one owner for the string or
  // array.
  VariantInit(&other.value_);
}

AttributeValue& AttributeValue::operator=(AttributeValue&& other) noexcept {
  // Without this test, assigning an object to itself would clear the very value it is about to
  // take over.
  if (this != &other) {
    VariantClear(&value_);
    name_ = std::move(other.name_);
    value_ = other.value_;
    description_ = std::move(other.description_);
    VariantInit(&other.value_);
  }
  return *this;
}

HRESULT AttributeValue::SetValue(const VARIANT& value) {
  // When the type still fits, the description is kept as it is. A text described as VT_UI2 stays
  // so when given another BSTR, whereas describing it anew would make it VT_I1.
  if (VariantTypeOf(description_) == value.vt) return VariantCopy(&value_, &value);
  return SetValue(value, DescribeVariantType(value.vt));
}

HRESULT AttributeValue::SetValue(const VARIANT& value, AttributeDescription description) {
  HRESULT hr = VariantCopy(&value_, &value);
  // The description changes only after the copy has succeeded, so a failed copy never brings in
  // the new one.
  if (SUCCEEDED(hr)) description_ = std::move(description);
  return hr;
}

bool AttributeValue::operator==(const AttributeValue& other) const {
  return name_ == other.name_ && description_ == other.description_ && SameValue(value_, other.value_);
}

}  // namespace drawcore
