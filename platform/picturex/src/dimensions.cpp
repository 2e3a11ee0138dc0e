// PixPlace*Dimension: dimensions on elements and between them, added to a container.
#include "drawcore/elements/dimension.h"
#include "drawcore/eng.h"
#include "picturex/picturex.h"
#include "placement.h"

namespace {

using drawcore::Dimension;
using Type = Dimension::Type;
using Anchors = std::vector<Dimension::Anchor>;

// The context element helps resolve where the dimension goes; if that yields nothing, the
// container is passed on as given. The resolved target carries a reference, released once
// picturex::Deliver has used it. The style is taken last, and only on success.
HRESULT Deliver(Dimension* made, IUnknown* container, IUnknown* context, IUnknown** dimension) {
  IUnknown* target = picturex::ResolveContainer(container, context);
  HRESULT hr = picturex::Deliver(made, target ? target : container, 0, dimension);
  if (target) target->Release();
  // It draws by the document's active dimension style (a document without styles: the
  // default record).
  if (SUCCEEDED(hr)) made->TakeStyle(nullptr);
  return hr;
}

// Shared path of the dimensions measured on one element. It clears the output, makes the
// dimension, marks it as not driving and delivers it with the element as context. A type that does
// not suit the element, so that Create returns null, gives E_INVALIDARG.
HRESULT Place(Type type, IUnknown* container, IUnknown* element, IUnknown** dimension) {
  if (!dimension) return E_POINTER;
  *dimension = nullptr;
  if (!element) return E_POINTER;
  Dimension* made = Dimension::Create(type, element);
  if (!made) return E_INVALIDARG;
  VARIANT_BOOL driven = VARIANT_FALSE;
  made->SetDriving(driven);
  return Deliver(made, container, element, dimension);
}

// Dereferences point, so callers check it first. Elements are checked later, by PlaceBetween, on
// the finished anchors.
Dimension::Anchor TakenAt(IUnknown* element, const tagGPosition* point) {
  return Dimension::AnchorAt(element, NumPositionTo2d(*point));
}

// A dimension between anchors; E_FAIL when they give no value of that type.
HRESULT PlaceBetween(Type type, IUnknown* container, const Anchors& anchors, LONG axis, IUnknown* axisElement,
                     IUnknown** dimension) {
  // Unlike Place, this path does not call SetDriving, so the dimension keeps the state Create gave
  // it.
  if (!dimension) return E_POINTER;
  *dimension = nullptr;
  for (const Dimension::Anchor& anchor : anchors)
    if (!anchor.element) return E_POINTER;
  Dimension* made = Dimension::Create(type, anchors, axis, axisElement);
  if (!made) return E_FAIL;
  // The first anchor's element is the context for finding the container, so the list must not be
  // empty; the callers below pass one to three anchors.
  return Deliver(made, container, anchors.front().element, dimension);
}

// An anchor given on two elements stands for where they meet, kept on the first.
Dimension::Anchor AnchorOf(const DimensionAnchor& given) {
  Dimension::Anchor anchor = TakenAt(given.element, &given.point);
  if (given.secondElement) {
    // The meeting point need not be a key point of the first element, so the key point found by
    // TakenAt is dropped and the second element recorded instead.
    anchor.keyPoint = -1;
    anchor.meeting = given.secondElement;
  }
  return anchor;
}

// Must run before the anchors are built, because TakenAt reads the points while PlaceBetween's
// arguments are evaluated, ahead of its own checks. A missing point therefore returns E_POINTER
// with *dimension left as it was.
bool PointsGiven(std::initializer_list<const tagGPosition*> points) {
  for (const tagGPosition* point : points)
    if (!point) return false;
  return true;
}

}  // namespace

HRESULT PixPlaceLineLengthDimension(IUnknown* container, IUnknown* element, LONG, LONG, LONG, LONG, LONG ownSide,
                                    IUnknown** dimension, LONG) {
  HRESULT hr = Place(Type::LineLength, container, element, dimension);
  // Only ownSide 0 sets the measure side, to 1; other values keep what the dimension was created
  // with. The static_cast holds because Place has just delivered a Dimension.
  if (SUCCEEDED(hr) && ownSide == 0) static_cast<Dimension*>(drawcore::Element::From(*dimension))->SetMeasureSide(1);
  return hr;
}

HRESULT PixPlaceLineAngleDimension(IUnknown* container, IUnknown* element, LONG, LONG, LONG, LONG, IUnknown** dimension,
                                   LONG) {
  return Place(Type::LineAngle, container, element, dimension);
}

HRESULT PixPlaceRadiusDimension(IUnknown* container, IUnknown* element, LONG, LONG, LONG, LONG, IUnknown** dimension) {
  return Place(Type::Radius, container, element, dimension);
}

// Arcs have their own diameter type; PixPlaceCircleDiameterDimension uses Type::Diameter instead.
HRESULT PixPlaceArcDiameterDimension(IUnknown* container, IUnknown* element, LONG, LONG, LONG, LONG,
                                     IUnknown** dimension) {
  return Place(Type::ArcDiameter, container, element, dimension);
}

HRESULT PixPlaceArcLengthDimension(IUnknown* container, IUnknown* element, LONG, LONG, LONG, LONG,
                                   IUnknown** dimension) {
  return Place(Type::ArcLength, container, element, dimension);
}

HRESULT PixPlaceSweepDimension(IUnknown* container, IUnknown* element, LONG, LONG, LONG, LONG, IUnknown** dimension,
                               LONG) {
  return Place(Type::Sweep, container, element, dimension);
}

// Makes the same Type::Radius dimension as PixPlaceRadiusDimension; the diameter of a circle has
// its own entry point.
HRESULT PixPlaceCircleDimension(IUnknown* container, IUnknown* element, LONG, LONG, LONG, LONG, IUnknown** dimension) {
  return Place(Type::Radius, container, element, dimension);
}

HRESULT PixPlaceCircleDiameterDimension(IUnknown* container, IUnknown* element, LONG, LONG, LONG, LONG,
                                        IUnknown** dimension) {
  return Place(Type::Diameter, container, element, dimension);
}

HRESULT PixPlaceCurveDimension(IUnknown* container, IUnknown* element, LONG, LONG, LONG, LONG, IUnknown** dimension) {
  return Place(Type::CurveLength, container, element, dimension);
}

HRESULT PixPlaceEllipseAxisDimension(IUnknown* container, IUnknown* element, LONG axis, LONG, LONG, LONG,
                                     IUnknown** dimension) {
  // Only 2 selects the minor axis; other values, 0 included, give the major one.
  return Place(axis == 2 ? Type::MinorAxis : Type::MajorAxis, container, element, dimension);
}

HRESULT PixPlaceAngleDimension(IUnknown* container, IUnknown* element1, const tagGPosition* point1, LONG,
                               IUnknown* element2, const tagGPosition* point2, LONG, LONG, LONG, LONG, LONG, LONG,
                               IUnknown** dimension, LONG) {
  if (!PointsGiven({point1, point2})) return E_POINTER;
  // An angle takes no axis from the caller, so axis 1 and no axis element are passed.
  return PlaceBetween(Type::Angle, container, {TakenAt(element1, point1), TakenAt(element2, point2)}, 1, nullptr,
                      dimension);
}

HRESULT PixPlaceDistanceDimension(IUnknown* container, IUnknown* element1, const tagGPosition* point1, LONG,
                                  IUnknown* element2, const tagGPosition* point2, LONG, LONG, LONG, LONG, LONG,
                                  LONG axis, IUnknown* axisElement, IUnknown** dimension) {
  // An injected failure comes before the argument checks and leaves *dimension untouched.
  if (HRESULT hr = drawcore::InjectedEngineFailure("PixPlaceDistanceDimension"); FAILED(hr)) return hr;
  if (!PointsGiven({point1, point2})) return E_POINTER;
  return PlaceBetween(Type::Distance, container, {TakenAt(element1, point1), TakenAt(element2, point2)}, axis,
                      axisElement, dimension);
}

HRESULT PixPlaceAnchoredDistanceDimension(IUnknown* container, const DimensionAnchor* anchor1,
                                          const DimensionAnchor* anchor2, LONG, LONG, LONG, LONG, LONG axis,
                                          IUnknown* axisElement, IUnknown** dimension, LONG) {
  if (!anchor1 || !anchor2) return E_POINTER;
  // Each anchor may name a second element, so a distance can run from where two curves meet. Null
  // elements inside the anchors are left for PlaceBetween to refuse.
  return PlaceBetween(Type::Distance, container,
                      {AnchorOf(*anchor1), AnchorOf(*anchor2)}, axis, axisElement, dimension);
}

HRESULT PixPlaceAngularDimension(IUnknown* container, IUnknown* element1, const tagGPosition* point1, LONG,
                                 IUnknown* element2, const tagGPosition* point2, LONG, IUnknown* element3,
                                 const tagGPosition* point3, LONG, LONG, LONG, LONG, LONG, IUnknown** dimension,
                                 LONG) {
  // The three anchors keep the order of the parameters, and the first one's element is the context
  // for the container.
  if (!PointsGiven({point1, point2, point3})) return E_POINTER;
  return PlaceBetween(Type::Angular, container,
                      {TakenAt(element1, point1), TakenAt(element2, point2), TakenAt(element3, point3)}, 1, nullptr,
                      dimension);
}

HRESULT PixPlaceSymmetricDiameterDimension(IUnknown* container, IUnknown* element1, const tagGPosition* point1, LONG,
                                           IUnknown* element2, const tagGPosition* point2, LONG, LONG, LONG, LONG,
                                           LONG, LONG axis, IUnknown* axisElement, IUnknown** dimension) {
  if (!PointsGiven({point1, point2})) return E_POINTER;
  return PlaceBetween(Type::SymmetricDiameter, container, {TakenAt(element1, point1), TakenAt(element2, point2)},
                      axis, axisElement, dimension);
}

HRESULT PixPlaceCoordinateOriginDimension(IUnknown* container, IUnknown* element, LONG, LONG, LONG,
                                          const tagGPosition* point, LONG, LONG, LONG axis, IUnknown* axisElement,
                                          IUnknown** dimension) {
  if (!point) return E_POINTER;
  // The one dimension here with a single anchor: just the point taken on the element.
  return PlaceBetween(Type::CoordinateOrigin, container, {TakenAt(element, point)}, axis, axisElement, dimension);
}

HRESULT PixPlaceCoordinateDimension(IUnknown* container, IUnknown* origin, const tagGPosition* point1, LONG,
                                    IUnknown* element, const tagGPosition* point, LONG, LONG, LONG, LONG, LONG,
                                    IUnknown** dimension) {
  // point1 is not checked yet because a chained dimension does not read it: the first anchor, the
  // axis and the axis element all come from the existing dimension, so later ones in the chain
  // share its origin and direction.
  if (!point || !origin) return E_POINTER;
  // A chain goes on from the origin of the coordinate dimension given.
  if (auto* chain = dynamic_cast<Dimension*>(drawcore::Element::From(origin)); chain && chain->Kind() == 8)
    return PlaceBetween(Type::Coordinate, container, {chain->Anchors().front(), TakenAt(element, point)},
                        chain->Axis(), chain->AxisElement(), dimension);
  // The origin is not a dimension to chain from, so it is treated as a plain element with its
  // anchor taken at point1, which is now required.
  if (!point1) return E_POINTER;
  return PlaceBetween(Type::Coordinate, container, {TakenAt(origin, point1), TakenAt(element, point)}, 1, nullptr,
                      dimension);
}

// The first parameter is ignored; the distance comes from the dimension alone.
HRESULT PixDimensionDistance(IUnknown*, IUnknown* dimension, const tagGPosition2d* point, double* distance) {
  if (HRESULT hr = drawcore::InjectedEngineFailure("PixDimensionDistance"); FAILED(hr)) return hr;
  if (!dimension || !point || !distance) return E_POINTER;
  // An object that is not a Dimension ends up null here and gives E_INVALIDARG, while E_FAIL below
  // means a real dimension could not give a distance.
  auto* measured = dynamic_cast<Dimension*>(drawcore::Element::From(dimension));
  if (!measured) return E_INVALIDARG;
  return measured->DistanceTo(*point, distance) ? S_OK : E_FAIL;
}
