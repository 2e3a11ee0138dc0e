// The drawing scales the reference files page offers: 46 entries, each a string of the
// resource library with the scale's X and Y factors and its unit system.
#pragma once

#include <array>

#include "win/types.h"

struct KalDrawingScale {
  UINT text;      // the entry's string id
  double x, y;    // scale X : scale Y
  int units;      // the unit system code (0 none, 3, 4, 5)
};

inline constexpr size_t kDrawingScaleCount = 46;
const std::array<KalDrawingScale, kDrawingScaleCount>& KalDrawingScales();
// The scale of a string id; 0, 0 and code 0 for an id the list lacks.
KalDrawingScale KalLookUpScale(UINT text);
