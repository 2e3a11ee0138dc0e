// PixPlace*Dimension: driving dimensions on elements, added to a container.
#include "drawcore/elements/dimension.h"
#include "picturex/picturex.h"
#include "placement.h"

namespace {

using Type = drawcore::Dimension::Type;

HRESULT Place(Type type, IUnknown* container, IUnknown* element, IUnknown** dimension) {
  if (!dimension) return E_POINTER;
  *dimension = nullptr;
  if (!element) return E_POINTER;
  drawcore::Dimension* made = drawcore::Dimension::Create(type, element);
  if (!made) return E_INVALIDARG;
  IUnknown* target = picturex::ResolveContainer(container, element);
  HRESULT hr = picturex::Deliver(made, target ? target : container, 0, dimension);
  if (target) target->Release();
  return hr;
}

}  // namespace

HRESULT PixPlaceLineLengthDimension(IUnknown* container, IUnknown* element, LONG, LONG, LONG, LONG,
                                    IUnknown** dimension) {
  return Place(Type::LineLength, container, element, dimension);
}

HRESULT PixPlaceLineAngleDimension(IUnknown* container, IUnknown* element, LONG, LONG, LONG, LONG, IUnknown** dimension,
                                   LONG) {
  return Place(Type::LineAngle, container, element, dimension);
}

HRESULT PixPlaceRadiusDimension(IUnknown* container, IUnknown* element, LONG, LONG, LONG, LONG, IUnknown** dimension) {
  return Place(Type::Radius, container, element, dimension);
}

HRESULT PixPlaceSweepDimension(IUnknown* container, IUnknown* element, LONG, LONG, LONG, LONG, IUnknown** dimension,
                               LONG) {
  return Place(Type::Sweep, container, element, dimension);
}

HRESULT PixPlaceCircleDimension(IUnknown* container, IUnknown* element, LONG, LONG, LONG, LONG, IUnknown** dimension) {
  return Place(Type::Diameter, container, element, dimension);
}

HRESULT PixPlaceEllipseAxisDimension(IUnknown* container, IUnknown* element, LONG axis, LONG, LONG, LONG,
                                     IUnknown** dimension) {
  return Place(axis == 2 ? Type::MinorAxis : Type::MajorAxis, container, element, dimension);
}
