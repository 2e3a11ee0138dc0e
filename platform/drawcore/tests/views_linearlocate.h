// The reference that the spatial index is checked and measured against: locate by point
// and by fence as a walk over every member, top-most first.
#pragma once

#include <algorithm>
#include <vector>

#include "drawcore/views/spatialindex.h"

namespace drawcore::testing {

// The range with corners (x0, y0) and (x1, y1).
inline Extent2d Box(double x0, double y0, double x1, double y1) {
  Extent2d e;
  e.Add(x0, y0);
  e.Add(x1, y1);
  return e;
}

class LinearLocate {
 public:
  using Entry = SpatialIndex::Entry;
  using Key = SpatialIndex::Key;

  explicit LinearLocate(std::vector<Entry> entries) : entries_(std::move(entries)) {
    std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.order > b.order; });
  }

  std::vector<Key> AtPoint(double x, double y, double tolerance) const {
    std::vector<Key> keys;
    for (const Entry& e : entries_)
      if (e.range.Contains(x, y, tolerance)) keys.push_back(e.key);
    return keys;
  }

  std::vector<Key> InFence(const Extent2d& fence, SpatialIndex::Fence mode) const {
    std::vector<Key> keys;
    for (const Entry& e : entries_) {
      const bool inside = e.range.minX >= fence.minX && e.range.maxX <= fence.maxX &&
                          e.range.minY >= fence.minY && e.range.maxY <= fence.maxY;
      const bool hit = mode == SpatialIndex::Fence::Inside ? inside : e.range.Overlaps(fence);
      if (hit && !e.range.Empty()) keys.push_back(e.key);
    }
    return keys;
  }

 private:
  std::vector<Entry> entries_;
};

}  // namespace drawcore::testing
