#include "drawcore/attributes.h"

#include <cstring>

namespace drawcore {

namespace {

bool SameValue(const VARIANT& a, const VARIANT& b) {
  if (a.vt != b.vt) return false;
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
      return a.dblVal == b.dblVal;
    case VT_R4:
      return a.fltVal == b.fltVal;
    case VT_BOOL:
    case VT_I2:
      return a.iVal == b.iVal;
    case VT_I4:
    case VT_ERROR:
      return a.lVal == b.lVal;
    default:
      return a.llVal == b.llVal;
  }
}

}  // namespace

AttributeValue::AttributeValue(std::wstring name, const VARIANT& value) : name_(std::move(name)) {
  VariantInit(&value_);
  VariantCopy(&value_, &value);
}

AttributeValue::AttributeValue(const AttributeValue& other) : name_(other.name_) {
  VariantInit(&value_);
  VariantCopy(&value_, &other.value_);
}

AttributeValue& AttributeValue::operator=(const AttributeValue& other) {
  if (this != &other) {
    name_ = other.name_;
    VariantCopy(&value_, &other.value_);
  }
  return *this;
}

bool AttributeValue::operator==(const AttributeValue& other) const {
  return name_ == other.name_ && SameValue(value_, other.value_);
}

}  // namespace drawcore
