#include "drawcore/element_id_table.h"

#include <algorithm>

namespace drawcore {

namespace {
// Slots are given to ids up to twice the count and this many more, so that at most a few
// pointers per member go unused.
constexpr size_t kSlotsPastTwiceTheCount = 1024;
}  // namespace

Element* ElementIdTable::Find(LONG id) const {
  if (InSlots(id)) return slots_[static_cast<size_t>(id)];
  auto it = sparse_.find(id);
  return it == sparse_.end() ? nullptr : it->second;
}

bool ElementIdTable::WorthASlot(LONG id) const {
  return id > 0 && static_cast<size_t>(id) < 2 * (count_ + 1) + kSlotsPastTwiceTheCount;
}

// The slots reach id; ids of the map now below their end move into them.
void ElementIdTable::GrowSlotsTo(LONG id) {
  slots_.resize(static_cast<size_t>(id) + 1);
  auto moving = sparse_.upper_bound(0);
  auto end = sparse_.upper_bound(id);
  for (auto it = moving; it != end; ++it) {
    slots_[static_cast<size_t>(it->first)] = it->second;
    highestInSlots_ = std::max(highestInSlots_, it->first);
  }
  sparse_.erase(moving, end);
}

void ElementIdTable::Set(LONG id, Element* element) {
  if (!InSlots(id) && WorthASlot(id)) GrowSlotsTo(id);
  if (InSlots(id)) {
    Element*& slot = slots_[static_cast<size_t>(id)];
    if (!slot) ++count_;
    slot = element;
    highestInSlots_ = std::max(highestInSlots_, id);
    return;
  }
  if (sparse_.insert_or_assign(id, element).second) ++count_;
}

void ElementIdTable::Erase(LONG id) {
  if (!InSlots(id)) {
    count_ -= sparse_.erase(id);
    return;
  }
  Element*& slot = slots_[static_cast<size_t>(id)];
  if (!slot) return;
  slot = nullptr;
  --count_;
  while (highestInSlots_ > 0 && !slots_[static_cast<size_t>(highestInSlots_)]) --highestInSlots_;
}

void ElementIdTable::Clear() {
  slots_.clear();
  sparse_.clear();
  count_ = 0;
  highestInSlots_ = 0;
}

void ElementIdTable::Reserve(size_t count) { slots_.reserve(count_ + count + 1); }

LONG ElementIdTable::Highest() const {
  if (!sparse_.empty() && sparse_.rbegin()->first > 0) return sparse_.rbegin()->first;
  if (highestInSlots_ > 0) return highestInSlots_;
  return sparse_.empty() ? 0 : sparse_.rbegin()->first;
}

}  // namespace drawcore
