#include "drawcore/views/packedtree.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace drawcore {
namespace {

using PackedCentre = PackedTree::Centre;

// Reorders [first, last) so that each run of group entries from first (the last may be
// short) holds entries no greater, by less, than those of the runs after it.
template <typename Less>
void PackedSplit(PackedCentre* first, PackedCentre* last, size_t group, Less less) {
  const size_t count = static_cast<size_t>(last - first);
  if (count <= group) return;
  const size_t groups = (count + group - 1) / group;
  PackedCentre* middle = first + groups / 2 * group;
  std::nth_element(first, middle, last, less);
  PackedSplit(first, middle, group, less);
  PackedSplit(middle, last, group, less);
}

// Orders the centres of one subtree of count entries so that every subtree below it (an
// aligned run of a power of kNodeSize entries) covers a tile of the plane: the runs are cut
// into vertical slabs by x, each slab into tiles by y, and each tile is ordered the same way.
void PackedTile(PackedCentre* first, size_t count, size_t nodeSize) {
  if (count <= nodeSize) return;
  size_t below = nodeSize;  // entries under each child of this subtree's root
  while (below * nodeSize < count) below *= nodeSize;
  const size_t children = (count + below - 1) / below;
  const auto slabs = static_cast<size_t>(std::ceil(std::sqrt(static_cast<double>(children))));
  const size_t slab = (children + slabs - 1) / slabs * below;
  PackedCentre* last = first + count;
  PackedSplit(first, last, slab, [](const PackedCentre& a, const PackedCentre& b) { return a.x < b.x; });
  for (PackedCentre* s = first; s < last; s += slab) {
    PackedCentre* slabEnd = std::min(s + slab, last);
    PackedSplit(s, slabEnd, below, [](const PackedCentre& a, const PackedCentre& b) { return a.y < b.y; });
    for (PackedCentre* child = s; child < slabEnd; child += below)
      PackedTile(child, static_cast<size_t>(std::min(child + below, slabEnd) - child), nodeSize);
  }
}

}  // namespace

void PackedTree::Clear() {
  ranges_.clear();
  levelStarts_.clear();
  keys_.clear();
  orders_.clear();
  tags_.clear();
  withdrawn_ = 0;
}

void PackedTree::Gather(std::vector<Item>& items) const {
  for (size_t i = 0; i < keys_.size(); ++i)
    if (keys_[i]) items.push_back({ranges_[i], keys_[i], orders_[i], tags_[i]});
}

void PackedTree::Withdraw(size_t position) {
  if (!keys_[position]) return;
  keys_[position] = nullptr;
  constexpr double kNothing = std::numeric_limits<double>::quiet_NaN();
  ranges_[position] = {kNothing, kNothing, kNothing, kNothing};
  ++withdrawn_;
}

void PackedTree::OrderIntoTiles(const std::vector<Item>& items) {
  order_.resize(items.size());
  for (size_t i = 0; i < items.size(); ++i) {
    const Extent2d& r = items[i].range;
    order_[i] = {(r.minX + r.maxX) / 2, (r.minY + r.maxY) / 2, i};
  }
  PackedTile(order_.data(), order_.size(), kNodeSize);
}

void PackedTree::Lay(const std::vector<Item>& items) {
  Clear();
  const size_t count = items.size();
  if (count == 0) return;
  size_t total = count, level = count;
  do {
    level = (level + kNodeSize - 1) / kNodeSize;
    total += level;
  } while (level > 1);
  ranges_.reserve(total);
  keys_.reserve(count);
  orders_.reserve(count);
  tags_.reserve(count);
  for (const Centre& placed : order_) {
    const Item& item = items[placed.item];
    ranges_.push_back(item.range);
    keys_.push_back(item.key);
    orders_.push_back(item.order);
    tags_.push_back(item.tag);
  }
  levelStarts_.push_back(0);
  // Every level above the entries, up to a single root (there is one even over one entry).
  do {
    const size_t first = levelStarts_.back(), end = ranges_.size();
    levelStarts_.push_back(end);
    for (size_t child = first; child < end; child += kNodeSize) {
      Extent2d node;
      for (size_t i = child; i < std::min(child + kNodeSize, end); ++i) node.Add(ranges_[i]);
      ranges_.push_back(node);
    }
  } while (ranges_.size() - levelStarts_.back() > 1);
}

}  // namespace drawcore
