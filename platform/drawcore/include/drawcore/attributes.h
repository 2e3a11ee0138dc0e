// Attribute sets of an element: named sets of named, typed values (VARIANT). Names that
// begin with "_" are the system's own and hidden from the user. Values are owned copies.
//
// Each value also has the engine's description, as IVexAttributeSets hands it out:
//   type      the stored type code: VT_BSTR (8) values are stored as 16 (text) unless written
//             as 18; arrays store their element type;
//   flags     kAttrVariableLength (texts and arrays), kAttrReadOnly, kAttrHidden;
//   type text names the real type where the flags are exactly kAttrVariableLength and the
//             type is not 16: "VT_ARRAY | VT_R8" for an array of doubles, "VT_DATE" for a
//             value stored as type 18 text.
// A value made from a VARIANT alone gets the description its type implies.
#pragma once

#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "com/variant.h"

namespace drawcore {

inline constexpr BYTE kAttrVariableLength = 1;
inline constexpr BYTE kAttrReadOnly = 2;
inline constexpr BYTE kAttrHidden = 4;

struct AttributeDescription {
  USHORT type = 0;
  BYTE flags = 0;
  std::wstring typeText;
  bool operator==(const AttributeDescription&) const = default;
};

// The description a value of that variant type gets (arrays by their element type).
AttributeDescription DescribeVariantType(VARTYPE type);
// The variant type a description stands for (VT_ARRAY added for arrays, 16 and 18 as
// VT_BSTR); VT_EMPTY when it names none.
VARTYPE VariantTypeOf(const AttributeDescription& description);

class AttributeValue {
 public:
  AttributeValue() { VariantInit(&value_); }
  AttributeValue(std::wstring name, const VARIANT& value);
  AttributeValue(std::wstring name, const VARIANT& value, AttributeDescription description);
  AttributeValue(const AttributeValue& other);
  AttributeValue& operator=(const AttributeValue& other);
  // Moves take the value over (the source is left empty), so sets of many values reorder cheaply.
  AttributeValue(AttributeValue&& other) noexcept;
  AttributeValue& operator=(AttributeValue&& other) noexcept;
  ~AttributeValue() { VariantClear(&value_); }

  const std::wstring& Name() const { return name_; }
  const VARIANT& Value() const { return value_; }
  const AttributeDescription& Description() const { return description_; }
  // A new value keeps the description when it is of the described type, else takes its own.
  HRESULT SetValue(const VARIANT& value);
  HRESULT SetValue(const VARIANT& value, AttributeDescription description);
  bool operator==(const AttributeValue& other) const;

 private:
  std::wstring name_;
  VARIANT value_;
  AttributeDescription description_;
};

// A named set of values in the order they were written. An index by name keeps writing,
// finding and removing a value (the first one above all: a set is cleared by removing its
// first value until none is left) as cheap in a set of thousands as in a set of three.
class AttributeSet {
 public:
  std::wstring name;

  AttributeSet() = default;
  AttributeSet(std::wstring setName, std::vector<AttributeValue> values = {});

  bool IsSystemSet() const { return !name.empty() && name[0] == L'_'; }
  const std::deque<AttributeValue>& Values() const { return values_; }
  const AttributeValue* Find(const std::wstring& valueName) const;
  AttributeValue* Find(const std::wstring& valueName);
  // Sets (adds or replaces) the named value; a new value gets the description given, or
  // the one its type implies.
  HRESULT Set(const std::wstring& valueName, const VARIANT& value);
  HRESULT Set(const std::wstring& valueName, const VARIANT& value, AttributeDescription description);
  // Adds the value at the end, or replaces the one of its name where it stands.
  void Put(AttributeValue value);
  // False when the set holds no value of that name.
  bool Remove(const std::wstring& valueName);
  bool operator==(const AttributeSet& other) const { return name == other.name && values_ == other.values_; }

 private:
  void Append(AttributeValue value);

  std::deque<AttributeValue> values_;
  // A value's number: its position plus the number of values removed from the front.
  std::unordered_map<std::wstring, size_t> numbers_;
  size_t removedInFront_ = 0;
};

using AttributeSets = std::vector<AttributeSet>;

// A value as text, as IVexAttributeSets reads it out (EngAttrValueToText): texts as they
// are, scalars in the session's user locale, arrays in braces; "" for no value.
HRESULT AttributeValueText(const AttributeValue& value, std::wstring* text);

}  // namespace drawcore
