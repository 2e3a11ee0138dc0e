/*
 * Projects the position onto the rectangle's outline and hands back the member whose index is the
 * whole part of the resulting parameter.
 */
#include "rectside.h"

#include <algorithm>
#include <cstring>

#include "com/ref.h"
#include "drawcore/document_interfaces.h"
#include "drawcore/geometry_interfaces.h"
#include "planar/projection.h"
#include "planar/records.h"

HRESULT RectangleSideAt(IUnknown* element, const tagGPosition2d& position, IUnknown** side) {
  *side = nullptr;
  const com::Ref<IVexRectangle2d> rectangle = COM_QUERY_AS(IVexRectangle2d, element);
  if (!rectangle) return S_FALSE;
  G2dRect record{};
  HRESULT hr = rectangle->GetCurve(&record);
  if (FAILED(hr)) return hr;
  // The projection's parameter on a rectangle is its side index plus the fraction along it.
  tagGCurve2d curve{};
  // The projection takes a curve record tagged with its kind, so the rectangle is copied to the
  // start of one.
  std::memcpy(&curve, &record, sizeof record);
  G2dCurveRef reference{&curve, G2D_KIND_RECT};
  tagGPosition2d projected{};
  double parameter = 0.0;
  int status = 0;
  G2dPointProjectOnCurve(position, &reference, &projected, &parameter, &status);
  if (status != G2D_OK) return E_FAIL;
  const com::Ref<IVexGraphicContainer> sides = COM_QUERY_AS(IVexGraphicContainer, element, &hr);
  if (!sides) return FAILED(hr) ? hr : E_NOINTERFACE;
  // The cast drops the fraction: 2.7 gives side 2. The clamp keeps 4.0 on side 3.
  return sides->GetMember(std::clamp<LONG>(static_cast<LONG>(parameter), 0, 3), side);
}
