/*
 * Turns an element into a planar curve reference by asking it for one geometry interface after
 * another and stopping at the first whose read succeeds. Simple curves are read into the caller's
 * buffer, so their reference is valid only as long as that buffer; a B-spline reference points at
 * its allocated record instead. Interface pointers obtained on the way are released before
 * returning.
 */
#include "element_curve.h"

#include "drawcore/geometry_interfaces.h"

namespace {

// Reads the element's curve record through one of the curve interfaces; kind 0 when none.
template <class I>
bool ReadElementCurve(IUnknown* element, REFIID iid, tagGCurve2d* curve) {
  I* source = nullptr;
  if (FAILED(element->QueryInterface(iid, reinterpret_cast<void**>(&source)))) return false;
  bool read = SUCCEEDED(source->GetCurve(curve));
  source->Release();
  return read;
}

}  // namespace

namespace picturex {

G2dCurveRef ElementCurveOf(IUnknown* element, tagGCurve2d* buffer, G2dBspline** allocated) {
  if (ReadElementCurve<IVexLine2d>(element, IID_IVexLine2d, buffer)) return {buffer, G2D_KIND_LINE};
  if (ReadElementCurve<IVexArc2d>(element, IID_IVexArc2d, buffer)) return {buffer, G2D_KIND_ARC};
  // Circular and elliptical arcs share one kind, as circles and ellipses do below, so the kind
  // does not tell callers which interface answered.
  if (ReadElementCurve<IVexEllipticalArc2d>(element, IID_IVexEllipticalArc2d, buffer)) return {buffer, G2D_KIND_ARC};
  if (ReadElementCurve<IVexCircle2d>(element, IID_IVexCircle2d, buffer)) return {buffer, G2D_KIND_ELLIPSE};
  if (ReadElementCurve<IVexEllipse2d>(element, IID_IVexEllipse2d, buffer)) return {buffer, G2D_KIND_ELLIPSE};
  IVexRectangleGeometry* rectangle = nullptr;
  if (SUCCEEDED(element->QueryInterface(IID_IVexRectangleGeometry, reinterpret_cast<void**>(&rectangle)))) {
    bool read = SUCCEEDED(rectangle->GetRectangle(buffer));
    rectangle->Release();
    // A failed read falls through to the B-spline query instead of ending the search.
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

}  // namespace picturex
