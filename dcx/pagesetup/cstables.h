// The lists of the size and scale page: paper units, their display precisions and the
// standard paper sizes, each line with its resource string. (The standard scales are the
// sheet's own list, drawcore/standard_scales.h.)
#pragma once

#include <span>

#include "basekit/units.h"
#include "win/types.h"

struct PaperSizeEntry {
  double width;   // in the entry's unit
  double height;
  UINT text;
  int group;      // 1 millimetres, 2 and 3 inches
  int Unit() const { return group == 1 ? UOM_MILLIMETRE : UOM_INCH; }
};

struct PaperUnitEntry {
  UINT text;
  int unit;  // unit code
};

struct PrecisionEntry {
  UINT text;
  tagUomFormat format;
};

std::span<const PaperSizeEntry> PaperSizes();
std::span<const PaperUnitEntry> PaperUnits();
std::span<const PrecisionEntry> Precisions();

// The line of the default paper size (8.5 by 11 inches).
inline constexpr int kDefaultPaperLine = 12;
// The line of the full scale (1:1 in inches) in the standard scales.
inline constexpr int kFullScaleLine = 24;
