// PixElementClosestPoint: the nearest point of whatever curve an element answers with.
#include <cstdlib>

#include "drawcore/geometry_interfaces.h"
#include "element_curve.h"
#include "picturex/picturex.h"
#include "planar/bsplines.h"
#include "planar/curves.h"

namespace {

// Returns true only when the element answers for IVexPointGeometry and GetPoint succeeds; the
// interface is released whether or not the read worked.
bool PointOf(IUnknown* element, tagGPosition2d* point) {
  IVexPointGeometry* geometry = nullptr;
  if (FAILED(element->QueryInterface(IID_IVexPointGeometry, reinterpret_cast<void**>(&geometry)))) return false;
  bool read = SUCCEEDED(geometry->GetPoint(&point->x, &point->y));
  geometry->Release();
  return read;
}

}  // namespace

tagGPosition2d PixElementClosestPoint(IUnknown* element, tagGPosition2d point) {
  if (!element) return point;
  tagGPosition2d nearest = point;
  // An element that yields a point is its own answer, so no curve is fetched for it.
  if (PointOf(element, &nearest)) return nearest;
  tagGCurve2d buffer{};
  G2dBspline* allocated = nullptr;
  G2dCurveRef curve = picturex::ElementCurveOf(element, &buffer, &allocated);
  if (curve.curve) {
    double param = 0.0, distance = 0.0;
    int status = 0;
    G2dCurveNearestPoint(&curve, &point, &param, &nearest, &distance, &status);
    // A failed projection gives the query point back, whatever the call left in nearest.
    if (status != 0) nearest = point;
  }
  // The spline must outlive the projection above, since curve may refer to it.
  if (allocated) {
    int status = 0;
    G2dBsplineDelete(allocated, &status);
  }
  return nearest;
}
