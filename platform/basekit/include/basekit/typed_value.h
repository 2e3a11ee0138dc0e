// The range every typed value keeps, one rule per kind of value, so that no command can take
// a value its geometry cannot hold (the value ribbons apply it to every field). A size too
// small for the geometry is left to the command, which refuses it as it refuses a zero size
// or takes it as zero, as its own rules say.
#pragma once

#include <numbers>

// The largest angle a value can turn by, in radians: a thousand turns (360,000°). Beyond it
// a typed angle means nothing a drawing can show, and its sine and cosine lose digits.
constexpr double UOM_ANGLE_MAX = 2000 * std::numbers::pi;

// Whether a value typed into a field of the unit type (UOM_TYPE_LENGTH, UOM_TYPE_ANGLE,
// UOM_TYPE_AREA; any other type is a plain number: a factor or a count) is finite and within
// the range of its kind: an angle's magnitude at most UOM_ANGLE_MAX, a length's or plain
// number's at most UOM_LENGTH_MAX, an area's at most its square.
bool UomTypedValueInRange(int unitType, double value);
