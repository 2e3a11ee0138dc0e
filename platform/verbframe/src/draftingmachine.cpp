/*
 * Snaps points to a rotated pair of axes, whose state is kept in the precision preferences, and
 * draws those axes as SVG. EvaluateThroughDraftingMachine and DraftingMachineSvg both read the
 * preferences afresh and act only when MachineInForce holds. A point goes into the machine's own
 * axes, is snapped one coordinate at a time, and is turned back into model coordinates. The same
 * state is registered as an entry of the display dump.
 */
#include "verbframe/draftingmachine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "drawcore/eng.h"
#include "prefkeeper/prefschange.h"
#include "verbframe/displaydump.h"

namespace verbframe {

namespace {

nlohmann::json Point(const tagGPosition2d& p) { return nlohmann::json::array({p.x, p.y}); }

// The dump's picture of the machine while it is installed: what the precision preferences
// hold.
nlohmann::json DraftingMachineJson() {
  KalPrefsPrecision prefs;
  int installed = 0, shown = 0, xLocked = 0, yLocked = 0;
  // A discarded value makes DisplayJson leave the entry out altogether, where a null would still
  // be listed.
  if (FAILED(prefs.GetInstallFlag(&installed)) || !installed) return nlohmann::json(nlohmann::json::value_t::discarded);
  double rotation = 0, step = 0, xLock = 0, yLock = 0;
  tagGPosition2d origin{}, target{}, evaluated{};
  prefs.GetShowState(&shown);
  prefs.GetRotation(&rotation);
  prefs.GetStepValue(&step);
  prefs.GetXLockValue(&xLock, &xLocked);
  prefs.GetYLockValue(&yLock, &yLocked);
  prefs.GetOriginPoint(&origin);
  prefs.GetTargetPoint(&target);
  prefs.GetEvaluatedPoint(&evaluated);
  return {{"installed", installed != 0},
          {"shown", shown != 0},
          {"hideCount", drawcore::DraftingMachineHideCount()},
          {"origin", Point(origin)},
          {"rotation", rotation},
          {"step", step},
          {"xLock", {{"locked", xLocked != 0}, {"distance", xLock}}},
          {"yLock", {{"locked", yLocked != 0}, {"distance", yLock}}},
          {"target", Point(target)},
          {"evaluated", Point(evaluated)}};
}

const bool registered = verbframe::RegisterDisplayEntry("draftingMachine", DraftingMachineJson);

// Installed and shown are not enough: the hide count must also be zero. A preference that cannot
// be read counts as not in force.
bool MachineInForce(const KalPrefsPrecision& prefs) {
  int installed = 0, shown = 0;
  return drawcore::DraftingMachineHideCount() == 0 && SUCCEEDED(prefs.GetInstallFlag(&installed)) && installed &&
         SUCCEEDED(prefs.GetShowState(&shown)) && shown;
}

// One coordinate in the machine's axes: on the step grid, or at the lock distance on the
// side the pointer is on.
double Snap(double local, double step, double lock, int locked) {
  // The lock's magnitude takes the sign of the local coordinate: lock 10 with local -3 gives -10.
  // The step plays no part while locked.
  if (locked) return std::copysign(lock, local);
  // With step 5, local 7.4 gives round(1.48) = 1 and so 5; halves round away from zero.
  return std::round(local / step) * step;
}

}  // namespace

// Answers true only when the point was replaced; on any failed read it stays as the caller gave
// it.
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
  // Example: origin (10, 10), a quarter turn (c = 0, s = 1), step 5 and no locks. Point (10, 17)
  // has offset (0, 7), so u = 7 snaps to 5 and v = 0 stays, and turning back gives (10, 15).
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

namespace verbframe {

bool DraftingMachineInForce() { return MachineInForce(KalPrefsPrecision()); }

namespace {

// The stretch of the line through p along direction that lies within the rectangle (x0, y0,
// width, height), as parameters along direction; false when the line misses it.
bool ClipToRectangle(const tagGPosition2d& p, const tagGPosition2d& direction, double x0, double y0, double width,
                     double height, double* from, double* to) {
  *from = -HUGE_VAL;
  *to = HUGE_VAL;
  const double start[2] = {p.x, p.y}, along[2] = {direction.x, direction.y};
  const double low[2] = {x0, y0}, high[2] = {x0 + width, y0 + height};
  for (int axis = 0; axis < 2; ++axis) {
    // A line parallel to this axis is tested by position alone, which avoids a division by zero;
    // negative zero compares equal as well.
    if (along[axis] == 0) {
      if (start[axis] < low[axis] || start[axis] > high[axis]) return false;
      continue;
    }
    // Example: p (5, 5) along (1, 0) in a rectangle 20 wide and 10 high from (0, 0). The x axis
    // gives -5 to 15, and the y axis only checks that 5 lies within 0 to 10.
    double t1 = (low[axis] - start[axis]) / along[axis], t2 = (high[axis] - start[axis]) / along[axis];
    // A negative direction component reaches the high side first, so the two are swapped to keep
    // t1 the entry and t2 the exit.
    if (t1 > t2) std::swap(t1, t2);
    *from = std::max(*from, t1);
    *to = std::min(*to, t2);
  }
  // Strict, so a line that only touches a corner has no length and counts as a miss.
  return *from < *to;
}

}  // namespace

// Gives up to two line elements, or an empty string when the machine is not in force or its origin
// or angle cannot be read. The caller's pixel value becomes the stroke width.
std::string DraftingMachineSvg(double x0, double y0, double width, double height, double pixel) {
  KalPrefsPrecision prefs;
  if (!MachineInForce(prefs)) return {};
  tagGPosition2d origin{};
  double angle = 0, s = 0, c = 1;
  KalPrefsPrecision::X_orient_types side{};
  if (FAILED(prefs.GetOriginPoint(&origin)) || FAILED(prefs.GetAngleInfo(&angle, &s, &c, &side))) return {};
  std::string svg;
  // The second axis is the first turned a quarter turn, (c, s) to (-s, c); each is clipped by
  // itself, so one can be drawn while the other misses the rectangle.
  for (const tagGPosition2d axis : {tagGPosition2d{c, s}, tagGPosition2d{-s, c}}) {
    double from = 0, to = 0;
    if (!ClipToRectangle(origin, axis, x0, y0, width, height, &from, &to)) continue;
    char line[300];
    std::snprintf(line, sizeof line,
                  "    <line class=\"draftingMachine\" x1=\"%.10g\" y1=\"%.10g\" x2=\"%.10g\" y2=\"%.10g\" stroke=\"#d07f1f\" "
                  "stroke-width=\"%g\"/>\n",
                  origin.x + from * axis.x, origin.y + from * axis.y, origin.x + to * axis.x, origin.y + to * axis.y,
                  pixel);
    svg += line;
  }
  return svg;
}

}  // namespace verbframe
