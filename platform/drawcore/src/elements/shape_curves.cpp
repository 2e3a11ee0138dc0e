// Shape: its planar curves (IVexGeometry2d) and the replacement of its curve by one of
// another kind, as trims and corners need it.
#include <cstring>

#include "../core/engine_state.h"
#include "drawcore/document.h"
#include "drawcore/elements/arc.h"
#include "drawcore/elements/elliptical_arc.h"
#include "drawcore/elements/line.h"
#include "drawcore/elements/shape.h"
#include "drawcore/member_list.h"
#include "geometry_records.h"
#include "planar/memory.h"

namespace drawcore {

namespace {

// A planar-memory copy of the record (a B-spline's arrays copied too); false when memory runs out.
bool CopyToPlanar(const tagGCurve2d& record, unsigned char kind, G2dCurveRef* out) {
  auto* copy = static_cast<tagGCurve2d*>(G2dAlloc(sizeof(tagGCurve2d)));
  if (!copy) return false;
  *copy = record;
  *out = {copy, kind};
  if (kind != G2D_KIND_BSPLINE) return true;
  G2dBspline& b = copy->bspline;
  size_t poles = static_cast<size_t>(b.poleCount);
  // The struct copy above still points at the source's arrays. All three pointers are replaced
  // before the failure check, so that G2dCurveRefFree cannot reach memory belonging to the source.
  b.poles = static_cast<tagGPosition2d*>(G2dAlloc(sizeof(tagGPosition2d) * poles));
  // A B-spline has as many knots as poles plus its order: 5 poles of order 4 need 9.
  b.knots = static_cast<double*>(G2dAlloc(sizeof(double) * (poles + b.order)));
  b.weights = record.bspline.weights ? static_cast<double*>(G2dAlloc(sizeof(double) * poles)) : nullptr;
  b.capacity = b.poleCount;
  if (!b.poles || !b.knots || (record.bspline.weights && !b.weights)) {
    int status = 0;
    G2dCurveRefFree(out, &status);
    return false;
  }
  std::memcpy(b.poles, record.bspline.poles, sizeof(tagGPosition2d) * poles);
  std::memcpy(b.knots, record.bspline.knots, sizeof(double) * (poles + b.order));
  if (b.weights) std::memcpy(b.weights, record.bspline.weights, sizeof(double) * poles);
  return true;
}

// Compares squared axis lengths with a relative tolerance, so the result does not depend on the
// size of the ellipse.
bool Circular(const G2dEllipse& e) {
  double major = e.major.x * e.major.x + e.major.y * e.major.y;
  double minor = e.minor.x * e.minor.x + e.minor.y * e.minor.y;
  return std::abs(major - minor) <= 1e-9 * std::max(major, minor);
}

// A free element for a line or an arc (circular: an arc, else an elliptical arc).
Element* CreateCurveElement(const tagGCurve2d& record, unsigned char kind) {
  if (kind == G2D_KIND_LINE) return Line::Create(record.line);
  if (kind != G2D_KIND_ARC) return nullptr;
  if (Circular(record.arc.ellipse)) return Arc::Create(record.arc);
  return EllipticalArc::Create(record.arc);
}

// Folds the kinds that share a record layout for Replace: an elliptical arc counts as an arc and a
// circle as an ellipse.
unsigned char PlanarKind(unsigned char kind) {
  if (kind == G2D_KIND_ELLIPTICAL_ARC) return G2D_KIND_ARC;
  if (kind == G2D_KIND_CIRCLE) return G2D_KIND_ELLIPSE;
  return kind;
}

}  // namespace

bool Shape::Protected() const {
  DWORD flags = 0;
  // The flags start at 0, so a query that writes nothing leaves the shape unprotected.
  const_cast<Shape*>(this)->GetDisplayFlags(&flags);
  return (flags & kVexDisplayProtected) != 0;
}

HRESULT Shape::GetCurves(LONG what, LONG flags, ULONG* count, G2dCurveRef** curves) {
  if (!count || !curves) return E_POINTER;
  *count = 0;
  *curves = nullptr;
  tagGCurve2d record;
  unsigned char kind = 0;
  if (!CurveRecord(record, kind)) return E_NOTIMPL;
  auto* array = static_cast<G2dCurveRef*>(G2dAlloc(sizeof(G2dCurveRef)));
  if (!array) return E_OUTOFMEMORY;
  // On failure only the array is left to free here, because CopyToPlanar has already given up its
  // own blocks.
  if (!CopyToPlanar(record, kind, array)) {
    G2dFree(array);
    return E_OUTOFMEMORY;
  }
  *count = 1;
  *curves = array;
  return S_OK;
}

HRESULT Shape::Replace(const tagGCurve2d& record, unsigned char kind) {
  tagGCurve2d own;
  unsigned char ownKind = 0;
  // A curve of the same kind is assigned in place, which keeps the element and its id. The kind
  // passed in is compared unfolded, so callers must give the planar one.
  if (CurveRecord(own, ownKind) && PlanarKind(ownKind) == kind) return AssignCurve(record);
  Element* created = CreateCurveElement(record, kind);
  if (!created || IsFree()) {
    if (created) created->Release();
    return E_INVALIDARG;
  }
  created->SetLayerName(LayerName());
  created->SetSymbology(GetSymbology());
  created->SetAttributes(Attributes());
  MemberList& list = *Owner();
  Document* document = OwnerDocument();
  // The new element goes in at the old one's index before the old one is removed. It thus takes
  // over its place in the order, and a failed insertion leaves the original where it was.
  HRESULT hr = document->AddMember(list, created, static_cast<size_t>(list.IndexOf(this)));
  created->Release();
  if (FAILED(hr)) return hr;
  // Relationships are detached while the old element is still a member. Its removal comes last, as
  // nothing here may use the element afterwards.
  if (auto& detach = EngineState::Get().relationshipDetacher) detach(document, Id());
  return document->RemoveMember(this);
}

HRESULT Shape::AddSibling(const tagGCurve2d& record, unsigned char kind) {
  if (IsFree()) return E_INVALIDARG;
  Element* sibling = Clone();
  auto* shape = static_cast<Shape*>(sibling);
  // The clone gets its curve before it joins the document, so it never appears there with the old
  // one. The Release below drops the reference held here whether or not that worked.
  HRESULT hr = shape->AssignCurve(record);
  if (SUCCEEDED(hr)) hr = OwnerDocument()->AddMember(*Owner(), sibling);
  sibling->Release();
  return hr;
}

HRESULT Shape::GetGeometry(ULONG* count, void** records, LONG what, LONG flags) {
  return GeometryRecordsOf(this, count, records);
}

}  // namespace drawcore
