// A drawing of short crossing segments: horizontal and vertical segments 3 units long every 2
// units, count in all, in a square grid from the origin, put straight into a benchmark's
// document.
#pragma once

#include <cmath>

#include "drawcore/bench/placed_line.h"
#include "drawcore/document.h"

namespace drawcore::bench {

inline void AddCrossingGrid(drawcore::Document* document, int count) {
  const int side = static_cast<int>(std::ceil(std::sqrt(count / 2.0)));
  for (int n = 0; n < count; ++n) {
    const int cell = n / 2, i = cell % side, j = cell / side;
    if (n % 2 == 0) AddLine(document, {2.0 * i, 2.0 * j + 1.0}, {2.0 * i + 3.0, 2.0 * j + 1.0});
    else AddLine(document, {2.0 * i + 1.0, 2.0 * j}, {2.0 * i + 1.0, 2.0 * j + 3.0});
  }
}

}  // namespace drawcore::bench
