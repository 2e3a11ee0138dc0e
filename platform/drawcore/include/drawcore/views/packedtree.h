// A static R-tree packed into contiguous arrays: the ranges ordered so that every node, at
// every level, covers a near-square tile of the plane, grouped sixteen to a node, level
// above level, so that a search walks arrays instead of chasing nodes.
//
// The walk reads boxes of floats, half the memory of the exact ranges: a large tree is
// searched at the speed of its cache misses. A float box is the exact range rounded to the
// nearest float, so it is off the range by less than the tree's slack. An entry whose box
// meets the region grown by the slack is near; one whose box meets it shrunk by the slack
// is surely a hit; only the near ones that are not sure (a few at the region's border) are
// tested on their exact range.
//
// The tree is built whole and never grows. An entry can be withdrawn (it stays in its place
// and is never found again) or given a new order number in place; anything else is built
// again. An entry keeps its position (and its tag) until the next build.
#pragma once

#include <algorithm>
#include <array>
#include <span>
#include <cstddef>
#include <cstdint>
#include <utility>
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
  struct FloatBox {
    float minX, minY, maxX, maxY;
  };

  // Replaces the content; placed(tag, position) is called for every item.
  template <typename Placed>
  void Build(const std::vector<Item>& items, Placed placed) {
    Build(items.size(), [&items](size_t i) -> const Item& { return items[i]; }, placed);
  }
  // The same with the items made as they are asked for, itemAt(i) for i below count (each
  // asked twice), where they are at hand elsewhere and a list of them would be a drawing's
  // worth of fresh memory.
  template <typename ItemAt, typename Placed>
  void Build(size_t count, ItemAt itemAt, Placed placed) {
    order_.resize(count);
    for (size_t i = 0; i < count; ++i) {
      const Extent2d& r = itemAt(i).range;
      order_[i] = {(r.minX + r.maxX) / 2, (r.minY + r.maxY) / 2, i};
    }
    OrderIntoTiles();
    StartLaying();
    for (const Centre& placing : order_) Take(itemAt(placing.item));
    LayNodes();
    for (size_t i = 0; i < tags_.size(); ++i) placed(tags_[i], i);
  }
  void Clear();

  // Entries with their place, withdrawn ones included.
  size_t Size() const { return found_.size(); }
  size_t Withdrawn() const { return withdrawn_; }
  size_t Live() const { return found_.size() - withdrawn_; }
  // Appends the entries not withdrawn, with their tags, to items (to build them again).
  void Gather(std::vector<Item>& items) const;
  void Withdraw(size_t position);
  void SetOrder(size_t position, double order) { found_[position].order = order; }
  // A new range for the live entry at position, made in place.
  struct Move {
    size_t position;
    Extent2d range;  // not empty
  };
  // How loose the leaf nodes that moves (by position, each once) touch were when built, and
  // would be with the moves made: the sums of their boxes' half perimeters.
  std::pair<double, double> LeafSpread(std::span<const Move> moves) const;
  // Makes moves (by position, each once) in place, the boxes of the nodes above them grown or
  // shrunk to their children's again.
  void MoveEntries(std::span<const Move> moves);

  // Calls hit(key, order) for every entry whose range passes accept. Only entries whose
  // range overlaps region (or, with Within::Inside, lies inside it) are tested: accept must
  // fail for every other range. A withdrawn entry's range is all NaN, which fails any test
  // made of comparisons.
  enum class Within { Overlapping, Inside };
  template <typename Accept, typename Hit>
  void Search(const Extent2d& region, Within within, Accept accept, Hit hit) const {
    SearchAll(std::span<const PackedTree>(this, 1), region, within, accept, hit);
  }
  // The same over several trees at once: their walks go level by level together, so that
  // the cache misses of all of them overlap.
  template <typename Accept, typename Hit>
  static void SearchAll(std::span<const PackedTree> trees, const Extent2d& region, Within within, Accept accept,
                        Hit hit);

 private:
  void OrderIntoTiles();
  // Asks for the boxes under a node (at level, position) to be brought into the cache.
  void Fetch(size_t level, size_t node) const {
    const size_t first = levelStarts_[level - 1] + (node - levelStarts_[level]) * kNodeSize;
    FetchBytes(boxes_.data() + first, kNodeSize * sizeof(FloatBox));
  }
  static void FetchBytes(const void* at, size_t bytes) {
    const char* from = static_cast<const char*>(at);
    for (size_t byte = 0; byte < bytes; byte += 64) __builtin_prefetch(from + byte);
  }
  // A build lays the entries in order_'s order, then the nodes above them.
  void StartLaying();
  void Take(const Item& item);
  void LayNodes();
  // The region grown (or shrunk) by the slack, rounded outward (or inward) to floats.
  FloatBox Grown(const Extent2d& region) const;
  FloatBox Shrunk(const Extent2d& region) const;
  static bool Meets(const FloatBox& box, const FloatBox& region, Within within) {
    return within == Within::Inside ? Inside(box, region) : Overlapping(box, region);
  }
  static bool Overlapping(const FloatBox& a, const FloatBox& b) {
    return (a.maxX >= b.minX) & (b.maxX >= a.minX) & (a.maxY >= b.minY) & (b.maxY >= a.minY);
  }
  static bool Inside(const FloatBox& a, const FloatBox& b) {
    return (a.minX >= b.minX) & (a.maxX <= b.maxX) & (a.minY >= b.minY) & (a.maxY <= b.maxY);
  }

  std::vector<Centre> order_;  // the last build's items in their order; kept, as a build's scratch

  // Boxes of the entries first, then of each level of nodes up to the root.
  std::vector<FloatBox> boxes_;
  std::vector<size_t> levelStarts_;  // where each level begins in boxes_; the last is the root's
  std::vector<Extent2d> ranges_;     // per entry, exact
  double slack_ = 0.0;               // more than a box's rounding, anywhere in the tree
  // What a hit hands on, per entry, side by side: one fetch.
  struct Found {
    Key key;  // null once withdrawn
    double order;
  };
  std::vector<Found> found_;
  std::vector<void*> tags_;          // per entry
  std::vector<double> builtSpread_;  // per leaf node, its box's half perimeter when built
  size_t withdrawn_ = 0;
};

template <typename Accept, typename Hit>
void PackedTree::SearchAll(std::span<const PackedTree> trees, const Extent2d& region, Within within, Accept accept,
                           Hit hit) {
  // Per tree, the region grown and shrunk by its slack. An index has a few trees (one per
  // eightfold of its size); more than fit here are searched a batch at a time.
  struct Regions {
    FloatBox near, sure;
  };
  constexpr size_t kBatch = 32;
  if (trees.size() > kBatch) {
    SearchAll(trees.first(kBatch), region, within, accept, hit);
    SearchAll(trees.subspan(kBatch), region, within, accept, hit);
    return;
  }
  Regions regions[kBatch];
  // Nodes to enter, in the order they were found: all the nodes of a level are asked from
  // memory before the first of them is read, so that their cache misses overlap. The queue
  // never holds a node twice; a node's children are written before they are tested, so it
  // has room for one node's children more.
  struct Queued {
    uint32_t tree, level;
    size_t node;
  };
  thread_local std::vector<Queued> queue;
  // What the hits hand on, read once the walk is done: asked from memory as each hit is
  // found, their cache misses overlap the rest of the walk and each other.
  thread_local std::vector<const Found*> kept;
  std::vector<const Found*>& found = kept;
  found.clear();
  size_t room = kNodeSize, tail = 0;
  for (const PackedTree& tree : trees) room += tree.boxes_.size() - tree.found_.size();
  if (queue.size() < room) queue.resize(room);
  for (uint32_t t = 0; t < trees.size(); ++t) {
    const PackedTree& tree = trees[t];
    if (tree.found_.empty()) continue;
    regions[t] = {tree.Grown(region), tree.Shrunk(region)};
    const size_t root = tree.levelStarts_.size() - 1;
    if (Overlapping(tree.boxes_[tree.levelStarts_[root]], regions[t].near))
      queue[tail++] = {t, static_cast<uint32_t>(root), tree.levelStarts_[root]};
  }
  for (size_t head = 0; head < tail; ++head) {
    const Queued at = queue[head];
    const PackedTree& tree = trees[at.tree];
    const FloatBox& near = regions[at.tree].near;
    const size_t below = at.level - 1;
    const size_t first = tree.levelStarts_[below] + (at.node - tree.levelStarts_[at.level]) * kNodeSize;
    const size_t end = std::min(first + kNodeSize, tree.levelStarts_[at.level]);
    if (below == 0) {
      // The boxes are all tested before any entry is handed on, so that the tests make no
      // branch to mispredict.
      const FloatBox& sure = regions[at.tree].sure;
      uint32_t nearBits = 0, sureBits = 0;
      for (size_t i = first; i < end; ++i) {
        nearBits |= static_cast<uint32_t>(Meets(tree.boxes_[i], near, within)) << (i - first);
        sureBits |= static_cast<uint32_t>(Meets(tree.boxes_[i], sure, within)) << (i - first);
      }
      for (; nearBits != 0; nearBits &= nearBits - 1) {
        const uint32_t bit = static_cast<uint32_t>(__builtin_ctz(nearBits));
        const size_t i = first + bit;
        if (((sureBits >> bit) & 1) || accept(tree.ranges_[i])) {
          FetchBytes(&tree.found_[i], sizeof(Found));
          found.push_back(&tree.found_[i]);
        }
      }
      continue;
    }
    // Written whether entered or not, counted only when entered: no branch to mispredict.
    const size_t queued = tail;
    for (size_t i = first; i < end; ++i) {
      queue[tail] = {at.tree, static_cast<uint32_t>(below), i};
      tail += Overlapping(tree.boxes_[i], near) ? 1 : 0;
    }
    for (size_t q = queued; q < tail; ++q) tree.Fetch(below, queue[q].node);
  }
  for (const Found* entry : found) hit(entry->key, entry->order);
}

}  // namespace drawcore
