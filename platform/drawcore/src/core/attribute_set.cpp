#include "drawcore/attributes.h"

namespace drawcore {

const AttributeValue* AttributeSet::Find(const std::wstring& valueName) const {
  for (const AttributeValue& value : values)
    if (value.Name() == valueName) return &value;
  return nullptr;
}

AttributeValue* AttributeSet::Find(const std::wstring& valueName) {
  for (AttributeValue& value : values)
    if (value.Name() == valueName) return &value;
  return nullptr;
}

HRESULT AttributeSet::Set(const std::wstring& valueName, const VARIANT& value) {
  for (AttributeValue& existing : values)
    if (existing.Name() == valueName) return existing.SetValue(value);
  values.emplace_back(valueName, value);
  return S_OK;
}

}  // namespace drawcore
