/*
 * Writes attribute sets and their VARIANT values to a content stream and reads them back in the
 * same field order, so a change on one side needs the same change on the other. A value begins
 * with its variant type, which tells the reader what follows: nothing, a scalar's raw bytes, a
 * text, or an array's lower bound, count and elements. Reading checks types and nesting depth;
 * once the reader has failed, the loops stop and ReadAttributeSets returns no sets at all.
 */
#include "attribute_stream.h"

#include "com/safearray.h"

namespace drawcore {

namespace {

// Bytes of a scalar variant type's value; 0 for the types kept otherwise or not at all.
size_t ScalarSize(VARTYPE type) {
  switch (type) {
    case VT_I1: case VT_UI1: return 1;
    case VT_I2: case VT_UI2: case VT_BOOL: return 2;
    case VT_I4: case VT_UI4: case VT_INT: case VT_UINT: case VT_ERROR: case VT_R4: return 4;
    case VT_I8: case VT_UI8: case VT_R8: case VT_DATE: case VT_CY: return 8;
    default: return 0;
  }
}

// VT_VARIANT counts as storable only for the elements of an array; the callers refuse it as the
// type of a single value.
bool Storable(VARTYPE type) {
  return type == VT_EMPTY || type == VT_NULL || type == VT_BSTR || type == VT_VARIANT || ScalarSize(type) > 0;
}

// Variants nest through arrays of variants; deeper content is taken for damage.
constexpr int kMaxDepth = 8;

void WriteValue(ContentWriter& out, VARTYPE type, const void* value) {
  if (type == VT_BSTR) {
    BSTR text = *static_cast<const BSTR*>(value);
    // The length comes from SysStringLen, so embedded null characters are kept. A null BSTR is
    // written as an empty text.
    out.Text(text ? std::wstring(text, SysStringLen(text)) : std::wstring());
  } else if (type == VT_VARIANT) {
    WriteVariant(out, *static_cast<const VARIANT*>(value));
  } else {
    out.Raw(value, ScalarSize(type));
  }
}

void ReadVariantAt(ContentReader& in, VARIANT* value, int depth);

void ReadValue(ContentReader& in, VARTYPE type, void* value, int depth) {
  if (type == VT_BSTR) {
    std::wstring text = in.Text();
    *static_cast<BSTR*>(value) = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  } else if (type == VT_VARIANT) {
    // Depth grows only here, one step per variant inside an array. The outermost value has depth
    // 0, so depth 8 is still read and 9 is refused, which bounds the recursion.
    ReadVariantAt(in, static_cast<VARIANT*>(value), depth + 1);
  } else {
    in.Raw(value, ScalarSize(type));
  }
}

void WriteArray(ContentWriter& out, VARTYPE type, SAFEARRAY* array) {
  // These starting bounds describe an empty array, so if the bounds cannot be read a count of 0 is
  // written. Bounds 1 to 3 give lower 1 and count 3, and the loop runs i from 0 to 2.
  LONG lower = 0, upper = -1;
  SafeArrayGetLBound(array, 1, &lower);
  SafeArrayGetUBound(array, 1, &upper);
  out.I32(lower);
  out.U32(static_cast<std::uint32_t>(upper - lower + 1));
  auto* data = static_cast<const char*>(array->pvData);
  for (LONG i = 0; i <= upper - lower; ++i) WriteValue(out, type, data + static_cast<size_t>(i) * array->cbElements);
}

SAFEARRAY* ReadArray(ContentReader& in, VARTYPE type, int depth) {
  LONG lower = in.I32();
  std::uint32_t count = in.Count(type == VT_VARIANT ? 2 : std::max<size_t>(ScalarSize(type), 4));
  if (in.Failed()) return nullptr;
  // A new vector's elements are zeroed. If reading stops halfway, the rest are null texts or empty
  // variants, and the array can still be freed as a whole.
  SAFEARRAY* array = SafeArrayCreateVector(type, lower, count);
  if (!array) {
    in.Fail();
    return nullptr;
  }
  auto* data = static_cast<char*>(array->pvData);
  for (std::uint32_t i = 0; i < count && !in.Failed(); ++i) ReadValue(in, type, data + i * array->cbElements, depth);
  return array;
}

void ReadVariantAt(ContentReader& in, VARIANT* value, int depth) {
  VariantInit(value);
  auto type = static_cast<VARTYPE>(in.U32());
  VARTYPE base = type & VT_TYPEMASK;
  bool array = (type & VT_ARRAY) != 0;
  // Refuses flags other than VT_ARRAY, such as VT_BYREF, as well as types without a stored form,
  // arrays of empty or null, and a VT_VARIANT outside an array.
  if (depth > kMaxDepth || (type & ~(VT_TYPEMASK | VT_ARRAY)) || !Storable(base) ||
      (array && (base == VT_EMPTY || base == VT_NULL)) || (!array && base == VT_VARIANT)) {
    in.Fail();
    return;
  }
  if (array) {
    value->parray = ReadArray(in, base, depth);
    // The type is set only once there is an array, so the VariantClear below frees a partly read
    // one, and without an array the value stays empty.
    if (value->parray) value->vt = type;
  } else {
    value->vt = type;
    // The members of the union start at the same address, so llVal's address serves for a scalar
    // of any size and for a BSTR.
    if (base != VT_EMPTY && base != VT_NULL) ReadValue(in, base, &value->llVal, depth);
  }
  // After a failure the caller holds an empty value with nothing left to free.
  if (in.Failed()) VariantClear(value);
}

}  // namespace

// Objects and references have no stored form: they are written as empty values.
void WriteVariant(ContentWriter& out, const VARIANT& value) {
  VARTYPE base = value.vt & VT_TYPEMASK;
  bool array = (value.vt & VT_ARRAY) != 0 && (value.vt & VT_BYREF) == 0;
  // Arrays that are null or have more than one dimension are also written as empty, since
  // WriteArray handles a single dimension.
  if ((value.vt & VT_BYREF) || !Storable(base) || (array && (!value.parray || SafeArrayGetDim(value.parray) != 1)) ||
      (!array && base == VT_VARIANT)) {
    out.U32(VT_EMPTY);
    return;
  }
  // The type is written with its array flag: an array of VT_I4 gives 0x2000 + 3 = 0x2003, from
  // which the reader recovers both parts.
  out.U32(value.vt);
  if (array) WriteArray(out, base, value.parray);
  else if (base != VT_EMPTY && base != VT_NULL) WriteValue(out, base, &value.llVal);
}

void ReadVariant(ContentReader& in, VARIANT* value) { ReadVariantAt(in, value, 0); }

void WriteAttributeSets(ContentWriter& out, const AttributeSets& sets) {
  out.U32(static_cast<std::uint32_t>(sets.size()));
  for (const AttributeSet& set : sets) {
    out.Text(set.name);
    out.U32(static_cast<std::uint32_t>(set.Values().size()));
    for (const AttributeValue& value : set.Values()) {
      out.Text(value.Name());
      out.U32(value.Description().type);
      out.U8(value.Description().flags);
      out.Text(value.Description().typeText);
      WriteVariant(out, value.Value());
    }
  }
}

AttributeSets ReadAttributeSets(ContentReader& in) {
  AttributeSets sets;
  // A set is at least its name's length and its count; a value at least 15 bytes.
  std::uint32_t count = in.Count(8);
  for (std::uint32_t i = 0; i < count && !in.Failed(); ++i) {
    AttributeSet set(in.Text());
    std::uint32_t values = in.Count(15);
    for (std::uint32_t j = 0; j < values && !in.Failed(); ++j) {
      std::wstring name = in.Text();
      AttributeDescription description;
      description.type = static_cast<USHORT>(in.U32());
      description.flags = in.U8();
      description.typeText = in.Text();
      VARIANT value;
      ReadVariant(in, &value);
      // Only a value read completely is added, and a repeated name replaces the earlier one.
      // AttributeValue makes its own copy, so the local variant is cleared either way.
      if (!in.Failed()) set.Put(AttributeValue(std::move(name), value, std::move(description)));
      VariantClear(&value);
    }
    sets.push_back(std::move(set));
  }
  // Sets read before the failure are dropped too, so a caller never gets part of the content.
  return in.Failed() ? AttributeSets() : sets;
}

}  // namespace drawcore
