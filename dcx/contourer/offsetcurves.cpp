/*
 * Turns drawing elements into planar curve records, offsets a chain of them toward the pointer's
 * side, and makes new elements from curves. OffsetElementCurve reads one element, and CopyTo hands
 * its curve on as planar memory from which a source list can be built. OffsetGeometry works in
 * steps: a source is built first, UpdateSide derives the side point and arrow from the pointer,
 * Offset uses that side point to fill the result, and ShowDynamics draws it. Building a source
 * frees everything derived from the earlier one, while a new offset replaces just the result and
 * its indices.
 */
#include "offsetcurves.h"

#include <cmath>
#include <cstring>
#include <iterator>
#include <type_traits>
#include <utility>
#include <variant>

#include "com/ref.h"
#include "drawcore/eng.h"
#include "drawcore/element_interfaces.h"
#include "drawcore/geometry_interfaces.h"
#include "picturex/picturex.h"
#include "planar/arcs.h"
#include "planar/bsplines.h"
#include "planar/chains.h"
#include "planar/curves.h"
#include "planar/ellipses.h"
#include "planar/lines.h"
#include "planar/memory.h"
#include "planar/polylines.h"

namespace {

// Memory exhaustion stays recognisable as E_OUTOFMEMORY; each other failure, such as the bad
// argument CopyTo reports for an empty curve, becomes E_FAIL.
HRESULT OffsetStatus(int status) { return status == G2D_OK ? S_OK : (status == G2D_NO_MEMORY ? E_OUTOFMEMORY : E_FAIL); }

template <class T>
com::Ref<T> OffsetQuery(IUnknown* element, REFIID iid) {
  return com::QueryAs<T>(element, iid);
}

// The rectangle whose side the element is (a reference), or null.
com::Ref<IVexRectangle2d> OffsetOwningRectangle(IUnknown* element) {
  // A failed lookup and a missing owner both give an empty reference, so Load treats such a line
  // as a plain line.
  com::Ref<IUnknown> owner;
  if (FAILED(EngGetObjectOwner(element, 0, IID_IUnknown, owner.put_void())) || !owner) return {};
  return OffsetQuery<IVexRectangle2d>(owner.get(), IID_IVexRectangle2d);
}

bool OffsetHasAny(IUnknown* element, std::initializer_list<IID> iids) {
  for (const IID& iid : iids)
    if (OffsetQuery<IUnknown>(element, iid)) return true;
  return false;
}

// The bytes of a record of a kind whose record holds the whole curve; 0 for the kinds that
// point to memory of their own (line strings, B-splines).
size_t OffsetRecordSize(unsigned char kind) {
  // CopyTo copies this many bytes and the kept-source checks compare this many, so a kind listed
  // here must have a record without pointers. KeepSource takes 0 as the sign that a source cannot
  // be kept.
  switch (kind) {
    case G2D_KIND_LINE:
      return sizeof(G2dLine);
    case G2D_KIND_RECT:
      return sizeof(G2dRect);
    case G2D_KIND_ELLIPSE:
      return sizeof(G2dEllipse);
    case G2D_KIND_ARC:
      return sizeof(G2dArc);
    default:
      return 0;
  }
}

// The ends of a curve the element hands out as a record it allocates (a B-spline, a line
// string): none when it is closed. The record is freed.
template <class Element, class Curve>
HRESULT OpenCurveEnds(Element* element, void (*isClosed)(const Curve*, int*, int*),
                      void (*ends)(const Curve*, tagGPosition2d*, tagGPosition2d*, int*),
                      void (*release)(Curve*, int*), tagGPosition2d* start, tagGPosition2d* end, int* hasEnds) {
  Curve* curve = nullptr;
  HRESULT hr = element->GetCurve(&curve);
  if (FAILED(hr)) return hr;
  int status = 0;
  int closed = 0;
  isClosed(curve, &closed, &status);
  // A closed curve skips the end query and leaves *hasEnds at the 0 that ElementEndPoints stored;
  // the result is still S_OK.
  if (status == G2D_OK && !closed) {
    ends(curve, start, end, &status);
    *hasEnds = status == G2D_OK;
  }
  // The release gets a status of its own, so that a failure of the end query survives in status
  // for the return value.
  int ignored = 0;
  release(curve, &ignored);
  return OffsetStatus(status);
}

}  // namespace

// ---- One element's curve ----------------------------------------------------------------------

void OffsetElementCurve::Free() {
  // Each pointer is cleared after its release, so a second Free, or the destructor after Free,
  // finds nothing to release. The buffer keeps its old bytes; kind 0 marks them as meaningless.
  int status = 0;
  if (lineString) G2dKindHFree(lineString, &status);
  if (bspline) G2dBsplineDelete(bspline, &status);
  if (composite.curves) G2dChainFree(&composite, &status);
  lineString = nullptr;
  bspline = nullptr;
  composite = {};
  reader = {};
  kind = 0;
}

// Tries the interfaces in a fixed order and takes the first that answers. Records of fixed size
// land in buffer and leave their interface in reader for a later read; B-splines, line strings and
// complex strings fill memory that Free releases and leave reader empty. S_FALSE passes a
// SUCCEEDED test, so callers must look at the result or at kind to notice an element without a
// curve.
HRESULT OffsetElementCurve::Load(IUnknown* element, bool rectangles, bool complexStrings) {
  // Releases what an earlier Load read; otherwise the pointers would be overwritten and their
  // memory lost.
  Free();
  int status = 0;
  if (rectangles) {
    if (auto rectangle = OffsetQuery<IVexRectangle2d>(element, IID_IVexRectangle2d)) {
      kind = kOffsetKindRectangle;
      HRESULT hr = rectangle->GetCurve(&buffer.rect);
      reader = std::move(rectangle);
      return hr;
    }
  }
  if (auto line = OffsetQuery<IVexLine2d>(element, IID_IVexLine2d)) {
    HRESULT hr = line->GetCurve(&buffer.line);
    if (FAILED(hr)) return hr;
    kind = kOffsetKindLine;
    // A side stands for its whole rectangle: the owner's record replaces the line's and the owner
    // becomes the reader, so that reading again yields a rectangle too. When rectangles is false
    // the side stays a single line.
    if (auto owner = rectangles ? OffsetOwningRectangle(element) : com::Ref<IVexRectangle2d>()) {
      kind = kOffsetKindRectangle;
      hr = owner->GetCurve(&buffer.rect);
      reader = std::move(owner);
      return hr;
    }
    reader = std::move(line);
    return S_OK;
  }
  if (auto ellipse = OffsetQuery<IVexEllipse2d>(element, IID_IVexEllipse2d)) {
    HRESULT hr = ellipse->GetCurve(&buffer.ellipse);
    if (FAILED(hr)) return hr;
    int circle = 0;
    // Circles and ellipses share one record type, so planar is asked which it is. PlanarKind maps
    // both back to the ellipse kind.
    G2dEllipseIsCircle(&buffer.ellipse, &circle, &status);
    kind = circle ? kOffsetKindCircle : kOffsetKindEllipse;
    reader = std::move(ellipse);
    return OffsetStatus(status);
  }
  if (auto arc = OffsetQuery<IVexArc2d>(element, IID_IVexArc2d)) {
    HRESULT hr = arc->GetCurve(&buffer.arc);
    if (FAILED(hr)) return hr;
    int circular = 0;
    G2dArcIsCircular(&buffer.arc, &circular, &status);
    kind = circular ? kOffsetKindCircularArc : kOffsetKindEllipticalArc;
    reader = std::move(arc);
    return OffsetStatus(status);
  }
  if (auto curve = OffsetQuery<IVexBspline2d>(element, IID_IVexBspline2d)) {
    HRESULT hr = curve->GetCurve(&bspline);
    if (SUCCEEDED(hr)) kind = kOffsetKindBspline;
    return hr;
  }
  if (auto string = OffsetQuery<IVexLineString2d>(element, IID_IVexLineString2d)) {
    HRESULT hr = string->GetCurve(&lineString);
    if (SUCCEEDED(hr)) kind = kOffsetKindLineString;
    return hr;
  }
  if (!complexStrings) return S_FALSE;
  if (auto string = OffsetQuery<IVexComplexString2d>(element, IID_IVexComplexString2d)) {
    HRESULT hr = string->GetCurve(&composite);
    if (SUCCEEDED(hr)) kind = kOffsetKindComplexString;
    return hr;
  }
  return S_FALSE;
}

// Lines, arcs, complex strings and an empty curve take the default and count as open. For line
// strings and B-splines the kind does not decide, so the curve itself is asked.
bool OffsetElementCurve::IsClosed() const {
  int closed = 0, status = 0;
  switch (kind) {
    case kOffsetKindRectangle:
    case kOffsetKindEllipse:
    case kOffsetKindCircle:
      return true;
    case kOffsetKindLineString:
      G2dKindHIsClosed(lineString, &closed, &status);
      return closed != 0;
    case kOffsetKindBspline:
      G2dBsplineIsClosed(bspline, &closed, &status);
      return closed != 0;
    default:
      return false;
  }
}

// A complex string is a list without a single planar kind and gives 0, as an empty curve does, so
// CopyTo refuses both.
unsigned char OffsetElementCurve::PlanarKind() const {
  switch (kind) {
    case kOffsetKindLine:
      return G2D_KIND_LINE;
    case kOffsetKindRectangle:
      return G2D_KIND_RECT;
    case kOffsetKindEllipse:
    case kOffsetKindCircle:
      return G2D_KIND_ELLIPSE;
    case kOffsetKindCircularArc:
    case kOffsetKindEllipticalArc:
      return G2D_KIND_ARC;
    case kOffsetKindLineString:
      return G2D_KIND_POLYLINE;
    case kOffsetKindBspline:
      return G2D_KIND_BSPLINE;
    default:
      return 0;
  }
}

// Ownership passes to the caller only with S_OK: *ref is written last, so a failure leaves it
// untouched.
HRESULT OffsetElementCurve::CopyTo(G2dCurveRef* ref) const {
  const unsigned char planarKind = PlanarKind();
  if (planarKind == 0) return OffsetStatus(G2D_BAD_ARGUMENT);
  auto* record = static_cast<tagGCurve2d*>(G2dAlloc(sizeof(tagGCurve2d)));
  if (!record) return E_OUTOFMEMORY;
  // The planar calls below fill members of a zeroed record, and a record shorter than tagGCurve2d
  // leaves zero bytes after it.
  std::memset(record, 0, sizeof(tagGCurve2d));
  int status = 0;
  if (planarKind == G2D_KIND_POLYLINE) {
    // A line string's points lie outside the record, so room for the same count is allocated and
    // filled. Copying the pointer alone would give the memory two owners, each freeing it.
    G2dKindHAlloc(lineString->count, &record->polyline, &status);
    if (status == G2D_OK) G2dKindHCopy(lineString, &record->polyline, &status);
  } else if (planarKind == G2D_KIND_BSPLINE) {
    G2dBsplineCopy(bspline, &record->bspline, 1, &status);
  } else {
    std::memcpy(record, &buffer, OffsetRecordSize(planarKind));
  }
  if (status != G2D_OK) {
    G2dFree(record);
    return OffsetStatus(status);
  }
  *ref = {record, planarKind};
  return S_OK;
}

HRESULT ReadRecordAgain(const OffsetRecordReader& reader, tagGCurve2d* record) {
  return std::visit(
      [record](const auto& face) -> HRESULT {
        // The empty alternative has no GetCurve, so the call must be dropped at compile time for
        // it; with a plain if the visit would not compile.
        if constexpr (std::is_same_v<std::decay_t<decltype(face)>, std::monostate>) return E_FAIL;
        else return face->GetCurve(record);
      },
      reader);
}

// ---- Which elements are offset ----------------------------------------------------------------

bool IsOffsettableElement(IUnknown* element, bool associative) {
  // The two commands accept different sets: the plain one takes rectangles but no complex strings,
  // the associative one complex strings but not the rectangle interface. Only the associative set
  // goes on to the owner test.
  if (!associative)
    return OffsetHasAny(element, {IID_IVexLine2d, IID_IVexEllipse2d, IID_IVexArc2d, IID_IVexBspline2d,
                                  IID_IVexLineString2d, IID_IVexRectangle2d});
  if (!OffsetHasAny(element, {IID_IVexLine2d, IID_IVexEllipse2d, IID_IVexArc2d, IID_IVexBspline2d,
                              IID_IVexLineString2d, IID_IVexComplexString2d}))
    return false;
  com::Ref<IUnknown> at(element);
  // Climbs from owner to owner. A failed lookup ends the climb like a missing owner and accepts
  // the element. The reference in at keeps the current owner alive while its own owner is looked
  // up.
  for (;;) {
    com::Ref<IUnknown> owner;
    if (FAILED(EngGetObjectOwner(at.get(), 2, IID_IUnknown, owner.put_void())) || !owner) return true;
    if (OffsetHasAny(owner.get(), {IID_IVexSymbol, IID_IVexRelatedTransform})) return false;
    at = owner;
  }
}

// The first interface that answers decides. S_OK with *hasEnds 0 leaves start and end unwritten,
// so callers must test *hasEnds before they read them.
HRESULT ElementEndPoints(IUnknown* element, tagGPosition2d* start, tagGPosition2d* end, int* hasEnds) {
  *hasEnds = 0;
  if (!element) return E_FAIL;
  int status = 0;
  tagGCurve2d record{};
  if (auto line = OffsetQuery<IVexLine2d>(element, IID_IVexLine2d)) {
    HRESULT hr = line->GetCurve(&record.line);
    if (FAILED(hr)) return hr;
    G2dLineEndPoints(&record.line, start, end, &status);
    *hasEnds = status == G2D_OK;
    return OffsetStatus(status);
  }
  if (auto rectangle = OffsetQuery<IVexRectangle2d>(element, IID_IVexRectangle2d)) {
    HRESULT hr = rectangle->GetCurve(&record.rect);
    if (FAILED(hr)) return hr;
    // The pair function takes a curve reference, so the local record is wrapped in one; nothing is
    // allocated here.
    G2dCurveRef ref{&record, G2D_KIND_RECT};
    G2dEndPointPair(&ref, start, end, &status);
    *hasEnds = status == G2D_OK;
    return OffsetStatus(status);
  }
  if (OffsetQuery<IUnknown>(element, IID_IVexEllipse2d)) return S_OK;
  if (auto arc = OffsetQuery<IVexArc2d>(element, IID_IVexArc2d)) {
    HRESULT hr = arc->GetCurve(&record.arc);
    if (FAILED(hr)) return hr;
    G2dArcEndPoints(&record.arc, start, end, &status);
    *hasEnds = status == G2D_OK;
    return OffsetStatus(status);
  }
  if (auto curve = OffsetQuery<IVexBspline2d>(element, IID_IVexBspline2d))
    return OpenCurveEnds(curve.get(), G2dBsplineIsClosed, G2dBsplineEndPoints, G2dBsplineDelete, start, end, hasEnds);
  if (auto string = OffsetQuery<IVexLineString2d>(element, IID_IVexLineString2d))
    return OpenCurveEnds(string.get(), G2dKindHIsClosed, G2dKindHEndPoints, G2dKindHFree, start, end, hasEnds);
  return S_OK;
}

// Scans all key points by squared distance, since the square root would not change which is
// smallest. z counts too, with position taken at z 0: from (0, 0), a key point at (3, 0, 0) gives
// 9 and beats one at (1, 1, 3), which gives 11.
HRESULT NearestKeyPoint(IUnknown* element, const tagGPosition2d& position, LONG* index) {
  auto keypoints = OffsetQuery<IVexKeypoints>(element, IID_IVexKeypoints);
  if (!keypoints) return S_OK;
  LONG count = 0;
  HRESULT hr = keypoints->GetKeyPointCount(&count);
  if (FAILED(hr)) return hr;
  double nearest = 0.0;
  for (LONG i = 0; i < count; ++i) {
    double x = 0.0, y = 0.0, z = 0.0;
    if (FAILED(hr = keypoints->GetKeyPoint(i, &x, &y, &z, nullptr, nullptr))) return hr;
    const double d = (x - position.x) * (x - position.x) + (y - position.y) * (y - position.y) + z * z;
    // The first point is taken unconditionally, because nearest starts at 0.0 and no squared
    // distance is below that.
    if (i == 0 || d < nearest) {
      nearest = d;
      *index = i;
    }
  }
  return S_OK;
}

HRESULT SharedEndPoint(IUnknown* a, IUnknown* b, tagGPosition2d* point) {
  tagGPosition2d aStart{}, aEnd{}, bStart{}, bEnd{};
  int aEnds = 0, bEnds = 0;
  HRESULT hr = ElementEndPoints(a, &aStart, &aEnd, &aEnds);
  if (SUCCEEDED(hr)) hr = ElementEndPoints(b, &bStart, &bEnd, &bEnds);
  if (FAILED(hr)) return hr;
  // A closed curve has no ends to share, so one closed element is enough to fail.
  if (!aEnds || !bEnds) return E_FAIL;
  // The first equal pair wins, and B's copy of the point is handed back. Elements that touch at
  // both ends therefore give the point at A's start.
  const std::pair<const tagGPosition2d*, const tagGPosition2d*> pairs[] = {
      {&aStart, &bStart}, {&aStart, &bEnd}, {&aEnd, &bStart}, {&aEnd, &bEnd}};
  for (const auto& [pa, pb] : pairs) {
    if (NumPoints2dEqual(*pa, *pb)) {
      *point = *pb;
      return S_OK;
    }
  }
  return E_FAIL;
}

// ---- The offset geometry ----------------------------------------------------------------------

void OffsetGeometry::FreeResult() {
  // The indices describe the result's curves entry by entry, so they have to go with it.
  int status = 0;
  if (m_result.curves) G2dChainFree(&m_result, &status);
  m_result = {};
  m_sourceIndex.clear();
}

// The side and its arrow belong to the source: a new offset of the same source keeps them.
void OffsetGeometry::Free() {
  FreeResult();
  int status = 0;
  if (m_source.curves) G2dChainFree(&m_source, &status);
  m_source = {};
  m_kept.clear();
  m_bKeptSelectionCurrent = false;
  m_order.clear();
  m_bArrow = false;
  // Both cached answers describe the source just freed; left in place, they would be returned for
  // the next one.
  m_lastFoot.reset();
  m_usable.reset();
}

// Free runs before the copy, so curves must not refer to this object's own source or result, whose
// memory is gone by then.
HRESULT OffsetGeometry::BuildSourceList(const std::vector<G2dCurveRef>& curves, int* connected) {
  Free();
  int status = 0;
  G2dChainFromCurves(static_cast<int>(curves.size()), curves.data(), connected, &m_source, &status);
  return OffsetStatus(status);
}

// Each planar call runs only if the one before it succeeded, so the first failure is the one
// returned. The list must not be this object's own Source or Result, which Free has emptied by
// then.
HRESULT OffsetGeometry::BuildSourceFromList(const G2dCurveList& list) {
  Free();
  int status = 0;
  G2dChainFromComposite(&list, &m_source, &status);
  if (status == G2D_OK) G2dChainPrepare(&m_source, &status);
  if (status == G2D_OK) G2dChainPrepare2(&m_source, &status);
  return OffsetStatus(status);
}


// Keeping is all or nothing: a single line string or B-spline leaves the kept set empty, since
// comparing the bytes of its record would compare pointers instead of the curve.
void OffsetGeometry::KeepSource(const std::vector<G2dCurveRef>& curves, std::vector<OffsetRecordReader> readers) {
  m_kept.clear();
  m_bKeptSelectionCurrent = false;
  for (const G2dCurveRef& ref : curves)
    if (OffsetRecordSize(ref.kind) == 0) return;
  // Without one reader per curve the records are still kept, but with empty readers. KeepsSourceOf
  // can then match them, while KeepsUnchangedSource answers false.
  const bool readable = readers.size() == curves.size();
  m_kept.reserve(curves.size());
  for (size_t i = 0; i < curves.size(); ++i)
    m_kept.push_back({curves[i].kind, *curves[i].curve, readable ? std::move(readers[i]) : OffsetRecordReader{}});
  m_bKeptSelectionCurrent = readable;
}

// Compares by position and byte for byte, so the same curves in another order, or one changed
// coordinate, count as a different source.
bool OffsetGeometry::KeepsSourceOf(const std::vector<G2dCurveRef>& curves) const {
  if (!HasSource() || m_kept.empty() || m_kept.size() != curves.size()) return false;
  for (size_t i = 0; i < curves.size(); ++i) {
    const KeptCurve& kept = m_kept[i];
    if (curves[i].kind != kept.kind || std::memcmp(curves[i].curve, &kept.record, OffsetRecordSize(kept.kind)) != 0)
      return false;
  }
  return true;
}

// A reader that fails counts as a change, so the answer errs toward reading the selection again.
bool OffsetGeometry::KeepsUnchangedSource() const {
  if (!HasSource() || m_kept.empty() || !m_bKeptSelectionCurrent) return false;
  tagGCurve2d now{};
  for (const KeptCurve& kept : m_kept)
    if (FAILED(ReadRecordAgain(kept.reader, &now)) || std::memcmp(&now, &kept.record, OffsetRecordSize(kept.kind)) != 0)
      return false;
  return true;
}

// A successful answer is cached, 0 included. A planar failure is not, so the next call asks again.
HRESULT OffsetGeometry::SourceUsable(int* usable) const {
  *usable = 0;
  if (m_usable) return *usable = *m_usable, S_OK;
  int status = 0;
  G2dChainIsClosed(&m_source, usable, &status);
  if (status == G2D_OK) m_usable = *usable;
  return OffsetStatus(status);
}

HRESULT OffsetGeometry::Foot(const tagGPosition2d& point, tagGPosition2d* foot, tagGPosition2d* normal,
                             double* distance) const {
  // The coordinates are compared exactly, so only a repeat of the very same point is answered from
  // the cache.
  if (m_lastFoot && m_lastFoot->point.x == point.x && m_lastFoot->point.y == point.y) {
    *foot = m_lastFoot->foot, *normal = m_lastFoot->normal, *distance = m_lastFoot->distance;
    return S_OK;
  }
  int status = 0;
  G2dChainOffset(&m_source, &point, foot, normal, distance, &status);
  if (status != G2D_OK) return OffsetStatus(status);
  m_lastFoot = FootAnswer{point, *foot, *normal, *distance};
  return S_OK;
}

// The sign of the distance gives the side and its size carries the side point along the normal.
// With foot (0, 0), normal (0, 2) and d = -3, the length is 2, the sign -1 and the side point (0,
// -3). A distance of 0 counts as the positive side and puts the side point on the foot.
HRESULT OffsetGeometry::UpdateSide(const tagGPosition2d& pointer, double viewDiagonal) {
  m_bArrow = false;
  tagGPosition2d foot{};
  double d = 0.0;
  HRESULT hr = Foot(pointer, &foot, &m_normal, &d);
  if (FAILED(hr)) return hr;
  m_dSideSign = d < 0.0 ? -1.0 : 1.0;
  const double length = std::hypot(m_normal.x, m_normal.y);
  // A zero normal gives no direction, and the division below would be by zero. m_side then keeps
  // its earlier value.
  if (length <= 0.0) return E_FAIL;
  m_side = {foot.x + d * m_normal.x / length, foot.y + d * m_normal.y / length};
  // The arrow: a shaft from the foot toward the side point and two barbs at its tip.
  const double s = 0.02 * viewDiagonal;
  const double theta = std::atan2(m_side.y - foot.y, m_side.x - foot.x);
  const tagGPosition2d tip{foot.x + s * std::cos(theta), foot.y + s * std::sin(theta)};
  int status = 0;
  G2dLineFromPoints(&m_arrow[0], &foot, &tip, &status);
  // The arrow scales with the view and not with the offset distance: a diagonal of 100 gives a
  // shaft of 2 and barbs of 0.5.
  const double h = s / 4.0;
  const double barbs[2] = {theta + 0.7853981633974483, theta + 2.362099739541198};
  for (int i = 0; i < 2 && status == G2D_OK; ++i) {
    // A barb's line passes through the tip and offers two ends, h to either side. The end nearer
    // the foot is taken, so that the barb points back along the shaft.
    const tagGPosition2d plus{tip.x + h * std::cos(barbs[i]), tip.y + h * std::sin(barbs[i])};
    const tagGPosition2d minus{tip.x - h * std::cos(barbs[i]), tip.y - h * std::sin(barbs[i])};
    const tagGPosition2d& nearer = NumDistance2d(plus, foot) < NumDistance2d(minus, foot) ? plus : minus;
    G2dLineFromPoints(&m_arrow[i + 1], &tip, &nearer, &status);
  }
  // A failed line costs only the arrow: the side point is already set, so the result is S_OK and
  // ShowDynamics leaves the arrow out.
  m_bArrow = status == G2D_OK;
  return S_OK;
}

HRESULT OffsetGeometry::Order() {
  const int count = m_source.count;
  if (count > 0 && m_order.size() == static_cast<size_t>(count)) return S_OK;  // this source's order
  m_order.assign(static_cast<size_t>(count), 0);
  // Each array has one entry more than there are curves. Only the first count entries of order are
  // kept; the other three arrays are dropped.
  std::vector<int> starts(static_cast<size_t>(count) + 1), reversed(starts.size()), joined(starts.size()),
      order(starts.size());
  int chains = 0, status = 0;
  G2dChainOrder(count, m_source.curves, &chains, starts.data(), order.data(), reversed.data(), joined.data(), &status);
  if (status != G2D_OK) return OffsetStatus(status);
  std::copy(order.begin(), order.begin() + count, m_order.begin());
  return S_OK;
}

// Needs a side point from UpdateSide. An unusable source, a distance below the threshold and a
// planar refusal all return S_OK with *built 0; a failing result means that the question whether
// the source is usable failed.
HRESULT OffsetGeometry::Offset(double distance, int* built) {
  FreeResult();
  *built = 0;
  int usable = 0;
  HRESULT hr = SourceUsable(&usable);
  if (FAILED(hr) || !usable || std::fabs(distance) < 1.1920928955078125e-7) return hr;
  int closed = 0, status = 0;
  // Planar writes the indices into this array, so room is made beforehand: 3 source curves give 8
  // slots. After a success it is cut to one index per result curve.
  m_sourceIndex.assign(2 * static_cast<size_t>(m_source.count) + 2, 0);
  G2dOffsetCurveList(&m_source, &m_side, &distance, &closed, &m_result, m_sourceIndex.data(), &status);
  if (status != G2D_OK) {
    FreeResult();
    return S_OK;
  }
  m_sourceIndex.resize(static_cast<size_t>(m_result.count));
  *built = 1;
  return S_OK;
}

HRESULT OffsetGeometry::ResultIsSource() {
  FreeResult();
  int status = 0;
  G2dChainFromComposite(&m_source, &m_result, &status);
  m_sourceIndex.resize(static_cast<size_t>(m_result.count));
  // Result curve i is the copy of source curve i, so three curves get the indices 0, 1, 2.
  for (int i = 0; i < m_result.count; ++i) m_sourceIndex[static_cast<size_t>(i)] = i;
  return OffsetStatus(status);
}

// Builds parallel arrays with one entry per drawn curve, the arrow first: an arrow and two result
// curves make five entries.
HRESULT OffsetGeometry::ShowDynamics(VexDisplayGType2d& display, IUnknown* view, COLORREF colour) const {
  if (m_result.count == 0) return S_OK;
  std::vector<tagGCurve2d> curves;
  std::vector<unsigned char> kinds;
  curves.reserve(static_cast<size_t>(m_result.count) + std::size(m_arrow));
  kinds.reserve(curves.capacity());
  if (m_bArrow)
    for (const G2dLine& line : m_arrow) {
      tagGCurve2d curve{};
      curve.line = line;
      curves.push_back(curve);
      kinds.push_back(G2D_KIND_LINE);
    }
  for (int i = 0; i < m_result.count; ++i) {
    // Only the record is copied; the points of a line string or B-spline stay in the result's
    // memory, so the result must not be freed before the display call returns.
    curves.push_back(*m_result.curves[i].curve);
    kinds.push_back(m_result.curves[i].kind);
  }
  const std::vector<int> zeros(curves.size(), 0);
  const std::vector<COLORREF> colours(curves.size(), colour);
  return display.DisplayElements(view, 0, curves.data(), kinds.data(), static_cast<int>(curves.size()), zeros.data(),
                                 zeros.data(), colours.data());
}

// The elements join the container at once, as undoable changes (the creators' free flag 0).
HRESULT OffsetGeometry::CreateElement(IUnknown* container, const G2dCurveRef& curve, IUnknown** element) {
  *element = nullptr;
  int status = 0, round = 0;
  const tagGCurve2d& record = *curve.curve;
  switch (curve.kind) {
    case G2D_KIND_RECT:
      return PixCreateRectangle(container, &record.rect, 0, element, 0);
    case G2D_KIND_LINE:
      return PixCreateLine(container, &record.line, 0, element, 0);
    case G2D_KIND_POLYLINE:
      return PixCreateLineString(container, &record.polyline, 0, element, 0);
    case G2D_KIND_ELLIPSE:
      // The planar kind does not tell a circle from an ellipse, so the record is tested, and a
      // failed test returns before anything is created. Arcs are handled the same way.
      G2dEllipseIsCircle(&record.ellipse, &round, &status);
      if (status != G2D_OK) return E_FAIL;
      return round ? PixCreateCircle(container, &record.ellipse, 0, element, 0)
                   : PixCreateEllipse(container, &record.ellipse, 0, element, 0);
    case G2D_KIND_ARC:
      G2dArcIsCircular(&record.arc, &round, &status);
      if (status != G2D_OK) return E_FAIL;
      return round ? PixCreateArc(container, &record.arc, 0, element, 0)
                   : PixCreateEllipticalArc(container, &record.arc, 0, element, 0);
    case G2D_KIND_BSPLINE:
      return PixCreateBsplineCurve(container, &record.bspline, 0, element, 0);
    default:
      // S_FALSE passes a SUCCEEDED test, so callers must check *element before using it.
      return S_FALSE;
  }
}
