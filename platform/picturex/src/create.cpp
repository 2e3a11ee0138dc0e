// PixCreate*: elements of each kind from planar's records.
#include <cstring>

#include "drawcore/elements/arc.h"
#include "drawcore/elements/bspline_curve.h"
#include "drawcore/elements/circle.h"
#include "drawcore/elements/ellipse.h"
#include "drawcore/elements/elliptical_arc.h"
#include "drawcore/elements/line.h"
#include "drawcore/elements/point.h"
#include "drawcore/elements/rectangle.h"
#include "picturex/picturex.h"
#include "placement.h"

namespace {

// Copies the caller's record (it may be any buffer holding one) and makes the element.
template <class Record, class Make>
HRESULT Create(IUnknown* container, const void* record, IUnknown** element, LONG free, Make make) {
  // The output is cleared before the record is checked, so a null record leaves the caller with a
  // null element, not a stale pointer.
  if (!element) return E_POINTER;
  *element = nullptr;
  if (!record) return E_POINTER;
  Record copy;
  // Copying bytes lets the caller's buffer have any alignment, but it must hold at least
  // sizeof(Record) readable bytes.
  std::memcpy(&copy, record, sizeof copy);
  // What make returns goes to Deliver unchecked, and Deliver's result is the result of the whole
  // call.
  return picturex::Deliver(make(copy), container, free, element);
}

}  // namespace

// The unnamed LONG is ignored, here and in the other creators below.
HRESULT PixCreateLine(IUnknown* container, const void* line, LONG, IUnknown** element, LONG free) {
  return Create<G2dLine>(container, line, element, free, drawcore::Line::Create);
}

HRESULT PixCreatePoint(IUnknown* container, const void* point, LONG, IUnknown** element, LONG free) {
  return Create<tagGPosition2d>(container, point, element, free, drawcore::Point::Create);
}

HRESULT PixCreateRectangle(IUnknown* container, const void* rectangle, LONG, IUnknown** element, LONG free) {
  return Create<G2dRect>(container, rectangle, element, free, drawcore::Rectangle::Create);
}

HRESULT PixCreateArc(IUnknown* container, const void* arc, LONG, IUnknown** element, LONG free) {
  return Create<G2dArc>(container, arc, element, free, drawcore::Arc::Create);
}

// Circles and ellipses share the G2dEllipse record, as both arc kinds share G2dArc. The entry
// point called picks the element class; nothing here looks at the axes to choose between them.
HRESULT PixCreateCircle(IUnknown* container, const void* circle, LONG, IUnknown** element, LONG free) {
  return Create<G2dEllipse>(container, circle, element, free, drawcore::Circle::Create);
}

HRESULT PixCreateEllipse(IUnknown* container, const void* ellipse, LONG, IUnknown** element, LONG free) {
  return Create<G2dEllipse>(container, ellipse, element, free, drawcore::Ellipse::Create);
}

HRESULT PixCreateEllipticalArc(IUnknown* container, const void* arc, LONG, IUnknown** element, LONG free) {
  return Create<G2dArc>(container, arc, element, free, drawcore::EllipticalArc::Create);
}

// Only the record's own bytes are copied, so any data it points to must stay valid during the
// call.
HRESULT PixCreateBsplineCurve(IUnknown* container, const void* curve, LONG, IUnknown** element, LONG free) {
  return Create<G2dBspline>(container, curve, element, free, drawcore::BsplineCurve::Create);
}
