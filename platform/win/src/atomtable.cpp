/*
 * Gives each new name the next number, keyed by its case-folded form, and finds a name again by
 * scanning the same map.
 */
#include "atomtable.h"

#include "text.h"

namespace win::detail {

UINT AtomTable::Register(std::wstring_view name) {
  if (name.empty()) return 0;
  const std::wstring key = FoldCase(name);
  if (auto at = numbers_.find(key); at != numbers_.end()) return at->second;
  // Names already registered were answered above, so a full table still serves them; 0xFFFF is the
  // last number given.
  if (next_ > 0xFFFF) return 0;
  numbers_.emplace(key, next_);
  return next_++;
}

std::wstring AtomTable::Name(UINT number) const {
  for (const auto& [name, registered] : numbers_)
    if (registered == number) return name;
  return {};
}

}  // namespace win::detail
