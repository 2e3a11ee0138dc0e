// Many short lines put straight into a benchmark's document and selected, as a user's large
// selection before a command over the select set starts: columns of 1,000 lines 10 units
// long, one unit apart.
#pragma once

#include <cstdint>

#include "drawcore/bench/placed_line.h"
#include "drawcore/select_set.h"

namespace drawcore::bench {

inline void AddSelectedLines(drawcore::Document* document, int64_t count) {
  for (int64_t n = 0; n < count; ++n) {
    const double y = static_cast<double>(n % 1000), x = static_cast<double>(n / 1000) * 20.0;
    document->Selection()->Add(AddLine(document, {x, y}, {x + 10.0, y})->Identity());
  }
}

}  // namespace drawcore::bench
