/*
 * Converts attribute values between their VARIANT form, a flat block of handles and bytes, and
 * text. LayOutAttributes packs values into one buffer whose handles point into that same buffer,
 * and AttributeHandleText turns one handle into text. AttributeValueText goes through both, so a
 * value and its handle read alike. In the other direction ParseAttributeText checks the definition
 * with DescribeDefinition and then builds the value. Both directions use the user's locale and the
 * same array separator, so they must be changed together.
 */
#include "attribute_contents.h"

#include <cstring>
#include <vector>

#include "com/locale.h"
#include "com/safearray.h"
#include "resfile/utf8.h"

namespace drawcore {

namespace {

// Rounds up to a multiple of 8, so that each piece of the layout starts at an offset fit for
// pointers and doubles: 1 becomes 8, 8 stays 8, 9 becomes 16, and 0 takes no room.
constexpr size_t Aligned(size_t size) { return (size + 7) & ~size_t{7}; }

// The accepted types are at most 8 bytes and own no memory, which is why the rest of the code may
// copy them bytewise and drop them without VariantClear. A type such as VT_BSTR must not be added
// here.
bool IsStorableScalar(VARTYPE type) {
  switch (type) {
    case VT_I2: case VT_I4: case VT_R4: case VT_R8: case VT_CY: case VT_DATE: case VT_BOOL: case VT_UI1:
      return true;
    default:
      return false;
  }
}

bool IsText(USHORT type) { return type == VT_I1 || type == VT_UI2; }

// Elements of arrays are separated by the comma, or by the list separator where the comma
// is the decimal separator, so that every element text reads back as it was written.
wchar_t ArraySeparator() {
  const com::LocaleFormat& format = com::FormatOf(LOCALE_USER_DEFAULT);
  return format.decimal == L',' ? format.list : L',';
}

HRESULT ScalarText(const VARIANT& value, std::wstring* text) {
  VARIANT converted;
  VariantInit(&converted);
  // VARIANT_ALPHABOOL writes booleans as words instead of -1 and 0.
  HRESULT hr = VariantChangeTypeEx(&converted, &value, LOCALE_USER_DEFAULT, VARIANT_ALPHABOOL, VT_BSTR);
  if (SUCCEEDED(hr)) *text = converted.bstrVal ? converted.bstrVal : L"";
  VariantClear(&converted);
  return hr;
}

// value must be an initialised VARIANT, since the conversion clears it before storing the result.
HRESULT ScalarFromText(std::wstring_view text, VARTYPE type, VARIANT* value) {
  VARIANT source;
  VariantInit(&source);
  source.vt = VT_BSTR;
  source.bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  HRESULT hr = VariantChangeTypeEx(value, &source, LOCALE_USER_DEFAULT, 0, type);
  VariantClear(&source);
  return hr;
}

// The payload of a value: its bytes and their count, characters or elements.
struct Payload {
  // Points into the VARIANT it was taken from, so it holds only while that value lives unchanged.
  const void* bytes = nullptr;
  size_t size = 0;
  ULONG count = 0;
};

Payload PayloadOf(const VARIANT& value) {
  if (value.vt == VT_BSTR) {
    UINT length = SysStringLen(value.bstrVal);
    // The size covers the terminator but the count does not: "abc" has count 3 and room for 4
    // characters. A null BSTR becomes an empty string, not an empty value.
    return {value.bstrVal ? value.bstrVal : L"", (length + 1) * sizeof(wchar_t), length};
  }
  if (value.vt & VT_ARRAY) {
    SAFEARRAY* array = value.parray;
    // Arrays of several dimensions or of other element types give an empty payload, which
    // LayOutAttributes then marks as VT_EMPTY.
    if (!array || array->cDims != 1 || !IsStorableScalar(array->vt)) return {};
    ULONG count = array->rgsabound[0].cElements;
    return {array->pvData, size_t{count} * array->cbElements, count};
  }
  if (value.vt == VT_EMPTY || value.vt == VT_NULL) return {};
  // All 8 bytes of the union are taken whatever the scalar's type, and AttributeHandleText copies
  // the same 8 back.
  return {&value.llVal, sizeof(value.llVal), 1};
}

template <class T>
T* PlaceInLayout(std::byte* buffer, size_t& at, size_t size) {
  // Without a buffer only the offset moves. Measuring and writing therefore share the same steps
  // and cannot disagree on the size.
  T* where = buffer ? reinterpret_cast<T*>(buffer + at) : nullptr;
  at += Aligned(size);
  return where;
}

// Must agree with the cbElements of the arrays PayloadOf copies, because AttributeHandleText steps
// through their bytes by this size. The 8-byte types fall to the default.
size_t ElementSize(VARTYPE type) {
  switch (type) {
    case VT_UI1: return 1;
    case VT_I2: case VT_BOOL: return 2;
    case VT_I4: case VT_R4: return 4;
    default: return 8;
  }
}

}  // namespace

// Call it first with a null buffer for the size, then with a buffer of at least that many bytes.
// The table and the handle pointers come first, then for each attribute its handle, UTF-8 name,
// wide type text and value bytes. The pointers are absolute, so the block cannot be moved or
// copied elsewhere bytewise. count must not exceed the number of values.
size_t LayOutAttributes(const std::deque<AttributeValue>& values, size_t count, std::byte* buffer) {
  size_t at = 0;
  auto* table = PlaceInLayout<VexAttrTable>(buffer, at, sizeof(VexAttrTable));
  auto** handles = PlaceInLayout<VexAttrHandle*>(buffer, at, count * sizeof(VexAttrHandle*));
  if (table) *table = {static_cast<ULONG>(count), handles};
  for (size_t i = 0; i < count; ++i) {
    const AttributeValue& attribute = values[i];
    const AttributeDescription& description = attribute.Description();
    std::string name = resfile::WideToUtf8Lossy(attribute.Name());
    Payload payload = PayloadOf(attribute.Value());
    auto* handle = PlaceInLayout<VexAttrHandle>(buffer, at, sizeof(VexAttrHandle));
    auto* nameText = PlaceInLayout<char>(buffer, at, name.size() + 1);
    auto* typeText = PlaceInLayout<wchar_t>(buffer, at, (description.typeText.size() + 1) * sizeof(wchar_t));
    auto* bytes = PlaceInLayout<std::byte>(buffer, at, payload.size);
    // The measuring pass may leave only here, after all four pieces have been added to the offset.
    if (!buffer) continue;
    std::memcpy(nameText, name.c_str(), name.size() + 1);
    std::memcpy(typeText, description.typeText.c_str(), (description.typeText.size() + 1) * sizeof(wchar_t));
    if (payload.size) std::memcpy(bytes, payload.bytes, payload.size);
    VARTYPE valueType = payload.bytes ? attribute.Value().vt : VARTYPE(VT_EMPTY);
    *handle = {description.type, description.flags, 0, valueType, payload.count, nameText, typeText, bytes};
    handles[i] = handle;
  }
  return at;
}

HRESULT AttributeHandleText(const VexAttrHandle& handle, std::wstring* text) {
  text->clear();
  if (handle.valueType == VT_EMPTY) return S_OK;
  if (handle.valueType == VT_BSTR) {
    // Taken by count, not up to the first null, so embedded nulls survive.
    text->assign(static_cast<const wchar_t*>(handle.value), handle.valueCount);
    return S_OK;
  }
  bool array = handle.valueType & VT_ARRAY;
  VARIANT element;
  VariantInit(&element);
  element.vt = handle.valueType & ~VT_ARRAY;
  size_t size = array ? ElementSize(element.vt) : sizeof(element.llVal);
  if (!array) {
    std::memcpy(&element.llVal, handle.value, size);
    return ScalarText(element, text);
  }
  *text = L"{";
  for (ULONG i = 0; i < handle.valueCount; ++i) {
    // The scalar members of the union share one starting address, so copying the element's bytes
    // there fills the member that element.vt selects.
    std::memcpy(&element.llVal, static_cast<const std::byte*>(handle.value) + i * size, size);
    std::wstring piece;
    // A failed element leaves text with the part written so far, so callers should use it only on
    // success.
    if (HRESULT hr = ScalarText(element, &piece); FAILED(hr)) return hr;
    if (i) *text += ArraySeparator();
    *text += piece;
  }
  *text += L"}";
  return S_OK;
}

HRESULT AttributeValueText(const AttributeValue& value, std::wstring* text) {
  if (!text) return E_POINTER;
  const std::deque<AttributeValue> one{value};
  std::vector<std::byte> buffer(LayOutAttributes(one, 1, nullptr));
  LayOutAttributes(one, 1, buffer.data());
  return AttributeHandleText(*reinterpret_cast<VexAttrTable*>(buffer.data())->handles[0], text);
}

HRESULT DescribeDefinition(const AttrDef& definition, AttributeDescription* description) {
  if (definition.flags & kAttrDefNoType) return E_INVALIDARG;
  // Only the read-only and hidden flags of a definition pass into the description; others are
  // dropped.
  BYTE kept = definition.flags & (kAttrReadOnly | kAttrHidden);
  // Text has to be recognised first: its two type codes are not storable scalars and would be
  // refused below.
  if (IsText(definition.type)) {
    // A text of type 18 names its type, as every type other than 16 with these flags does.
    std::wstring typeText = definition.type == VT_UI2 && !kept ? L"VT_UI2" : L"";
    *description = {definition.type, static_cast<BYTE>(kAttrVariableLength | kept), typeText};
    return S_OK;
  }
  VARTYPE element = definition.type & ~VT_ARRAY;
  if (!IsStorableScalar(element)) return E_INVALIDARG;
  if (!(definition.type & VT_ARRAY)) {
    *description = {element, kept, {}};
    return S_OK;
  }
  *description = DescribeVariantType(definition.type);
  description->flags |= kept;
  return S_OK;
}

HRESULT ParseAttributeText(const AttrDef& definition, std::wstring_view text, VARIANT* value,
                           AttributeDescription* description) {
  if (HRESULT hr = DescribeDefinition(definition, description); FAILED(hr)) return hr;
  // value must be initialised. An unusable definition returns above with value untouched; from
  // here on its old contents are gone, even if the conversion fails.
  VariantClear(value);
  if (IsText(definition.type)) {
    value->vt = VT_BSTR;
    value->bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return value->bstrVal ? S_OK : E_OUTOFMEMORY;
  }
  if (!(definition.type & VT_ARRAY)) return ScalarFromText(text, definition.type, value);
  VARTYPE element = definition.type & ~VT_ARRAY;
  wchar_t separator = ArraySeparator();
  std::vector<VARIANT> elements;
  HRESULT hr = S_OK;
  // Braces and separators merely end a piece, and empty pieces are skipped. With a comma as
  // separator, "{1,2}" yields "1" at offset 1 and "2" at offset 3, and "1,2" or "{1,,2}" gives the
  // same two elements.
  for (size_t start = 0; start <= text.size() && SUCCEEDED(hr);) {
    size_t end = text.find_first_of(std::wstring{L'{', L'}', separator}, start);
    if (end == std::wstring_view::npos) end = text.size();
    if (end > start) {
      VARIANT converted;
      VariantInit(&converted);
      hr = ScalarFromText(text.substr(start, end - start), element, &converted);
      if (SUCCEEDED(hr)) elements.push_back(converted);
    }
    start = end + 1;
  }
  // Text without elements, such as "{}", is a type mismatch rather than an empty array.
  if (SUCCEEDED(hr) && elements.empty()) hr = DISP_E_TYPEMISMATCH;
  SAFEARRAY* array = SUCCEEDED(hr) ? SafeArrayCreateVector(element, 0, static_cast<ULONG>(elements.size())) : nullptr;
  if (SUCCEEDED(hr) && !array) hr = E_OUTOFMEMORY;
  for (size_t i = 0; array && i < elements.size(); ++i)
    std::memcpy(static_cast<std::byte*>(array->pvData) + i * array->cbElements, &elements[i].llVal, array->cbElements);
  if (FAILED(hr)) return hr;
  value->vt = static_cast<VARTYPE>(VT_ARRAY | element);
  value->parray = array;
  return S_OK;
}

}  // namespace drawcore
