/*
 * Computes the offset of a source element's curves and writes it into a copy element.
 * ReadOffsetSource turns the source, a single curve or a complex string, into one planar chain,
 * and OffsetOfSource offsets that chain by a distance on one side. RebuildOffsetCopy then writes
 * the resulting curves into the copy's members in order, while CheckOffsetPair makes the same
 * computation but only compares counts and kinds. OffsetHandlePoint and OffsetDistanceTo measure
 * against the source chain alone. Planar lists are held in OffsetList, so early returns release
 * them too.
 */
#include "offset_copy.h"

#include <cmath>
#include <vector>

#include "com/ref.h"
#include "drawcore/document_interfaces.h"
#include "drawcore/geometry_interfaces.h"
#include "planar/planar.h"

namespace solvekit {
namespace {

// A planar list freed when it goes.
struct OffsetList {
  G2dCurveList list{};
  ~OffsetList() { G2dChainFree(&list, nullptr); }
};

// The members of a complex string in string order; empty for any other element.
std::vector<com::Ref<IUnknown>> StringMembers(IUnknown* element) {
  std::vector<com::Ref<IUnknown>> members;
  // The query serves only as a type test; its result is dropped. An empty answer makes callers
  // treat the element as a single curve.
  if (!com::QueryAs<IUnknown>(element, IID_IVexComplexStringGeometry)) return members;
  com::Ref<IVexGraphicContainer> container = COM_QUERY_AS(IVexGraphicContainer, element);
  LONG count = 0;
  if (!container || FAILED(container->GetCount(&count))) return members;
  for (LONG i = 0; i < count; ++i) {
    com::Ref<IUnknown> member;
    if (SUCCEEDED(container->GetMember(i, member.put())) && member) members.push_back(member);
  }
  return members;
}

// Copies a fixed-size record through the curve interface of the given kind.
template <typename Curve>
bool ReadRecord(IUnknown* element, REFIID iid, unsigned char kind, std::vector<tagGCurve2d>* records,
                std::vector<unsigned char>* kinds) {
  com::Ref<Curve> curve = com::QueryAs<Curve>(element, iid);
  tagGCurve2d record{};
  // Nothing is appended on failure, so records and kinds stay parallel and the next kind can be
  // tried.
  if (!curve || FAILED(curve->GetCurve(&record))) return false;
  records->push_back(record);
  kinds->push_back(kind);
  return true;
}

// An allocated record (B-spline or polyline) handed back through the curve interface.
template <typename Curve, typename Record>
bool ReadAllocated(IUnknown* element, REFIID iid, unsigned char kind, std::vector<tagGCurve2d>* records,
                   std::vector<unsigned char>* kinds) {
  com::Ref<Curve> curve = com::QueryAs<Curve>(element, iid);
  Record* made = nullptr;
  if (!curve || FAILED(curve->GetCurve(&made)) || !made) return false;
  tagGCurve2d record{};
  // A shallow copy: the record takes over the array pointers, so only the outer struct is freed
  // next. FreeReadArrays releases the arrays later.
  reinterpret_cast<Record&>(record) = *made;
  G2dFree(made);  // its arrays now belong to the record
  records->push_back(record);
  kinds->push_back(kind);
  return true;
}

// Tries one interface after another; the first that yields a curve ends the chain, so an element
// adds at most one record. False means that none did and both vectors are unchanged.
bool ReadOneCurve(IUnknown* element, std::vector<tagGCurve2d>* records, std::vector<unsigned char>* kinds) {
  return ReadRecord<IVexLine2d>(element, IID_IVexLine2d, G2D_KIND_LINE, records, kinds) ||
         ReadRecord<IVexArc2d>(element, IID_IVexArc2d, G2D_KIND_ARC, records, kinds) ||
         ReadRecord<IVexEllipse2d>(element, IID_IVexEllipse2d, G2D_KIND_ELLIPSE, records, kinds) ||
         ReadAllocated<IVexBspline2d, G2dBspline>(element, IID_IVexBspline2d, G2D_KIND_BSPLINE, records, kinds) ||
         ReadAllocated<IVexLineString2d, G2dPolyline>(element, IID_IVexLineString2d, G2D_KIND_POLYLINE, records,
                                                       kinds);
}

// The kind at the same index tells which member of the record is in use. Only B-splines and
// polylines were read with arrays of their own.
void FreeReadArrays(std::vector<tagGCurve2d>& records, const std::vector<unsigned char>& kinds) {
  for (size_t i = 0; i < records.size(); ++i) {
    if (kinds[i] == G2D_KIND_BSPLINE) G2dBsplineFreeArrays(&records[i].bspline, nullptr);
    if (kinds[i] == G2D_KIND_POLYLINE) G2dKindHFreeArrays(&records[i].polyline, nullptr);
  }
}

// Writes one result curve into an element of the fitting kind.
HRESULT WriteOneCurve(IUnknown* element, const G2dCurveRef& curve) {
  // The tag carries the interface type into the lambda, which could not deduce it from the other
  // arguments.
  auto write = [&](auto tag, REFIID iid, const void* record) -> HRESULT {
    using Curve = typename decltype(tag)::type;
    com::Ref<Curve> target = com::QueryAs<Curve>(element, iid);
    return target ? target->SetCurve(record) : E_NOINTERFACE;
  };
  const tagGCurve2d& r = *curve.curve;
  switch (curve.kind) {
    case G2D_KIND_LINE: return write(std::type_identity<IVexLine2d>{}, IID_IVexLine2d, &r.line);
    case G2D_KIND_ARC: return write(std::type_identity<IVexArc2d>{}, IID_IVexArc2d, &r.arc);
    case G2D_KIND_ELLIPSE: return write(std::type_identity<IVexEllipse2d>{}, IID_IVexEllipse2d, &r.ellipse);
    case G2D_KIND_BSPLINE: return write(std::type_identity<IVexBspline2d>{}, IID_IVexBspline2d, &r.bspline);
    case G2D_KIND_POLYLINE: return write(std::type_identity<IVexLineString2d>{}, IID_IVexLineString2d, &r.polyline);
    default: return E_INVALIDARG;
  }
}

// The offset of the source's curves by distance on side (a copy of them for distance 0).
HRESULT OffsetOfSource(IUnknown* source, double distance, LONG side, OffsetList* result) {
  OffsetList curves;
  HRESULT hr = ReadOffsetSource(source, &curves.list);
  if (FAILED(hr)) return hr;
  int status = G2D_OK;
  // Negative distances take this branch as well, so they give a plain copy and side is not looked
  // at.
  if (distance <= NumZeroTolerance()) {
    G2dChainFromComposite(&curves.list, &result->list, &status);
    return status == G2D_OK ? S_OK : E_FAIL;
  }
  // A point just off the chain's start, on the wanted side, tells planar the side.
  tagGPosition2d start{}, end{}, foot{}, normal{};
  double signedDistance = 0.0;
  G2dEndPointPair(&curves.list.curves[0], &start, &end, &status);
  if (status == G2D_OK) G2dChainOffset(&curves.list, &start, &foot, &normal, &signedDistance, &status);
  if (status != G2D_OK) return E_FAIL;
  // A nonzero side steps along the normal, zero against it. With foot (0, 0), normal (0, 1) and
  // side 0 the point is (0, -1e-6). OffsetHandlePoint uses the same sign rule, and the two must
  // agree for the handle to lie on the copy's side.
  const double nudge = 1e-6 * (side ? 1.0 : -1.0);
  const tagGPosition2d sidePoint{foot.x + nudge * normal.x, foot.y + nudge * normal.y};
  // Room for two entries per source curve and two more, 8 for a chain of three. The call fills it,
  // but the contents are not used here.
  std::vector<int> sourceIndex(2 * curves.list.count + 2);
  int closed = 0;
  G2dOffsetCurveList(&curves.list, &sidePoint, &distance, &closed, &result->list, sourceIndex.data(), &status);
  return status == G2D_OK ? S_OK : E_FAIL;
}

}  // namespace

// On S_OK the caller owns the chain in list and frees it with G2dChainFree, as OffsetList does.
HRESULT ReadOffsetSource(IUnknown* source, G2dCurveList* list) {
  if (!source || !list) return E_POINTER;
  std::vector<com::Ref<IUnknown>> members = StringMembers(source);
  // A lone curve is handled as a string of one member.
  if (members.empty()) members.push_back(com::IdentityOf(source));
  std::vector<tagGCurve2d> records;
  std::vector<unsigned char> kinds;
  bool read = true;
  // Once one member fails, the rest are not read, but the records gathered so far still hold
  // arrays.
  for (const com::Ref<IUnknown>& member : members) read = read && ReadOneCurve(member.get(), &records, &kinds);
  // The refs point into records, so they are made only after the last push_back; a growing vector
  // would move the records and leave them dangling.
  std::vector<G2dCurveRef> refs;
  for (size_t i = 0; i < records.size(); ++i) refs.push_back({&records[i], kinds[i]});
  int connected = 0, status = G2D_OK;
  if (read) G2dChainFromCurves(static_cast<int>(refs.size()), refs.data(), &connected, list, &status);
  // Comes before the error returns so that the arrays are released whether or not every member was
  // read.
  FreeReadArrays(records, kinds);
  if (!read) return E_INVALIDARG;
  if (status != G2D_OK) return E_FAIL;
  G2dChainPrepare(list, &status);
  if (status == G2D_OK) G2dChainPrepare2(list, &status);
  int state = 0;
  if (status == G2D_OK) G2dChainIsClosed(list, &state, &status);
  // A chain that cannot be prepared and one whose state comes back 0 are refused alike, and the
  // list is freed here.
  if (status != G2D_OK || state == 0) {
    G2dChainFree(list, nullptr);
    return E_INVALIDARG;
  }
  return S_OK;
}

// The handle is the foot found for the first curve's start, moved by the spec's value along the
// normal there. With foot (2, 0), normal (0, 1), value 3 and side 0 it lands on (2, -3). Only the
// source, member 0, is read.
HRESULT OffsetHandlePoint(const RelationshipSpec& spec, tagGPosition2d* at) {
  if (!at) return E_POINTER;
  if (spec.members.size() != 2) return E_UNEXPECTED;
  OffsetList curves;
  HRESULT hr = ReadOffsetSource(spec.members[0].element, &curves.list);
  if (FAILED(hr)) return hr;
  tagGPosition2d start{}, end{}, foot{}, normal{};
  double signedDistance = 0.0;
  int status = G2D_OK;
  G2dEndPointPair(&curves.list.curves[0], &start, &end, &status);
  if (status == G2D_OK) G2dChainOffset(&curves.list, &start, &foot, &normal, &signedDistance, &status);
  if (status != G2D_OK) return E_FAIL;
  const double along = spec.side ? spec.value : -spec.value;
  *at = {foot.x + along * normal.x, foot.y + along * normal.y};
  return S_OK;
}

// The side is lost in the result: a signed distance of -2.5 comes back as 2.5.
HRESULT OffsetDistanceTo(IUnknown* source, const tagGPosition2d& point, double* distance) {
  if (!distance) return E_POINTER;
  OffsetList curves;
  HRESULT hr = ReadOffsetSource(source, &curves.list);
  if (FAILED(hr)) return hr;
  tagGPosition2d foot{}, normal{};
  double signedDistance = 0.0;
  int status = G2D_OK;
  G2dChainOffset(&curves.list, &point, &foot, &normal, &signedDistance, &status);
  if (status != G2D_OK) return E_FAIL;
  *distance = std::abs(signedDistance);
  return S_OK;
}

// A trial run of RebuildOffsetCopy that writes nothing. The copy fits when it has as many curves
// as the offset and each takes the kind at its own position; a single element fits only an offset
// of one curve.
HRESULT CheckOffsetPair(IUnknown* source, IUnknown* copy, double distance, LONG side) {
  OffsetList result;
  HRESULT hr = OffsetOfSource(source, distance, side, &result);
  if (FAILED(hr)) return hr;
  std::vector<com::Ref<IUnknown>> members = StringMembers(copy);
  if (members.empty()) return result.list.count == 1 && KindFits(copy, result.list.curves[0]) ? S_OK : E_INVALIDARG;
  if (static_cast<int>(members.size()) != result.list.count) return E_INVALIDARG;
  for (int i = 0; i < result.list.count; ++i)
    if (!KindFits(members[i].get(), result.list.curves[i])) return E_INVALIDARG;
  return S_OK;
}

// The pairs of kind and interface match those in WriteOneCurve; a kind added to one has to be
// added to the other, or the check and the rebuild disagree.
bool KindFits(IUnknown* element, const G2dCurveRef& curve) {
  switch (curve.kind) {
    case G2D_KIND_LINE: return static_cast<bool>(com::QueryAs<IUnknown>(element, IID_IVexLine2d));
    case G2D_KIND_ARC: return static_cast<bool>(com::QueryAs<IUnknown>(element, IID_IVexArc2d));
    case G2D_KIND_ELLIPSE: return static_cast<bool>(com::QueryAs<IUnknown>(element, IID_IVexEllipse2d));
    case G2D_KIND_BSPLINE: return static_cast<bool>(com::QueryAs<IUnknown>(element, IID_IVexBspline2d));
    case G2D_KIND_POLYLINE: return static_cast<bool>(com::QueryAs<IUnknown>(element, IID_IVexLineString2d));
    default: return false;
  }
}

HRESULT RebuildOffsetCopy(const RelationshipSpec& spec) {
  // The order of members matters: the first is the source and the second the copy that gets
  // overwritten.
  if (spec.kind != RelKind::Offset || spec.members.size() != 2) return E_INVALIDARG;
  IUnknown* source = spec.members[0].element;
  IUnknown* copy = spec.members[1].element;
  OffsetList result;
  HRESULT hr = OffsetOfSource(source, spec.value, spec.side, &result);
  if (FAILED(hr)) return hr;
  std::vector<com::Ref<IUnknown>> members = StringMembers(copy);
  if (members.empty()) return result.list.count == 1 ? WriteOneCurve(copy, result.list.curves[0]) : E_FAIL;
  // Tested before the first write, so a copy with the wrong number of members is left as it was.
  if (static_cast<int>(members.size()) != result.list.count) return E_FAIL;
  for (int i = 0; i < result.list.count; ++i)
    if (FAILED(hr = WriteOneCurve(members[i].get(), result.list.curves[i]))) return hr;
  return S_OK;
}

}  // namespace solvekit
