// A dimension's value as its style record writes it: lengths in decimals, fractions or
// feet and inches, angles in degrees (decimal or degrees-minutes-seconds), radians or grads,
// each to the record's precision. Lengths are model units (metres), angles radians.
#pragma once

#include <string>

#include "drawcore/dimension_style_data.h"

namespace drawcore {

std::wstring FormatDimensionLength(const DimensionStyleData& format, double length);
std::wstring FormatDimensionAngle(const DimensionStyleData& format, double angle);

}  // namespace drawcore
