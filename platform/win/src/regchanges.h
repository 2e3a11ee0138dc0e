// What a session changed in its registry since it last wrote the file: the changes a write
// lays over the file as another session may have left it, so that sessions sharing one
// registry keep each other's changes.
#pragma once

#include <string>
#include <vector>

#include "regkey.h"

namespace win::detail {

enum class RegHive { CurrentUser, LocalMachine };

// A key by its hive and the names of the keys down to it.
struct RegPath {
  RegHive hive = RegHive::CurrentUser;
  std::vector<std::wstring> names;
};

class RegistryChanges {
 public:
  void KeyCreated(RegPath key);
  void KeyDeleted(RegPath key);
  void ValueSet(RegPath key, RegValue value);
  void ValueDeleted(RegPath key, std::wstring name);

  bool Empty() const { return changes_.empty(); }
  void Clear() { changes_.clear(); }

  // Makes each change again, in order, on the hives: a value set is set (its key made when it
  // is missing), a key or value deleted goes when it is there. A key deleted here that has
  // gained subkeys there stays; what could not be made again is described in the text
  // returned (empty when every change was made).
  std::wstring ApplyTo(RegKey& currentUser, RegKey& localMachine) const;

 private:
  enum class Kind { KeyCreated, KeyDeleted, ValueSet, ValueDeleted };
  struct Change {
    Kind kind;
    RegPath key;
    RegValue value;  // ValueSet: the value; ValueDeleted: its name alone
  };
  std::vector<Change> changes_;
};

}  // namespace win::detail
