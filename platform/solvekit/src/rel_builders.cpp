// The builders of the relationship commands that the engine's own calls (rel_api.cpp) do
// not already give: fix, perpendicular, concentric, point-on, point on two elements,
// collinear, equal and offset, and the key-point move a point-on command makes before relating.
#include <cmath>

#include "com/ref.h"
#include "offset_copy.h"
#include "relationship.h"
#include "relationship_equations.h"
#include "drawcore/element_interfaces.h"
#include "drawcore/eng.h"
#include "drawcore/geometry_interfaces.h"
#include "solvekit/solvekit.h"

using solvekit::RelationshipMember;
using solvekit::RelationshipSpec;
using solvekit::RelKind;

namespace {

// Whether the member's key point is one its element has (-1, the element itself, always is).
bool BuilderKeyPointExists(const RelationshipMember& member) {
  if (member.keyPoint == -1) return true;
  com::Ref<IVexKeypoints> points = COM_QUERY_AS(IVexKeypoints, member.element);
  double x = 0, y = 0, z = 0;
  LONG type = 0;
  return points && SUCCEEDED(points->GetKeyPoint(member.keyPoint, &x, &y, &z, &type, nullptr));
}

// The builder's relationship, or kRelCannotAdd (nothing made) when the members cannot take
// it; a missing element is a bad argument.
HRESULT BuilderAddOrRefuse(const RelationshipSpec& spec, IUnknown** relationship) {
  if (relationship) *relationship = nullptr;
  for (const RelationshipMember& m : spec.members)
    if (!m.element) return E_POINTER;
  for (const RelationshipMember& m : spec.members)
    if (!BuilderKeyPointExists(m)) return kRelCannotAdd;
  com::Ref<IUnknown> made;
  const HRESULT hr = solvekit::CreateRelationship(spec, made.put());
  if (FAILED(hr)) return hr == E_INVALIDARG ? kRelCannotAdd : hr;
  // Its satisfied flag (IVexRelationship slot 13) says at once whether the solve can hold it.
  if (solvekit::Relationship* r = solvekit::Relationship::From(made.get())) r->SetSatisfied(solvekit::ComponentCanHold(r));
  if (relationship) *relationship = made.detach();
  return hr;
}

bool BuilderIsPointElement(IUnknown* element) {
  return element && static_cast<bool>(com::QueryAs<IUnknown>(element, IID_IVexPointGeometry));
}

}  // namespace

HRESULT RelAddFix(IUnknown* element, LONG keyPoint, IUnknown* container, IUnknown** relationship, LONG flags) {
  if (relationship) *relationship = nullptr;
  return BuilderAddOrRefuse({RelKind::Fix, {{element, keyPoint}}}, nullptr);
}

HRESULT RelAddPerpendicular(IUnknown* a, IUnknown* b, IUnknown* container, IUnknown** relationship, LONG flags) {
  return BuilderAddOrRefuse({RelKind::Perpendicular, {{a, -1}, {b, -1}}}, relationship);
}

HRESULT RelAddConnect(IUnknown* a, IUnknown* b, IUnknown* container, IUnknown** relationship, LONG flags) {
  return BuilderAddOrRefuse({RelKind::Concentric, {{a, -1}, {b, -1}}}, relationship);
}

HRESULT RelAddPointOn(IUnknown* element, LONG keyPoint, IUnknown* target, IUnknown* container, IUnknown** relationship,
                      LONG flags) {
  if (HRESULT hr = drawcore::InjectedEngineFailure("RelAddPointOn"); FAILED(hr)) return hr;
  // A whole curve on a point element: the curve passes through the point.
  const bool throughPoint = keyPoint == -1 && !BuilderIsPointElement(element) && BuilderIsPointElement(target);
  if (throughPoint) return BuilderAddOrRefuse({RelKind::PointOn, {{target, -1}, {element, -1}}}, relationship);
  return BuilderAddOrRefuse({RelKind::PointOn, {{element, keyPoint}, {target, -1}}}, relationship);
}

HRESULT RelAddPointOnBoth(IUnknown* element, LONG keyPoint, IUnknown* b1, IUnknown* b2, IUnknown* container,
                          IUnknown** relationship, LONG flags) {
  if (relationship) *relationship = nullptr;
  if (!b2) return E_POINTER;
  com::Ref<IUnknown> first;
  HRESULT hr = RelAddPointOn(element, keyPoint, b1, container, first.put(), flags);
  if (FAILED(hr)) return hr;
  com::Ref<IUnknown> second;
  hr = RelAddPointOn(element, keyPoint, b2, container, second.put(), flags);
  if (FAILED(hr)) {
    RelDelete(first.get());  // nothing stays made: both or neither
    return hr;
  }
  if (relationship) *relationship = first.detach();
  return S_OK;
}

HRESULT RelAddCollinear(IUnknown* a, IUnknown* b, IUnknown* container, IUnknown** relationship, LONG flags) {
  return BuilderAddOrRefuse({RelKind::Collinear, {{a, -1}, {b, -1}}}, relationship);
}

HRESULT RelAddEqual(IUnknown* a, IUnknown* b, IUnknown* container, IUnknown** relationship, LONG flags) {
  return BuilderAddOrRefuse({RelKind::Equal, {{a, -1}, {b, -1}}}, relationship);
}

HRESULT RelAddOffset(IUnknown* source, IUnknown* copy, const double* distance, const LONG* side, IUnknown* container,
                     IUnknown** relationship, LONG flags) {
  if (relationship) *relationship = nullptr;
  if (HRESULT hr = drawcore::InjectedEngineFailure("RelAddOffset"); FAILED(hr)) return hr;
  if (!source || !copy || !distance || !side) return E_POINTER;
  if (!std::isfinite(*distance)) return E_INVALIDARG;
  const double size = std::fabs(*distance);
  const LONG onLeft = *side ? 1 : 0;
  if (FAILED(solvekit::CheckOffsetPair(source, copy, size, onLeft))) return kRelCannotAdd;
  RelationshipSpec spec{RelKind::Offset, {{source, -1}, {copy, -1}}, size};
  spec.side = onLeft;
  com::Ref<IUnknown> made;
  const HRESULT hr = solvekit::CreateRelationship(spec, made.put());
  if (FAILED(hr)) return hr == E_INVALIDARG ? kRelCannotAdd : hr;
  if (relationship) *relationship = made.detach();
  return S_OK;
}

HRESULT RelMoveKeypoint(IUnknown* element, LONG keyPoint, const tagGMatrix2d* matrix) {
  if (!element || !matrix) return E_POINTER;
  com::Ref<IVexKeypoints> points = COM_QUERY_AS(IVexKeypoints, element);
  if (!points) return E_INVALIDARG;
  if (keyPoint == -1) keyPoint = 0;  // a point element's only key point
  double x = 0, y = 0, z = 0;
  LONG type = 0;
  HRESULT hr = points->GetKeyPoint(keyPoint, &x, &y, &z, &type, nullptr);
  if (FAILED(hr)) return E_INVALIDARG;
  const tagGPosition2d moved = NumPoint2dTransformed({x, y}, *matrix);
  EngNotifyModify(element, IID_IVexKeypoints);
  return points->SetKeyPoint(keyPoint, moved.x, moved.y, z);
}
