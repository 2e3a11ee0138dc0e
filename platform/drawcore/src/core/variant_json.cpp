#include "variant_json.h"

#include "resfile/utf8.h"

namespace drawcore {

nlohmann::json VariantToJson(const VARIANT& value) {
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
  nlohmann::json result = nullptr;
  if (SUCCEEDED(VariantChangeType(&text, &value, 0, VT_BSTR)))
    result = resfile::WideToUtf8Lossy(text.bstrVal ? text.bstrVal : L"");
  VariantClear(&text);
  return result;
}

}  // namespace drawcore
