/*
 * Accepts finite values up to their unit type's limit, whatever the sign; an area may reach the
 * length limit squared.
 */
#include "basekit/typed_value.h"

#include <cmath>

#include "basekit/units.h"

bool UomTypedValueInRange(int unitType, double value) {
  const double magnitude = std::fabs(value);
  if (!std::isfinite(magnitude)) return false;
  if (unitType == UOM_TYPE_ANGLE) return magnitude <= UOM_ANGLE_MAX;
  if (unitType == UOM_TYPE_AREA) return magnitude <= UOM_LENGTH_MAX * UOM_LENGTH_MAX;
  return magnitude <= UOM_LENGTH_MAX;
}
