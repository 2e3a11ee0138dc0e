// A set of (owner, number) keys that can forget every key of one owner: what one level of
// the undo history has saved, (element, aspect) and (state, -1). A large edit saves tens of
// thousands of them at once, so the set keeps no node per key: open addressing over a table
// of a power of two slots, never more than half full.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace drawcore {

class OwnerKeySet {
 public:
  using Key = std::pair<const void*, int>;  // the owner is never null

  // False when it was there already.
  bool Insert(Key key);
  // Every key of other, as Insert takes them.
  void Merge(const OwnerKeySet& other);
  // Forgets every key, and the room a large edit took.
  void Clear() { *this = OwnerKeySet(); }
  // Forgets every key of owner.
  void EraseOwner(const void* owner);
  bool Contains(Key key) const { return !slots_.empty() && slots_[Find(key)] == key; }
  size_t Size() const { return count_; }

 private:
  size_t Find(Key key) const;
  void Grow();

  std::vector<Key> slots_;  // {nullptr, 0}: empty
  size_t count_ = 0;
};

}  // namespace drawcore
