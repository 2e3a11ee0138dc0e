// A number kept per pointer without a node for each (the entity of every member object a
// solve's building meets): open addressing over a table of a power of two slots, never more
// than half full.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace solvekit {

// The first slot a pointer is looked for in, of a table of mask + 1 slots.
inline size_t PointerSlot(const void* key, size_t mask) {
  return (reinterpret_cast<uintptr_t>(key) * 0x9E3779B97F4A7C15ull >> 32) & mask;
}

class PointerIndex {
 public:
  // Room for about that many pointers.
  void Reserve(size_t expected) {
    if (2 * expected > slots_.size()) Resize(expected);
  }
  // The number kept for key (never null), or null when it has none.
  const int* Find(const void* key) const {
    if (slots_.empty()) return nullptr;
    const Slot& slot = slots_[SlotOf(key)];
    return slot.key == key ? &slot.value : nullptr;
  }
  // Where the look-up of key starts (never read through): to ask for it ahead of a look-up.
  const void* FirstSlot(const void* key) const {
    return slots_.empty() ? nullptr : &slots_[PointerSlot(key, slots_.size() - 1)];
  }
  void Set(const void* key, int value) {
    if (2 * (count_ + 1) > slots_.size()) Resize(count_ + 1);
    Slot& slot = slots_[SlotOf(key)];
    if (slot.key != key) ++count_;
    slot = {key, value};
  }

 private:
  struct Slot {
    const void* key = nullptr;
    int value = 0;
  };
  size_t SlotOf(const void* key) const {
    const size_t mask = slots_.size() - 1;
    size_t slot = PointerSlot(key, mask);
    while (slots_[slot].key && slots_[slot].key != key) slot = (slot + 1) & mask;
    return slot;
  }
  void Resize(size_t room) {
    size_t size = 16;
    while (size < 2 * room) size *= 2;
    std::vector<Slot> old(size);
    old.swap(slots_);
    for (const Slot& slot : old)
      if (slot.key) slots_[SlotOf(slot.key)] = slot;
  }

  std::vector<Slot> slots_;
  size_t count_ = 0;
};

}  // namespace solvekit
