/*
 * Keeps a fixed table of drawing scales and turns one row of it into a pair of lengths in database
 * units. StandardScales hands out the table, and a row's position there, counted from 0, is the
 * line that StandardScaleLengths takes. Both lengths of a row are converted with the one unit its
 * group picks, which keeps their ratio.
 */
#include "drawcore/standard_scales.h"

#include <array>

#include "basekit/units.h"

namespace drawcore {

namespace {

constexpr int kMetric = 4, kRatio = 3, kArchitectural = 5;

// Rows are found by position, so one put in the middle renumbers those after it. The third numbers
// cannot be worked out from the position: the 0.75 row has 12473, between 12093 and 12094.
constexpr std::array<StandardScale, 45> kScales = {{
    {50, 1, 12054, kMetric},   {20, 1, 12055, kMetric},    {10, 1, 12056, kMetric},   {5, 1, 12057, kMetric},
    {2, 1, 12058, kMetric},    {1, 1, 12059, kMetric},     {1, 2, 12060, kMetric},    {1, 5, 12061, kMetric},
    {1, 10, 12062, kMetric},   {1, 20, 12063, kMetric},    {1, 50, 12064, kMetric},   {1, 100, 12065, kMetric},
    {1, 200, 12066, kMetric},  {1, 500, 12067, kMetric},   {1, 1000, 12068, kMetric}, {1, 2000, 12069, kMetric},
    {1, 5000, 12070, kMetric}, {1, 10000, 12071, kMetric},
    {40, 1, 12072, kRatio},    {20, 1, 12073, kRatio},     {10, 1, 12074, kRatio},    {8, 1, 12075, kRatio},
    {4, 1, 12076, kRatio},     {2, 1, 12077, kRatio},      {1, 1, 12078, kRatio},     {1, 2, 12079, kRatio},
    {1, 4, 12080, kRatio},     {1, 8, 12081, kRatio},      {1, 10, 12082, kRatio},    {1, 20, 12083, kRatio},
    {1, 40, 12084, kRatio},    {1, 80, 12085, kRatio},     {1, 100, 12086, kRatio},
    {0.015625, 12, 12087, kArchitectural}, {0.09375, 12, 12088, kArchitectural}, {0.125, 12, 12089, kArchitectural},
    {0.1875, 12, 12090, kArchitectural},   {0.25, 12, 12091, kArchitectural},    {0.375, 12, 12092, kArchitectural},
    {0.5, 12, 12093, kArchitectural},      {0.75, 12, 12473, kArchitectural},    {1, 12, 12094, kArchitectural},
    {1.5, 12, 12095, kArchitectural},      {2, 12, 12096, kArchitectural},       {3, 12, 12097, kArchitectural},
}};

}  // namespace

// Ratio rows count in inches as the architectural ones do: 1 to 2 is 1 mm to 2 mm in the metric
// group, 1 inch to 2 inches in the ratio group.
int StandardScale::Unit() const { return group == kMetric ? UOM_MILLIMETRE : UOM_INCH; }

std::span<const StandardScale> StandardScales() { return kScales; }

bool StandardScaleLengths(int line, double* paper, double* model) {
  if (line < 0 || line >= static_cast<int>(kScales.size())) return false;
  const StandardScale& scale = kScales[static_cast<size_t>(line)];
  double p = 0, m = 0;
  // Converted into locals first, so that a failure of either leaves the caller's values untouched.
  if (!ConvertUnitToDbu(UOM_TYPE_LENGTH, scale.paper, &p, scale.Unit()) ||
      !ConvertUnitToDbu(UOM_TYPE_LENGTH, scale.model, &m, scale.Unit()))
    return false;
  *paper = p;
  *model = m;
  return true;
}

}  // namespace drawcore
