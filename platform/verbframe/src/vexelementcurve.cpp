/*
 * Turns an element into one planar curve record plus a kind byte, and answers nearest-point and
 * tangent queries on it through the planar library. The constructor tries the curve interfaces in
 * turn until one yields a record. Kind 0 stands for no curve and makes both queries return false.
 * Only a B-spline record owns memory, which the destructor frees.
 */
#include "vexelementcurve.h"

#include <cstring>

#include "com/ref.h"
#include "drawcore/geometry_interfaces.h"
#include "planar/bsplines.h"
#include "planar/curves.h"

namespace {

// Asks element for the curve interface I and copies its record of size bytes.
template <class I>
bool ReadCurve(IUnknown* element, REFIID iid, size_t size, tagGCurve2d* record, LONG* kind) {
  com::Ref<I> curve = com::QueryAs<I>(element, iid);
  if (!curve) return false;
  // The curve is read into a scratch buffer as large as the whole record, so a failed GetCurve
  // leaves the caller's record untouched for the next interface.
  unsigned char bytes[sizeof(tagGCurve2d)] = {};
  bool read = SUCCEEDED(curve->GetCurveKind(kind)) && SUCCEEDED(curve->GetCurve(bytes));
  if (read) std::memcpy(record, bytes, size);
  return read;
}

}  // namespace

VexElementCurve::VexElementCurve(IUnknown* element) {
  if (element && !Read(element)) kind_ = 0;
}

VexElementCurve::~VexElementCurve() {
  // The B-spline arrays were taken over in Read. A copy of this object would free them a second
  // time.
  if (kind_ != G2D_KIND_BSPLINE) return;
  int status = 0;
  G2dBsplineFreeArrays(&record_.bspline, &status);
}

bool VexElementCurve::Read(IUnknown* element) {
  LONG kind = 0;
  if (ReadCurve<IVexLine2d>(element, IID_IVexLine2d, sizeof(G2dLine), &record_, &kind) ||
      ReadCurve<IVexArc2d>(element, IID_IVexArc2d, sizeof(G2dArc), &record_, &kind) ||
      ReadCurve<IVexEllipticalArc2d>(element, IID_IVexEllipticalArc2d, sizeof(G2dArc), &record_, &kind) ||
      ReadCurve<IVexCircle2d>(element, IID_IVexCircle2d, sizeof(G2dEllipse), &record_, &kind) ||
      ReadCurve<IVexEllipse2d>(element, IID_IVexEllipse2d, sizeof(G2dEllipse), &record_, &kind)) {
    kind_ = static_cast<unsigned char>(kind);
    // A circle was read as an ellipse record and an elliptical arc as an arc record, so the kind
    // is changed to match the layout that was filled.
    if (kind_ == G2D_KIND_CIRCLE) kind_ = G2D_KIND_ELLIPSE;
    if (kind_ == G2D_KIND_ELLIPTICAL_ARC) kind_ = G2D_KIND_ARC;
    return true;
  }
  if (com::Ref<IVexRectangleGeometry> rectangle = COM_QUERY_AS(IVexRectangleGeometry, element)) {
    bool read = SUCCEEDED(rectangle->GetRectangle(&record_.rect));
    kind_ = read ? G2D_KIND_RECT : 0;
    return read;
  }
  if (com::Ref<IVexBsplineCurveGeometry> bspline = COM_QUERY_AS(IVexBsplineCurveGeometry, element)) {
    void* allocated = nullptr;
    bool read = SUCCEEDED(bspline->GetGeometry(&allocated)) && allocated;
    if (!read) return false;
    // The record is planar memory: keep its arrays, free the record itself.
    auto* curve = static_cast<G2dBspline*>(allocated);
    record_.bspline = *curve;
    // With these pointers nulled the delete cannot reach the arrays that record_ now owns.
    curve->poles = nullptr;
    curve->knots = nullptr;
    curve->weights = nullptr;
    int status = 0;
    G2dBsplineDelete(curve, &status);
    kind_ = G2D_KIND_BSPLINE;
    return true;
  }
  return false;
}

bool VexElementCurve::Nearest(const tagGPosition2d& point, tagGPosition2d* nearest, double* distance) const {
  if (!IsCurve()) return false;
  G2dCurveRef ref = Ref();
  double param = 0.0;
  int status = 0;
  G2dCurveNearestPoint(&ref, &point, &param, nearest, distance, &status);
  return status == G2D_OK;
}

bool VexElementCurve::TangentNear(const tagGPosition2d& point, tagGPosition2d* tangent) const {
  if (!IsCurve()) return false;
  G2dCurveRef ref = Ref();
  double param = 0.0, distance = 0.0;
  tagGPosition2d nearest{};
  int status = 0;
  // This call is made for param, where the tangent is then evaluated; the nearest point and the
  // distance are dropped.
  G2dCurveNearestPoint(&ref, &point, &param, &nearest, &distance, &status);
  if (status != G2D_OK) return false;
  G2dCurveTangentAtParam(&ref, param, tangent, &status);
  return status == G2D_OK;
}
