/*
 * Turns an automation value into JSON: arrays go element by element back through VariantToJson,
 * simple types map directly, and the rest is converted to text.
 */
#include "variant_json.h"

#include <cstring>

#include "com/safearray.h"
#include "resfile/utf8.h"

namespace drawcore {

namespace {

// A one-dimensional array of scalars, element by element.
nlohmann::json ArrayToJson(SAFEARRAY* array) {
  nlohmann::json elements = nlohmann::json::array();
  // A null array, several dimensions, or elements that are strings, objects or variants give an
  // empty JSON array.
  if (!array || array->cDims != 1 || (array->fFeatures & (FADF_BSTR | FADF_UNKNOWN | FADF_DISPATCH | FADF_VARIANT)))
    return elements;
  for (ULONG i = 0; i < array->rgsabound[0].cElements; ++i) {
    VARIANT element;
    VariantInit(&element);
    element.vt = array->vt;
    std::memcpy(&element.llVal, static_cast<const char*>(array->pvData) + i * array->cbElements, array->cbElements);
    elements.push_back(VariantToJson(element));
  }
  return elements;
}

}  // namespace

nlohmann::json VariantToJson(const VARIANT& value) {
  // Tested first because the VT_ARRAY bit is combined with the element type, so no case below
  // would match.
  if (value.vt & VT_ARRAY) return ArrayToJson(value.parray);
  switch (value.vt) {
    case VT_EMPTY:
    case VT_NULL: return nullptr;
    case VT_BOOL: return value.boolVal != VARIANT_FALSE;
    case VT_I2: return value.iVal;
    case VT_I4: return value.lVal;
    case VT_R4: return value.fltVal;
    case VT_R8: return value.dblVal;
    case VT_BSTR: return resfile::WideToUtf8Lossy(value.bstrVal ? value.bstrVal : L"");
    default: break;
  }
  VARIANT text;
  VariantInit(&text);
  // Stays null when the value cannot be converted to text.
  nlohmann::json result = nullptr;
  if (SUCCEEDED(VariantChangeTypeEx(&text, &value, LOCALE_NEUTRAL, 0, VT_BSTR)))  // the dump's own form
    result = resfile::WideToUtf8Lossy(text.bstrVal ? text.bstrVal : L"");
  VariantClear(&text);
  return result;
}

}  // namespace drawcore
