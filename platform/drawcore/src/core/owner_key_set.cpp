/*
 * A hash set of owner and aspect pairs in one flat table with linear probing. A null owner marks a
 * free slot, so a key must have an owner.
 */
#include "drawcore/owner_key_set.h"

#include <cstdint>

namespace drawcore {

size_t OwnerKeySet::Find(Key key) const {
  // The mask works only for a power-of-two size above zero, which Grow keeps by starting at 16 and
  // doubling.
  const size_t mask = slots_.size() - 1;
  // The owner's low bits are its alignment's zeros: the aspect takes their place.
  const uint64_t mixed = (reinterpret_cast<uintptr_t>(key.first) ^ static_cast<uint64_t>(key.second + 1)) *
                         0x9E3779B97F4A7C15ull;
  size_t slot = static_cast<size_t>(mixed >> 32) & mask;
  while (slots_[slot].first && slots_[slot] != key) slot = (slot + 1) & mask;
  return slot;
}

void OwnerKeySet::Grow() {
  std::vector<Key> old(slots_.empty() ? 16 : 2 * slots_.size(), Key{nullptr, 0});
  old.swap(slots_);
  for (const Key& key : old)
    if (key.first) slots_[Find(key)] = key;
}

bool OwnerKeySet::Insert(Key key) {
  // Half the slots stay free so that Find's probe ends: in 16 slots, the ninth key (18 > 16) grows
  // the table to 32.
  if (2 * (count_ + 1) > slots_.size()) Grow();
  Key& slot = slots_[Find(key)];
  if (slot == key) return false;
  slot = key;
  ++count_;
  return true;
}

void OwnerKeySet::Merge(const OwnerKeySet& other) {
  for (const Key& key : other.slots_)
    if (key.first) Insert(key);
}

// Rebuilds the table, since a slot emptied in place would stop Find short of keys that had probed
// past it.
void OwnerKeySet::EraseOwner(const void* owner) {
  std::vector<Key> kept;
  for (const Key& key : slots_)
    if (key.first && key.first != owner) kept.push_back(key);
  Clear();
  for (const Key& key : kept) Insert(key);
}

}  // namespace drawcore
