// The element kinds as creatable classes: CoCreateInstance(CLSID_Line2d, ...) gives a free
// element of the kind with small default geometry (a group: empty), which the caller replaces through the
// kind's geometry interface (a guide line made this way, for instance).
#include <numbers>

#include "com/runtime.h"
#include "drawcore/elements/arc.h"
#include "drawcore/elements/bspline_curve.h"
#include "drawcore/elements/circle.h"
#include "drawcore/elements/class_ids.h"
#include "drawcore/elements/ellipse.h"
#include "drawcore/elements/group.h"
#include "drawcore/elements/elliptical_arc.h"
#include "drawcore/elements/line.h"
#include "drawcore/elements/point.h"
#include "drawcore/elements/rectangle.h"

namespace drawcore {

namespace {

constexpr tagGPosition2d kOrigin{0.0, 0.0};

Element* NewLine() { return Line::Create({kOrigin, {1.0, 0.0}, 0.0, 0.0}); }
Element* NewPoint() { return Point::Create(kOrigin); }
Element* NewCircle() { return Circle::Create({kOrigin, {1.0, 0.0}, {0.0, 1.0}}); }
Element* NewArc() { return Arc::Create(Arc::Make(kOrigin, 1.0, 0.0, std::numbers::pi / 2)); }
Element* NewEllipse() { return Ellipse::Create(Ellipse::Make(kOrigin, {1.0, 0.0}, 0.5, true)); }
Element* NewEllipticalArc() {
  return EllipticalArc::Create({Ellipse::Make(kOrigin, {1.0, 0.0}, 0.5, true), 0.0, 0.25});
}
Element* NewRectangle() { return Rectangle::Create({kOrigin, 1.0, 1.0, 0.0}); }
// An empty group that belongs to no document until one takes it in (IVexPersistManager slot 20).
Element* NewGroup() { return Group::Create(nullptr); }

Element* NewBspline() {
  tagGPosition2d poles[] = {{0.0, 0.0}, {1.0, 0.0}};
  double knots[] = {0.0, 0.0, 1.0, 1.0};
  G2dBspline record{2, 2, 0, 2, poles, knots, nullptr, 0, 0};
  return BsplineCurve::Create(record);
}

template <Element* (*Make)()>
HRESULT CreateFree(IUnknown* outer, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (outer) return CLASS_E_NOAGGREGATION;
  Element* element = Make();
  if (!element) return E_OUTOFMEMORY;
  HRESULT hr = element->QueryInterface(iid, out);
  element->Release();
  return hr;
}

struct Registration {
  Registration() {
    com::RegisterPlatformClass(CLSID_Line2d, nullptr, CreateFree<NewLine>);
    com::RegisterPlatformClass(CLSID_Point2d, nullptr, CreateFree<NewPoint>);
    com::RegisterPlatformClass(CLSID_Circle2d, nullptr, CreateFree<NewCircle>);
    com::RegisterPlatformClass(CLSID_Arc2d, nullptr, CreateFree<NewArc>);
    com::RegisterPlatformClass(CLSID_Ellipse2d, nullptr, CreateFree<NewEllipse>);
    com::RegisterPlatformClass(CLSID_EllipticalArc2d, nullptr, CreateFree<NewEllipticalArc>);
    com::RegisterPlatformClass(CLSID_Rectangle2d, nullptr, CreateFree<NewRectangle>);
    com::RegisterPlatformClass(CLSID_BsplineCurve2d, nullptr, CreateFree<NewBspline>);
    com::RegisterPlatformClass(CLSID_Group, nullptr, CreateFree<NewGroup>);
  }
} const registration;

}  // namespace

}  // namespace drawcore
