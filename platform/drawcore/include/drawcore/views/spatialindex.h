// The ranges of a container's members in R-trees, with their drawing order, so that
// locate by point and by fence cost a search of the trees, not a walk of the drawing.
//
// Keys are the members' identities (their IUnknown pointers); the index holds no
// reference. The order of a member is a number that grows toward the front of the drawing
// order; answers come top-most first. Members with an empty range are not indexed.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "drawcore/extent.h"

namespace drawcore {

class SpatialIndex {
 public:
  using Key = const void*;
  struct Entry {
    Key key = nullptr;
    Extent2d range;
    double order = 0.0;
  };
  enum class Fence { Inside, Overlap };

  SpatialIndex();
  ~SpatialIndex();
  SpatialIndex(const SpatialIndex&) = delete;
  SpatialIndex& operator=(const SpatialIndex&) = delete;

  // Replaces the whole content (packed: faster than inserting one by one).
  void Assign(const std::vector<Entry>& entries);
  // The same with the entries made one at a time, entryAt(i) for i below count: a drawing's
  // entries are not made into a list of their own first.
  void Assign(size_t count, const std::function<Entry(size_t)>& entryAt);
  // Adds the key or replaces its range and order.
  void Insert(const Entry& entry);
  void Erase(Key key);
  // Nothing for a key that is not indexed.
  void SetRange(Key key, const Extent2d& range);
  // SetRange for each, the moved entries moved in place or packed together rather than
  // inserted one at a time (a solve that moved a whole drawing). The keys it leaves out, not
  // indexed, with a range that is not empty are added to unindexed when given.
  void SetRanges(const std::vector<std::pair<Key, Extent2d>>& ranges, std::vector<Key>* unindexed = nullptr);
  void SetOrder(Key key, double order);
  void Clear();

  size_t Size() const;
  // Members kept outside the packed trees (the latest inserted one at a time).
  size_t Unpacked() const;
  // How many packed trees a search walks: one after a packing of everything, a few more
  // (logarithmically many) as members are inserted one at a time.
  size_t PackedTrees() const;
  bool Contains(Key key) const;
  const Entry* Find(Key key) const;

  // Members whose range, grown by tolerance on every side, holds (x, y).
  std::vector<Key> AtPoint(double x, double y, double tolerance) const;
  // Members whose range lies inside the fence (Inside), or inside or across it (Overlap).
  std::vector<Key> InFence(const Extent2d& fence, Fence mode) const;

 private:
  class Tree;
  std::unique_ptr<Tree> tree_;
};

}  // namespace drawcore
