/*
 * Implements one node of the registry tree. Values sit in a vector searched linearly, which keeps
 * the order they were first set, while subkeys sit in a map under their folded names. Both lookups
 * ignore ASCII case.
 */
#include "regkey.h"

#include <algorithm>

#include "text.h"

namespace win::detail {

// The pointer refers into values_, so a later SetValue that adds a value, or a DeleteValue, can
// invalidate it.
const RegValue* RegKey::FindValue(std::wstring_view name) const {
  auto at = std::find_if(values_.begin(), values_.end(), [&](const RegValue& v) { return EqualNoCase(v.name, name); });
  return at == values_.end() ? nullptr : &*at;
}

bool RegKey::SetValue(RegValue value) {
  auto at = std::find_if(values_.begin(), values_.end(), [&](const RegValue& v) { return EqualNoCase(v.name, value.name); });
  if (at == values_.end()) {
    values_.push_back(std::move(value));
    return true;
  }
  if (at->type == value.type && at->data == value.data) return false;
  // The name is left alone: setting "PATH" over "Path" changes type and data, but the value stays
  // listed as "Path".
  at->type = value.type;
  at->data = std::move(value.data);
  return true;
}

bool RegKey::DeleteValue(std::wstring_view name) {
  auto at = std::find_if(values_.begin(), values_.end(), [&](const RegValue& v) { return EqualNoCase(v.name, name); });
  if (at == values_.end()) return false;
  values_.erase(at);
  return true;
}

std::shared_ptr<RegKey> RegKey::FindSubkey(std::wstring_view name) const {
  auto at = subkeys_.find(FoldCase(name));
  return at == subkeys_.end() ? nullptr : at->second;
}

std::shared_ptr<RegKey> RegKey::AddSubkey(const std::wstring& name, bool& created) {
  auto [at, inserted] = subkeys_.try_emplace(FoldCase(name));
  // try_emplace has put a null pointer under the folded name, so it must be filled here. An
  // existing subkey keeps its first spelling and its contents.
  if (inserted) at->second = std::make_shared<RegKey>(name, depth_ + 1);
  created = inserted;
  return at->second;
}

// Drops only the map's reference: a key still held through another shared_ptr lives on, and its
// deleted flag is not set here.
bool RegKey::RemoveSubkey(std::wstring_view name) { return subkeys_.erase(FoldCase(name)) > 0; }

}  // namespace win::detail
