// A static R-tree packed into contiguous arrays: the ranges ordered so that every node, at
// every level, covers a near-square tile of the plane, grouped sixteen to a node, level
// above level, so that a search walks arrays instead of chasing nodes.
//
// The tree is built whole and never grows. An entry can be withdrawn (it stays in its place
// and is never found again) or given a new order number in place; anything else is built
// again. An entry keeps its position (and its tag) until the next build.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "drawcore/extent.h"

namespace drawcore {

class PackedTree {
 public:
  using Key = const void*;
  struct Item {
    Extent2d range;  // not empty
    Key key;
    double order;
    void* tag;  // the caller's, handed back with the item's position after a build
  };
  static constexpr size_t kNodeSize = 16;  // at most 32: a leaf's hits are a 32-bit mask
  // An item's centre and its place in the items being built.
  struct Centre {
    double x, y;
    size_t item;
  };

  // Replaces the content; placed(tag, position) is called for every item.
  template <typename Placed>
  void Build(const std::vector<Item>& items, Placed placed) {
    OrderIntoTiles(items);
    Lay(items);
    for (size_t i = 0; i < order_.size(); ++i) placed(items[order_[i].item].tag, i);
  }
  void Clear();

  // Entries with their place, withdrawn ones included.
  size_t Size() const { return keys_.size(); }
  size_t Withdrawn() const { return withdrawn_; }
  size_t Live() const { return keys_.size() - withdrawn_; }
  // Appends the entries not withdrawn, with their tags, to items (to build them again).
  void Gather(std::vector<Item>& items) const;
  void Withdraw(size_t position);
  void SetOrder(size_t position, double order) { orders_[position] = order; }

  // Calls hit(key, order) for every entry whose range passes test; a node is entered only
  // when its range passes test too, so test must hold for a range whenever it holds for one
  // inside it (as "overlaps" and "holds the point" do). A withdrawn entry's range is all
  // NaN, which fails any test made of comparisons.
  template <typename Test, typename Hit>
  void Search(Test test, Hit hit) const;
  // The same, with entries tested by accept and nodes by enter.
  template <typename Enter, typename Accept, typename Hit>
  void Search(Enter enter, Accept accept, Hit hit) const;

 private:
  void OrderIntoTiles(const std::vector<Item>& items);
  // Asks for the ranges under a node (at level, position) to be brought into the cache.
  void Fetch(size_t level, size_t node) const {
    const size_t first = levelStarts_[level - 1] + (node - levelStarts_[level]) * kNodeSize;
    const char* from = reinterpret_cast<const char*>(ranges_.data() + first);
    for (size_t byte = 0; byte < kNodeSize * sizeof(Extent2d); byte += 64) __builtin_prefetch(from + byte);
    if (level > 1) return;
    for (size_t byte = 0; byte < kNodeSize * sizeof(Key); byte += 64) {
      __builtin_prefetch(reinterpret_cast<const char*>(keys_.data() + first) + byte);
      __builtin_prefetch(reinterpret_cast<const char*>(orders_.data() + first) + byte);
    }
  }
  void Lay(const std::vector<Item>& items);

  std::vector<Centre> order_;  // the last build's items in their order; kept, as a build's scratch

  // Ranges of the entries first, then of each level of nodes up to the root.
  std::vector<Extent2d> ranges_;
  std::vector<size_t> levelStarts_;  // where each level begins in ranges_; the last is the root's
  std::vector<Key> keys_;            // per entry; null once withdrawn
  std::vector<double> orders_;       // per entry
  std::vector<void*> tags_;          // per entry
  size_t withdrawn_ = 0;
};

template <typename Test, typename Hit>
void PackedTree::Search(Test test, Hit hit) const {
  Search(test, test, hit);
}

template <typename Enter, typename Accept, typename Hit>
void PackedTree::Search(Enter enter, Accept accept, Hit hit) const {
  if (keys_.empty()) return;
  // Nodes waiting to be entered, as (level, position): fewer than kNodeSize per level, and
  // no tree that fits in memory has 12 levels.
  size_t pending[kNodeSize * 12][2];
  size_t count = 0;
  const size_t root = levelStarts_.size() - 1;
  if (!enter(ranges_[levelStarts_[root]])) return;
  pending[count][0] = root;
  pending[count++][1] = levelStarts_[root];
  while (count > 0) {
    --count;
    const size_t level = pending[count][0], node = pending[count][1];
    const size_t below = level - 1;
    const size_t first = levelStarts_[below] + (node - levelStarts_[level]) * kNodeSize;
    const size_t end = std::min(first + kNodeSize, levelStarts_[level]);
    if (below == 0) {
      // The entries are all tested before any is handed on, so that the tests make no
      // branch to mispredict; only the hits are then visited.
      uint32_t hits = 0;
      for (size_t i = first; i < end; ++i) hits |= static_cast<uint32_t>(accept(ranges_[i])) << (i - first);
      for (; hits != 0; hits &= hits - 1) {
        const size_t i = first + static_cast<size_t>(__builtin_ctz(hits));
        hit(keys_[i], orders_[i]);
      }
      continue;
    }
    // Written whether entered or not, counted only when entered: no branch to mispredict.
    const size_t pushed = count;
    for (size_t i = first; i < end; ++i) {
      pending[count][0] = below;
      pending[count][1] = i;
      count += enter(ranges_[i]) ? 1 : 0;
    }
    // The children of the nodes just entered are fetched from memory while the walk goes
    // on: a large tree is searched mostly at the speed of its cache misses.
#ifndef NOFETCH
    for (size_t p = pushed; p < count; ++p) Fetch(below, pending[p][1]);
#endif
  }
}

}  // namespace drawcore
