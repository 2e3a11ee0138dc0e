// A key of the registry: its values in the order they were first set, and its subkeys.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "win/types.h"

namespace win::detail {

struct RegValue {
  std::wstring name;  // empty: the key's default value
  DWORD type = REG_NONE;
  std::vector<BYTE> data;
};

class RegKey {
 public:
  explicit RegKey(std::wstring name = {}, int depth = 0) : name_(std::move(name)), depth_(depth) {}

  const std::wstring& Name() const { return name_; }
  // Levels below the hive: 0 for a hive, 1 for its subkeys.
  int Depth() const { return depth_; }
  bool Deleted() const { return deleted_; }
  void MarkDeleted() { deleted_ = true; }

  const std::vector<RegValue>& Values() const { return values_; }
  const RegValue* FindValue(std::wstring_view name) const;
  // False when the key held that value already, with that type and data.
  bool SetValue(RegValue value);
  bool DeleteValue(std::wstring_view name);

  // Subkeys in case-insensitive order of their names.
  const std::map<std::wstring, std::shared_ptr<RegKey>>& Subkeys() const { return subkeys_; }
  std::shared_ptr<RegKey> FindSubkey(std::wstring_view name) const;
  // The existing subkey of that name, or a new one.
  std::shared_ptr<RegKey> AddSubkey(const std::wstring& name, bool& created);
  bool RemoveSubkey(std::wstring_view name);

 private:
  std::wstring name_;
  int depth_ = 0;
  bool deleted_ = false;
  std::vector<RegValue> values_;
  std::map<std::wstring, std::shared_ptr<RegKey>> subkeys_;  // by folded name
};

}  // namespace win::detail
