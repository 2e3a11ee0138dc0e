// The 2D range of a graphic: minimum and maximum corner in model units. Empty until a
// point is added.
#pragma once

#include <algorithm>
#include <limits>

namespace drawcore {

struct Extent2d {
  // Starting inverted at the infinities lets the first Add set both corners through plain min and
  // max.
  double minX = std::numeric_limits<double>::infinity();
  double minY = std::numeric_limits<double>::infinity();
  double maxX = -std::numeric_limits<double>::infinity();
  double maxY = -std::numeric_limits<double>::infinity();

  bool Empty() const { return minX > maxX || minY > maxY; }
  void Add(double x, double y) {
    minX = std::min(minX, x);
    minY = std::min(minY, y);
    maxX = std::max(maxX, x);
    maxY = std::max(maxY, y);
  }
  void Add(const Extent2d& other) {
    // An untouched range has infinite corners; adding them would stretch this one over the whole
    // plane.
    if (other.Empty()) return;
    Add(other.minX, other.minY);
    Add(other.maxX, other.maxY);
  }
  // Touching edges count: maxX 2 meets minX 2 at tolerance 0, and a gap of 0.5 needs tolerance
  // 0.5.
  bool Overlaps(const Extent2d& o, double tolerance = 0.0) const {
    return !Empty() && !o.Empty() && maxX + tolerance >= o.minX && o.maxX + tolerance >= minX &&
           maxY + tolerance >= o.minY && o.maxY + tolerance >= minY;
  }
  // Needs no Empty test for an untouched range, since no finite x reaches its infinite minX.
  bool Contains(double x, double y, double tolerance = 0.0) const {
    return x >= minX - tolerance && x <= maxX + tolerance && y >= minY - tolerance && y <= maxY + tolerance;
  }
  bool operator==(const Extent2d&) const = default;
};

}  // namespace drawcore
