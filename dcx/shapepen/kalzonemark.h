// The mark a placement command draws for its tangent zone while the pointer leaves a point:
// the zone's circle of the locate tolerance about the point, and the two thin lines at 45
// degrees either side of the tangent the zone took.
#pragma once

#include "verbframe/kaldyncurves.h"
#include "verbframe/kaltanprepzone.h"

// False when planar refuses the circle or a line.
inline bool AddTangentZoneMark(KalDynamicsCurves& curves, const KalTanPrepZone& zone, const tagGPosition2d& point,
                               double radius, COLORREF colour) {
  if (!curves.AddCircle(point, radius, colour)) return false;
  tagGPosition2d a{}, b{};
  zone.GetTangentPoints(&a, &b);
  return curves.AddTangentLines(point, radius, a, b, colour);
}
