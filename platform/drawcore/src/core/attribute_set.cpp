/*
 * Keeps a set's values in the order they were added, with an index by name beside them. numbers_
 * gives each name a running number and removedInFront_ counts the values taken off the front; a
 * value's position in values_ is its number minus that count. Find, Append and Remove all rely on
 * this relation.
 */
#include "drawcore/attributes.h"

#include <utility>

namespace drawcore {

AttributeSet::AttributeSet(std::wstring setName, std::vector<AttributeValue> values) : name(std::move(setName)) {
  for (AttributeValue& value : values) Put(std::move(value));
}

// A value of the same name is replaced in place, so duplicates given to the constructor keep the
// first one's position and the last one's content.
void AttributeSet::Put(AttributeValue value) {
  if (AttributeValue* existing = Find(value.Name()))
    *existing = std::move(value);
  else
    Append(std::move(value));
}

const AttributeValue* AttributeSet::Find(const std::wstring& valueName) const {
  auto found = numbers_.find(valueName);
  return found == numbers_.end() ? nullptr : &values_[found->second - removedInFront_];
}

AttributeValue* AttributeSet::Find(const std::wstring& valueName) {
  return const_cast<AttributeValue*>(std::as_const(*this).Find(valueName));
}

HRESULT AttributeSet::Set(const std::wstring& valueName, const VARIANT& value) {
  if (AttributeValue* existing = Find(valueName)) return existing->SetValue(value);
  Append(AttributeValue(valueName, value));
  return S_OK;
}

HRESULT AttributeSet::Set(const std::wstring& valueName, const VARIANT& value, AttributeDescription description) {
  if (AttributeValue* existing = Find(valueName)) return existing->SetValue(value, std::move(description));
  Append(AttributeValue(valueName, value, std::move(description)));
  return S_OK;
}

bool AttributeSet::Remove(const std::wstring& valueName) {
  auto found = numbers_.find(valueName);
  if (found == numbers_.end()) return false;
  const size_t at = found->second - removedInFront_;
  numbers_.erase(found);
  // Removing the first value needs no renumbering. With A, B, C numbered 0, 1, 2, removing A
  // raises removedInFront_ to 1, and B is found at 1 - 1 = 0.
  if (at == 0) {
    values_.pop_front();
    ++removedInFront_;
    return true;
  }
  values_.erase(values_.begin() + static_cast<std::ptrdiff_t>(at));
  // The values behind the gap have moved up by one, so their numbers drop by one; those in front
  // keep theirs.
  for (size_t i = at; i < values_.size(); ++i) --numbers_[values_[i].Name()];
  return true;
}

void AttributeSet::Append(AttributeValue value) {
  // The number is taken before the push, while size() is still the new value's position, and the
  // name is read before the value is moved away.
  numbers_[value.Name()] = values_.size() + removedInFront_;
  values_.push_back(std::move(value));
}

}  // namespace drawcore
