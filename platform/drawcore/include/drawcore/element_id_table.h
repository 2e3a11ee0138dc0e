// The members of a document by id. Ids are handed out rising from 1 and a file keeps them, so
// they are mostly dense: an id not far past the count has a slot of its own in a vector (a
// look-up is an index, an element read costs no node). Ids far past that (a file whose
// elements were mostly deleted) are kept in a map, and move into slots as the count grows.
#pragma once

#include <cstddef>
#include <map>
#include <vector>

#include "win/types.h"

namespace drawcore {

class Element;

class ElementIdTable {
 public:
  Element* Find(LONG id) const;
  void Set(LONG id, Element* element);  // adds the id, or gives it another element
  void Erase(LONG id);
  void Clear();
  // Room for ids up to count more than the table holds (a drawing about to be read).
  void Reserve(size_t count);

  size_t Size() const { return count_; }
  bool Empty() const { return count_ == 0; }
  LONG Highest() const;  // 0 when empty

  // Each id and its element, in rising order of id.
  template <class Visit>
  void ForEach(Visit visit) const {
    auto sparse = sparse_.begin();
    for (; sparse != sparse_.end() && sparse->first <= 0; ++sparse) visit(sparse->first, sparse->second);
    for (size_t id = 1; id < slots_.size(); ++id)
      if (slots_[id]) visit(static_cast<LONG>(id), slots_[id]);
    for (; sparse != sparse_.end(); ++sparse) visit(sparse->first, sparse->second);
  }

 private:
  bool InSlots(LONG id) const { return id > 0 && static_cast<size_t>(id) < slots_.size(); }
  bool WorthASlot(LONG id) const;
  void GrowSlotsTo(LONG id);

  std::vector<Element*> slots_;       // slots_[id]; slot 0 unused
  std::map<LONG, Element*> sparse_;   // ids of no slot: past the slots, or not positive
  size_t count_ = 0;
  LONG highestInSlots_ = 0;
};

}  // namespace drawcore
