// The elements a gather has met: a test of membership per relationship member, so it must
// not allocate per element.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "pointer_index.h"

namespace drawcore {
class Element;
}

namespace solvekit {

// A set of elements without a node for each: open addressing over a table of a power of
// two slots, never more than half full.
class ElementSet {
 public:
  explicit ElementSet(size_t expected) { Resize(expected); }
  bool Contains(drawcore::Element* element) const { return slots_[Find(element)] == element; }
  // False when it was there already.
  bool Insert(drawcore::Element* element) {
    size_t slot = Find(element);
    if (slots_[slot] == element) return false;
    if (2 * (count_ + 1) > slots_.size()) {
      Resize(slots_.size());
      slot = Find(element);
    }
    slots_[slot] = element;
    ++count_;
    return true;
  }

 private:
  size_t Find(drawcore::Element* element) const {
    const size_t mask = slots_.size() - 1;
    size_t slot = PointerSlot(element, mask);
    while (slots_[slot] && slots_[slot] != element) slot = (slot + 1) & mask;
    return slot;
  }
  void Resize(size_t room) {
    size_t size = 16;
    while (size < 2 * room) size *= 2;
    std::vector<drawcore::Element*> old(size, nullptr);
    old.swap(slots_);
    for (drawcore::Element* element : old)
      if (element) slots_[Find(element)] = element;
  }

  std::vector<drawcore::Element*> slots_;
  size_t count_ = 0;
};

}  // namespace solvekit
