#include "drawcore/views/packedtree.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>
#include <limits>
#include <system_error>
#include <thread>

namespace drawcore {
namespace {

using PackedCentre = PackedTree::Centre;
using PackedBox = PackedTree::FloatBox;

constexpr float kFloatMax = std::numeric_limits<float>::max();
constexpr float kFloatInfinity = std::numeric_limits<float>::infinity();

// The float nearest to value; beyond the floats' range, an infinity of its sign.
float PackedNearest(double value) {
  if (value > kFloatMax) return kFloatInfinity;
  if (value < -kFloatMax) return -kFloatInfinity;
  return static_cast<float>(value);
}

// The float next to a finite or infinite one, toward minus or plus infinity.
float PackedStepDown(float f) {
  if (f == 0.0f) return -std::numeric_limits<float>::denorm_min();
  if (f == -kFloatInfinity) return f;
  const auto bits = std::bit_cast<uint32_t>(f);
  return std::bit_cast<float>(f > 0.0f ? bits - 1 : bits + 1);
}

float PackedStepUp(float f) { return -PackedStepDown(-f); }

// The largest float not above value, and the smallest not below it.
float PackedDown(double value) {
  const float near = PackedNearest(value);
  return near > value ? PackedStepDown(near) : near;
}

float PackedUp(double value) {
  const float near = PackedNearest(value);
  return near < value ? PackedStepUp(near) : near;
}

PackedBox PackedBoxOf(const Extent2d& r) {
  return {PackedNearest(r.minX), PackedNearest(r.minY), PackedNearest(r.maxX), PackedNearest(r.maxY)};
}

// Twice the largest distance between a coordinate and its nearest float, with room for the
// floats' smallest step near zero.
double PackedSlackOf(double largest) { return largest * 0x1p-23 + std::numeric_limits<float>::min(); }

double PackedLargest(const Extent2d& r, double largest) {
  return std::max({largest, std::abs(r.minX), std::abs(r.minY), std::abs(r.maxX), std::abs(r.maxY)});
}

double PackedSlackOf(const std::vector<Extent2d>& ranges) {
  double largest = 0.0;
  for (const Extent2d& r : ranges) largest = PackedLargest(r, largest);
  return PackedSlackOf(largest);
}

// What holds nothing; grown by a box, it is that box.
constexpr PackedBox kPackedNothing{kFloatInfinity, kFloatInfinity, -kFloatInfinity, -kFloatInfinity};

// Grows box to hold other; a withdrawn entry's box (all NaN) adds nothing.
void PackedGrow(PackedBox& box, const PackedBox& other) {
  box.minX = std::min(box.minX, other.minX);
  box.minY = std::min(box.minY, other.minY);
  box.maxX = std::max(box.maxX, other.maxX);
  box.maxY = std::max(box.maxY, other.maxY);
}

double PackedHalfPerimeter(const PackedBox& box) {
  return static_cast<double>(box.maxX) - box.minX + (static_cast<double>(box.maxY) - box.minY);
}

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

constexpr auto kPackedByX = [](const PackedCentre& a, const PackedCentre& b) { return a.x < b.x; };
constexpr auto kPackedByY = [](const PackedCentre& a, const PackedCentre& b) { return a.y < b.y; };

// From this many entries a tree orders the two halves of its slabs side by side, the second
// on a thread of its own, ended before the ordering is.
constexpr size_t kPackedTwoThreads = size_t{1} << 16;

void PackedTile(PackedCentre* first, size_t count, size_t nodeSize);

// Cuts [first, last) into vertical slabs of slab entries, each into tiles of below entries by
// y, and orders each tile as a subtree.
void PackedTileSlabs(PackedCentre* first, PackedCentre* last, size_t slab, size_t below, size_t nodeSize) {
  PackedSplit(first, last, slab, kPackedByX);
  for (PackedCentre* s = first; s < last; s += slab) {
    PackedCentre* slabEnd = std::min(s + slab, last);
    PackedSplit(s, slabEnd, below, kPackedByY);
    for (PackedCentre* child = s; child < slabEnd; child += below)
      PackedTile(child, static_cast<size_t>(std::min(child + below, slabEnd) - child), nodeSize);
  }
}

// As PackedTileSlabs, the first cut (where PackedSplit makes it) made here and the halves
// ordered side by side; one after the other when there is no thread for the second.
void PackedTileSlabsInTwo(PackedCentre* first, PackedCentre* last, size_t slab, size_t below, size_t nodeSize) {
  const size_t groups = (static_cast<size_t>(last - first) + slab - 1) / slab;
  PackedCentre* middle = first + groups / 2 * slab;
  std::nth_element(first, middle, last, kPackedByX);
  std::thread second;
  try {
    second = std::thread(PackedTileSlabs, middle, last, slab, below, nodeSize);
  } catch (const std::system_error&) {
    PackedTileSlabs(middle, last, slab, below, nodeSize);
  }
  PackedTileSlabs(first, middle, slab, below, nodeSize);
  if (second.joinable()) second.join();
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
  if (count >= kPackedTwoThreads && count > slab)
    PackedTileSlabsInTwo(first, first + count, slab, below, nodeSize);
  else
    PackedTileSlabs(first, first + count, slab, below, nodeSize);
}

}  // namespace

void PackedTree::Clear() {
  boxes_.clear();
  ranges_.clear();
  levelStarts_.clear();
  found_.clear();
  tags_.clear();
  builtSpread_.clear();
  withdrawn_ = 0;
}

void PackedTree::Gather(std::vector<Item>& items) const {
  for (size_t i = 0; i < found_.size(); ++i)
    if (found_[i].key) items.push_back({ranges_[i], found_[i].key, found_[i].order, tags_[i]});
}

void PackedTree::Withdraw(size_t position) {
  if (!found_[position].key) return;
  found_[position].key = nullptr;
  constexpr double kNothing = std::numeric_limits<double>::quiet_NaN();
  constexpr float kNoBox = std::numeric_limits<float>::quiet_NaN();
  ranges_[position] = {kNothing, kNothing, kNothing, kNothing};
  boxes_[position] = {kNoBox, kNoBox, kNoBox, kNoBox};
  ++withdrawn_;
}

void PackedTree::OrderIntoTiles() { PackedTile(order_.data(), order_.size(), kNodeSize); }

void PackedTree::StartLaying() {
  Clear();
  const size_t count = order_.size();
  if (count == 0) return;
  size_t total = count, level = count;
  do {
    level = (level + kNodeSize - 1) / kNodeSize;
    total += level;
  } while (level > 1);
  boxes_.reserve(total);
  ranges_.reserve(count);
  found_.reserve(count);
  tags_.reserve(count);
}

void PackedTree::Take(const Item& item) {
  ranges_.push_back(item.range);
  boxes_.push_back(PackedBoxOf(item.range));
  found_.push_back({item.key, item.order});
  tags_.push_back(item.tag);
}

void PackedTree::LayNodes() {
  if (found_.empty()) return;
  const size_t count = found_.size();
  slack_ = PackedSlackOf(ranges_);
  levelStarts_.push_back(0);
  // Every level above the entries, up to a single root (there is one even over one entry).
  // A node's box holds its children's boxes.
  do {
    const size_t first = levelStarts_.back(), end = boxes_.size();
    levelStarts_.push_back(end);
    for (size_t child = first; child < end; child += kNodeSize) {
      PackedBox node = boxes_[child];
      for (size_t i = child + 1; i < std::min(child + kNodeSize, end); ++i) {
        node.minX = std::min(node.minX, boxes_[i].minX);
        node.minY = std::min(node.minY, boxes_[i].minY);
        node.maxX = std::max(node.maxX, boxes_[i].maxX);
        node.maxY = std::max(node.maxY, boxes_[i].maxY);
      }
      boxes_.push_back(node);
    }
  } while (boxes_.size() - levelStarts_.back() > 1);
  builtSpread_.resize((count + kNodeSize - 1) / kNodeSize);
  for (size_t leaf = 0; leaf < builtSpread_.size(); ++leaf)
    builtSpread_[leaf] = PackedHalfPerimeter(boxes_[levelStarts_[1] + leaf]);
}

std::pair<double, double> PackedTree::LeafSpread(std::span<const Move> moves) const {
  double built = 0.0, moved = 0.0;
  for (size_t m = 0; m < moves.size();) {
    const size_t leaf = moves[m].position / kNodeSize;
    const size_t end = std::min((leaf + 1) * kNodeSize, found_.size());
    PackedBox box = kPackedNothing;
    for (size_t i = leaf * kNodeSize; i < end; ++i) {
      const bool movedHere = m < moves.size() && moves[m].position == i;
      PackedGrow(box, movedHere ? PackedBoxOf(moves[m].range) : boxes_[i]);
      m += movedHere ? 1 : 0;
    }
    built += builtSpread_[leaf];
    moved += PackedHalfPerimeter(box);
  }
  return {built, moved};
}

void PackedTree::MoveEntries(std::span<const Move> moves) {
  std::vector<size_t> changed;  // at each level, the nodes whose box changed (the entries first)
  changed.reserve(moves.size());
  double largest = 0.0;
  for (const Move& move : moves) {
    ranges_[move.position] = move.range;
    boxes_[move.position] = PackedBoxOf(move.range);
    largest = PackedLargest(move.range, largest);
    changed.push_back(move.position);
  }
  slack_ = std::max(slack_, PackedSlackOf(largest));
  std::vector<size_t> parents;
  for (size_t level = 1; level < levelStarts_.size(); ++level) {
    parents.clear();
    for (size_t child : changed)
      if (parents.empty() || parents.back() != child / kNodeSize) parents.push_back(child / kNodeSize);
    const size_t children = levelStarts_[level - 1], childrenEnd = levelStarts_[level];
    for (size_t parent : parents) {
      PackedBox box = kPackedNothing;
      for (size_t i = children + parent * kNodeSize; i < std::min(children + (parent + 1) * kNodeSize, childrenEnd); ++i)
        PackedGrow(box, boxes_[i]);
      boxes_[levelStarts_[level] + parent] = box;
    }
    changed.swap(parents);
  }
}

PackedTree::FloatBox PackedTree::Grown(const Extent2d& region) const {
  return {PackedDown(region.minX - slack_), PackedDown(region.minY - slack_), PackedUp(region.maxX + slack_),
          PackedUp(region.maxY + slack_)};
}

PackedTree::FloatBox PackedTree::Shrunk(const Extent2d& region) const {
  return {PackedUp(region.minX + slack_), PackedUp(region.minY + slack_), PackedDown(region.maxX - slack_),
          PackedDown(region.maxY - slack_)};
}

}  // namespace drawcore
