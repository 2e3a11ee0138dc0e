// The entry of a table of preferences that has the name given: an entry is the name itself or
// a record with one (narrow public names or wide value names alike); null when none has.
#pragma once

#include <iterator>
#include <optional>
#include <string_view>

namespace prefkeeper {

inline const char* EntryName(const char* name) { return name; }
template <class Entry>
auto EntryName(const Entry& entry) {
  return entry.name;
}

template <class Table, class Name>
auto NamedEntry(const Table& table, const Name& name) -> decltype(&*std::begin(table)) {
  for (const auto& entry : table)
    if (name == EntryName(entry)) return &entry;
  return nullptr;
}

// The preference `make` gives for a name the table lists; none for a name it does not.
template <class Pref, class Table>
std::optional<Pref> ListedPref(const Table& table, std::string_view name, Pref (*make)(std::string_view)) {
  if (!NamedEntry(table, name)) return std::nullopt;
  return make(name);
}

}  // namespace prefkeeper
