#include "geomspt/kalelpbuild.h"

#include <cmath>

#include "numerics/numerics.h"

double EllipseMinorThroughPoint(const tagGPosition2d& centre, double major, double angle, const tagGPosition2d& point) {
  // In the axes' frame (x along the major axis) the ellipse is x²/a² + y²/b² = 1.
  const tagGPosition2d along = NumPoint2dTransformed(NumVector2dBetween(centre, point), NumMatrix2dRotation(-angle));
  double denominator = major * major - along.x * along.x;
  if (std::fabs(denominator) <= NumDistanceTolerance()) denominator = NumDistanceTolerance();
  const double squared = along.y * along.y * major * major / denominator;
  return squared > 0.0 ? std::sqrt(squared) : 0.0;
}
