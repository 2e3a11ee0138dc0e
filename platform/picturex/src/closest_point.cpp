// PixElementClosestPoint: the nearest point of whatever curve an element answers with.
#include <cstdlib>

#include "drawcore/geometry_interfaces.h"
#include "picturex/picturex.h"
#include "planar/bsplines.h"
#include "planar/curves.h"

namespace {

// Reads the element's curve record through one of the curve interfaces; kind 0 when none.
template <class I>
bool ReadCurve(IUnknown* element, REFIID iid, tagGCurve2d* curve) {
  I* source = nullptr;
  if (FAILED(element->QueryInterface(iid, reinterpret_cast<void**>(&source)))) return false;
  bool read = SUCCEEDED(source->GetCurve(curve));
  source->Release();
  return read;
}

// The element's curve as a planar reference; kind 0 when it has none. A B-spline record
// comes in planar memory (freed by the caller with G2dBsplineDelete).
G2dCurveRef CurveOf(IUnknown* element, tagGCurve2d* buffer, G2dBspline** allocated) {
  if (ReadCurve<IVexLine2d>(element, IID_IVexLine2d, buffer)) return {buffer, G2D_KIND_LINE};
  if (ReadCurve<IVexArc2d>(element, IID_IVexArc2d, buffer)) return {buffer, G2D_KIND_ARC};
  if (ReadCurve<IVexEllipticalArc2d>(element, IID_IVexEllipticalArc2d, buffer)) return {buffer, G2D_KIND_ARC};
  if (ReadCurve<IVexCircle2d>(element, IID_IVexCircle2d, buffer)) return {buffer, G2D_KIND_ELLIPSE};
  if (ReadCurve<IVexEllipse2d>(element, IID_IVexEllipse2d, buffer)) return {buffer, G2D_KIND_ELLIPSE};
  IVexRectangleGeometry* rectangle = nullptr;
  if (SUCCEEDED(element->QueryInterface(IID_IVexRectangleGeometry, reinterpret_cast<void**>(&rectangle)))) {
    bool read = SUCCEEDED(rectangle->GetRectangle(buffer));
    rectangle->Release();
    if (read) return {buffer, G2D_KIND_RECT};
  }
  IVexBsplineCurveGeometry* bspline = nullptr;
  if (SUCCEEDED(element->QueryInterface(IID_IVexBsplineCurveGeometry, reinterpret_cast<void**>(&bspline)))) {
    void* record = nullptr;
    bool read = SUCCEEDED(bspline->GetGeometry(&record));
    bspline->Release();
    if (read) {
      *allocated = static_cast<G2dBspline*>(record);
      return {reinterpret_cast<tagGCurve2d*>(record), G2D_KIND_BSPLINE};
    }
  }
  return {nullptr, 0};
}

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
  if (PointOf(element, &nearest)) return nearest;
  tagGCurve2d buffer{};
  G2dBspline* allocated = nullptr;
  G2dCurveRef curve = CurveOf(element, &buffer, &allocated);
  if (curve.curve) {
    double param = 0.0, distance = 0.0;
    int status = 0;
    G2dCurveNearestPoint(&curve, &point, &param, &nearest, &distance, &status);
    if (status != 0) nearest = point;
  }
  if (allocated) {
    int status = 0;
    G2dBsplineDelete(allocated, &status);
  }
  return nearest;
}
