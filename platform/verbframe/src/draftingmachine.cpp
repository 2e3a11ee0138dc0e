#include "draftingmachine.h"

#include <cmath>

#include "drawcore/eng.h"
#include "prefkeeper/prefschange.h"

namespace verbframe {

namespace {

bool MachineInForce(const KalPrefsPrecision& prefs) {
  int installed = 0, shown = 0;
  return drawcore::DraftingMachineHideCount() == 0 && SUCCEEDED(prefs.GetInstallFlag(&installed)) && installed &&
         SUCCEEDED(prefs.GetShowState(&shown)) && shown;
}

// One coordinate in the machine's axes: on the step grid, or at the lock distance on the
// side the pointer is on.
double Snap(double local, double step, double lock, int locked) {
  if (locked) return std::copysign(lock, local);
  return std::round(local / step) * step;
}

}  // namespace

bool EvaluateThroughDraftingMachine(tagGPosition2d* point) {
  KalPrefsPrecision prefs;
  if (!point || !MachineInForce(prefs)) return false;
  tagGPosition2d origin{};
  double angle = 0, s = 0, c = 1, step = 0, xLock = 0, yLock = 0;
  int xLocked = 0, yLocked = 0;
  KalPrefsPrecision::X_orient_types side{};
  if (FAILED(prefs.GetOriginPoint(&origin)) || FAILED(prefs.GetAngleInfo(&angle, &s, &c, &side)) ||
      FAILED(prefs.GetStepValue(&step)) || FAILED(prefs.GetXLockValue(&xLock, &xLocked)) ||
      FAILED(prefs.GetYLockValue(&yLock, &yLocked)))
    return false;
  const double dx = point->x - origin.x, dy = point->y - origin.y;
  const double u = Snap(dx * c + dy * s, step, xLock, xLocked);
  const double v = Snap(dy * c - dx * s, step, yLock, yLocked);
  *point = {origin.x + u * c - v * s, origin.y + u * s + v * c};
  return true;
}

void KeepEvaluatedPoint(const tagGPosition2d& point) {
  KalPrefsPrecision prefs;
  int installed = 0;
  if (SUCCEEDED(prefs.GetInstallFlag(&installed)) && installed) prefs.SetEvaluatedPoint(point);
}

}  // namespace verbframe
