#include "drawcore/views/spatialindex.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <unordered_map>

// Boost's geometry headers include one that Boost itself has deprecated; the notice is about
// Boost's insides, not this file.
#define BOOST_ALLOW_DEPRECATED_HEADERS
#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <boost/iterator/function_output_iterator.hpp>

namespace drawcore {
namespace {

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

using Point = bg::model::point<double, 2, bg::cs::cartesian>;
using Box = bg::model::box<Point>;
using Value = std::pair<Box, SpatialIndex::Key>;
using Rtree = bgi::rtree<Value, bgi::quadratic<16>>;

Box BoxOf(const Extent2d& e) { return Box(Point(e.minX, e.minY), Point(e.maxX, e.maxY)); }

// The tree is searched with a box a little larger than asked, and every candidate is then
// tested exactly, so that rounding in the tree never drops a member at the border.
Box Grown(const Extent2d& e, double by) {
  const double slack = 1e-9 * (1.0 + std::max({std::abs(e.minX), std::abs(e.minY), std::abs(e.maxX),
                                                std::abs(e.maxY), by}));
  return Box(Point(e.minX - by - slack, e.minY - by - slack), Point(e.maxX + by + slack, e.maxY + by + slack));
}

bool Inside(const Extent2d& range, const Extent2d& fence) {
  return range.minX >= fence.minX && range.maxX <= fence.maxX && range.minY >= fence.minY &&
         range.maxY <= fence.maxY;
}

}  // namespace

class SpatialIndex::Tree {
 public:
  Rtree rtree;
  std::unordered_map<Key, Entry> entries;

  template <typename Predicate, typename Accept>
  std::vector<Key> Query(Predicate predicate, Accept accept) const {
    std::vector<const Entry*> hits;
    rtree.query(predicate, boost::iterators::make_function_output_iterator([&](const Value& value) {
                  const Entry& entry = entries.at(value.second);
                  if (accept(entry.range)) hits.push_back(&entry);
                }));
    std::sort(hits.begin(), hits.end(), [](const Entry* a, const Entry* b) { return a->order > b->order; });
    std::vector<Key> keys;
    keys.reserve(hits.size());
    for (const Entry* entry : hits) keys.push_back(entry->key);
    return keys;
  }
};

SpatialIndex::SpatialIndex() : tree_(std::make_unique<Tree>()) {}
SpatialIndex::~SpatialIndex() = default;

void SpatialIndex::Assign(const std::vector<Entry>& entries) {
  Clear();
  std::vector<Value> values;
  values.reserve(entries.size());
  for (const Entry& entry : entries) {
    if (entry.range.Empty()) continue;
    auto [at, added] = tree_->entries.insert_or_assign(entry.key, entry);
    if (added) values.emplace_back(BoxOf(entry.range), entry.key);
  }
  tree_->rtree = Rtree(values.begin(), values.end());
}

void SpatialIndex::Insert(const Entry& entry) {
  Erase(entry.key);
  if (entry.range.Empty()) return;
  tree_->entries.emplace(entry.key, entry);
  tree_->rtree.insert(Value(BoxOf(entry.range), entry.key));
}

void SpatialIndex::Erase(Key key) {
  auto found = tree_->entries.find(key);
  if (found == tree_->entries.end()) return;
  tree_->rtree.remove(Value(BoxOf(found->second.range), key));
  tree_->entries.erase(found);
}

void SpatialIndex::SetRange(Key key, const Extent2d& range) {
  const Entry* entry = Find(key);
  if (!entry) return;
  Insert(Entry{key, range, entry->order});
}

void SpatialIndex::SetOrder(Key key, double order) {
  auto found = tree_->entries.find(key);
  if (found != tree_->entries.end()) found->second.order = order;
}

void SpatialIndex::Clear() {
  tree_->rtree.clear();
  tree_->entries.clear();
}

size_t SpatialIndex::Size() const { return tree_->entries.size(); }

bool SpatialIndex::Contains(Key key) const { return tree_->entries.contains(key); }

const SpatialIndex::Entry* SpatialIndex::Find(Key key) const {
  auto found = tree_->entries.find(key);
  return found == tree_->entries.end() ? nullptr : &found->second;
}

std::vector<SpatialIndex::Key> SpatialIndex::AtPoint(double x, double y, double tolerance) const {
  Extent2d at;
  at.Add(x, y);
  return tree_->Query(bgi::intersects(Grown(at, tolerance)),
                      [&](const Extent2d& range) { return range.Contains(x, y, tolerance); });
}

std::vector<SpatialIndex::Key> SpatialIndex::InFence(const Extent2d& fence, Fence mode) const {
  if (fence.Empty()) return {};
  if (mode == Fence::Inside) {
    return tree_->Query(bgi::covered_by(Grown(fence, 0.0)),
                        [&](const Extent2d& range) { return Inside(range, fence); });
  }
  return tree_->Query(bgi::intersects(Grown(fence, 0.0)),
                      [&](const Extent2d& range) { return range.Overlaps(fence); });
}

}  // namespace drawcore
