/*
 * Keeps an ordered log of registry edits and replays it on a pair of hives. Registry adds to the
 * log as calls change its keys, RegistryFile::Write applies it to the hives just read from disk,
 * and Registry clears it once the write has succeeded. Changes hold paths and not key pointers,
 * which is what lets them be replayed on another tree.
 */
#include "regchanges.h"

#include <memory>
#include <string>
#include <vector>

namespace win::detail {

namespace {

RegKey& HiveOf(RegHive hive, RegKey& currentUser, RegKey& localMachine) {
  return hive == RegHive::CurrentUser ? currentUser : localMachine;
}

// The key at the end of names below hive, made on the way when make is set; null when it is
// missing and not made.
RegKey* Walk(RegKey& hive, const std::vector<std::wstring>& names, size_t count, bool make) {
  // With no names to follow, the hive itself is the result. The tree owns the keys, so the pointer
  // is good only while the tree keeps them.
  RegKey* key = &hive;
  for (size_t i = 0; i < count && key; ++i) {
    bool created = false;
    key = make ? key->AddSubkey(names[i], created).get() : key->FindSubkey(names[i]).get();
  }
  return key;
}

std::wstring Described(const RegPath& key) {
  std::wstring text = key.hive == RegHive::CurrentUser ? L"HKEY_CURRENT_USER" : L"HKEY_LOCAL_MACHINE";
  for (const std::wstring& name : key.names) text += L"\\" + name;
  return text;
}

}  // namespace

void RegistryChanges::KeyCreated(RegPath key) { changes_.push_back({Kind::KeyCreated, std::move(key), {}}); }

void RegistryChanges::KeyDeleted(RegPath key) { changes_.push_back({Kind::KeyDeleted, std::move(key), {}}); }

void RegistryChanges::ValueSet(RegPath key, RegValue value) {
  changes_.push_back({Kind::ValueSet, std::move(key), std::move(value)});
}

void RegistryChanges::ValueDeleted(RegPath key, std::wstring name) {
  changes_.push_back({Kind::ValueDeleted, std::move(key), RegValue{std::move(name), REG_NONE, {}}});
}

std::wstring RegistryChanges::ApplyTo(RegKey& currentUser, RegKey& localMachine) const {
  std::wstring unkept;
  for (const Change& change : changes_) {
    RegKey& hive = HiveOf(change.key.hive, currentUser, localMachine);
    const std::vector<std::wstring>& names = change.key.names;
    switch (change.kind) {
      case Kind::KeyCreated: Walk(hive, names, names.size(), true); break;
      // The path is made again because another session may have deleted the key in the file.
      case Kind::ValueSet: Walk(hive, names, names.size(), true)->SetValue(change.value); break;
      case Kind::ValueDeleted:
        if (RegKey* key = Walk(hive, names, names.size(), false)) key->DeleteValue(change.value.name);
        break;
      case Kind::KeyDeleted: {
        // Stops one name short, at the parent that has to let the key go; a hive has no parent and
        // is left alone.
        RegKey* parent = names.empty() ? nullptr : Walk(hive, names, names.size() - 1, false);
        std::shared_ptr<RegKey> victim = parent ? parent->FindSubkey(names.back()) : nullptr;
        if (!victim) break;
        // Order matters here: for A\B deleted and then A, B is already gone when A is tested.
        if (victim->Subkeys().empty()) {
          parent->RemoveSubkey(names.back());
        } else {
          unkept += (unkept.empty() ? L"" : L"; ") + std::wstring(L"the deletion of ") + Described(change.key) +
                    L", which another run gave subkeys";
        }
        break;
      }
    }
  }
  return unkept;
}

}  // namespace win::detail
