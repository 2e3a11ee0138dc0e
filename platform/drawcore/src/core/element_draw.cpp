// An element drawn by a view: its outline through the draw target's matrix as lines on the
// target's device context.
#include <cmath>

#include "drawcore/element.h"
#include "drawcore/engine_view.h"
#include "win/gdi.h"

namespace drawcore {

namespace {

POINT DevicePoint(const tagGPosition2d& model, const tagGMatrix2d& matrix) {
  const tagGPosition2d device = NumPoint2dTransformed(model, matrix);
  // Rounds to the nearest pixel; a plain cast would pull points towards zero, turning -0.6 into 0
  // instead of -1.
  return {static_cast<LONG>(std::lround(device.x)), static_cast<LONG>(std::lround(device.y))};
}

}  // namespace

// Gives the range's rectangle as five points, the first corner repeated at the end, because Draw
// does not close a polyline itself.
std::vector<std::vector<tagGPosition2d>> Element::Outline() const {
  const Extent2d range = Range();
  if (range.Empty()) return {};
  return {{{range.minX, range.minY}, {range.maxX, range.minY}, {range.maxX, range.maxY}, {range.minX, range.maxY},
           {range.minX, range.minY}}};
}

HRESULT Element::Draw(void*, const void* target, LONG) {
  if (!target) return E_POINTER;
  const auto* into = static_cast<const tagVexDrawTarget*>(target);
  if (!into->dc) return E_INVALIDARG;
  for (const std::vector<tagGPosition2d>& polyline : Outline()) {
    // Calling front on an empty polyline would be undefined.
    if (polyline.empty()) continue;
    const POINT first = DevicePoint(polyline.front(), into->matrix);
    MoveToEx(into->dc, first.x, first.y, nullptr);
    // LineTo continues from the position the previous call left, so a polyline of one point draws
    // no line.
    for (size_t i = 1; i < polyline.size(); ++i) {
      const POINT next = DevicePoint(polyline[i], into->matrix);
      LineTo(into->dc, next.x, next.y);
    }
  }
  return S_OK;
}

}  // namespace drawcore
