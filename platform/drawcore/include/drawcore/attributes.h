// Attribute sets of an element: named sets of named, typed values (VARIANT). Names that
// begin with "_" are the system's own and hidden from the user. Values are owned copies.
#pragma once

#include <string>
#include <vector>

#include "com/variant.h"

namespace drawcore {

class AttributeValue {
 public:
  AttributeValue() { VariantInit(&value_); }
  AttributeValue(std::wstring name, const VARIANT& value);
  AttributeValue(const AttributeValue& other);
  AttributeValue& operator=(const AttributeValue& other);
  ~AttributeValue() { VariantClear(&value_); }

  const std::wstring& Name() const { return name_; }
  const VARIANT& Value() const { return value_; }
  HRESULT SetValue(const VARIANT& value) { return VariantCopy(&value_, &value); }
  bool operator==(const AttributeValue& other) const;

 private:
  std::wstring name_;
  VARIANT value_;
};

struct AttributeSet {
  std::wstring name;
  std::vector<AttributeValue> values;

  bool IsSystemSet() const { return !name.empty() && name[0] == L'_'; }
  const AttributeValue* Find(const std::wstring& valueName) const;
  // Sets (adds or replaces) the named value.
  HRESULT Set(const std::wstring& valueName, const VARIANT& value);
  bool operator==(const AttributeSet&) const = default;
};

using AttributeSets = std::vector<AttributeSet>;

}  // namespace drawcore
