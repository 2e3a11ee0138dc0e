/*
 * Carries relationships and dimensions across a change of geometry by comparing key point
 * positions before and after it. Take must run on each element before the change, because the old
 * positions, container index and relationships can't be read back later. Settle or SettleCorner
 * then runs once: FindResults lists what each element became, MapMember redirects every
 * relationship member, and NewEnds picks out ends lying where no old end lay. All of these share
 * m_taken, which both entry points empty when they finish, whether they succeed or fail.
 */
#include "trimrels.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "com/bstr.h"
#include "numerics/numerics.h"
#include "planar/curves.h"
#include "planar/memory.h"

// The module's curve-kind filter and curve array release (garray/garray.h).
#include "garray/garray.h"

using solvekit::RelationshipMember;
using solvekit::RelationshipSpec;
using solvekit::RelKind;

namespace {

// The object's identity, lent: the caller holds the object.
IUnknown* IdentityOf(IUnknown* object) { return object ? com::IdentityOf(object).get() : nullptr; }

// Inclusive, so points exactly one tolerance apart still count as the same place.
bool Coincide(const tagGPosition2d& a, const tagGPosition2d& b) {
  return std::hypot(a.x - b.x, a.y - b.y) <= NumDistanceTolerance();
}

// Adds one entry for each key point in index order, so a position in the vector is also the key
// point number that relationship members use. An element without IVexKeypointEdit gives an empty
// list.
std::vector<KalTrimRelations::KeyPoint> KeyPointsOf(IUnknown* element) {
  std::vector<KalTrimRelations::KeyPoint> points;
  com::Ref<IVexKeypointEdit> keyPoints = COM_QUERY_AS(IVexKeypointEdit, element);
  if (!keyPoints) return points;
  LONG count = 0;
  keyPoints->GetKeyPointCount(&count);
  for (LONG i = 0; i < count; ++i) {
    tagGPosition at{};
    LONG type = 0;
    BSTR name = nullptr;
    keyPoints->GetKeyPoint(i, &at, &type, 0);
    keyPoints->GetKeyPointName(i, &name);
    std::wstring label = name ? name : L"";
    SysFreeString(name);
    points.push_back({{at.x, at.y}, label == L"start" || label == L"end"});
  }
  return points;
}

// Relationships that hold an element's extent: they cannot stay once one of its ends moved.
bool HoldsExtent(RelKind kind, size_t keyPointCount) {
  switch (kind) {
    case RelKind::Length:
    case RelKind::Sweep:
    case RelKind::Fix:
      return true;
    case RelKind::Equal:
      return keyPointCount == 2;  // lines: equal lengths
    default:
      return false;
  }
}

// The distance of point from the element's curves, or HUGE_VAL.
double DistanceFrom(IVexGraphic* element, const tagGPosition2d& point) {
  com::Ref<IVexGeometry2d> geometry = COM_QUERY_AS(IVexGeometry2d, element);
  if (!geometry) return HUGE_VAL;
  ULONG count = 0;
  G2dCurveRef* curves = nullptr;
  HRESULT hr = geometry->GetCurves(4, 0, &count, &curves);
  double nearestDistance = HUGE_VAL;
  for (ULONG c = 0; SUCCEEDED(hr) && c < count; ++c) {
    double param = 0.0, distance = HUGE_VAL;
    tagGPosition2d nearest{};
    int status = 0;
    G2dCurveNearestPoint(&curves[c], &point, &param, &nearest, &distance, &status);
    if (status == 0) nearestDistance = std::min(nearestDistance, distance);
  }
  if (SUCCEEDED(hr)) FreeCurveRefArray(count, curves);
  return nearestDistance;
}

// A driven dimension as the relationship it would be when driving: what it measures on
// element, the extent (length, sweep) or something the element keeps when trimmed.
bool DrivenDimensionSpec(IUnknown* object, IUnknown* element, RelationshipSpec* spec) {
  com::Ref<IVexDimension> dimension = COM_QUERY_AS(IVexDimension, object);
  if (!dimension) return false;
  VARIANT_BOOL driving = VARIANT_FALSE;
  LONG type = 0;
  dimension->GetDriving(&driving);
  dimension->GetDimensionType(&type);
  if (driving) return false;
  // Kinds: 1 a length, 6 a length along an arc, 7 a sweep; the others keep with the element.
  constexpr LONG kLength = 1, kArcLength = 6, kSweep = 7;
  spec->kind = type == kLength ? RelKind::Length : type == kSweep || type == kArcLength ? RelKind::Sweep : RelKind::Radius;
  spec->members = {{element, -1}};
  return true;
}

}  // namespace

// The member count is read here, so the object has to be constructed before the change:
// FindResults takes members at or past this index as added.
KalTrimRelations::KalTrimRelations(IVexDocument* document) {
  if (document) document->GetRootContainer(IID_IVexGraphicContainer, m_pContainer.put_void());
  if (m_pContainer) m_pContainer->GetCount(&m_nCountBefore);
}

void KalTrimRelations::Clear() { m_taken.clear(); }

// The element is stored by its identity because TakenOf compares plain pointers. It is recorded
// even when reading its relationships fails, and the failure is still returned.
HRESULT KalTrimRelations::Take(IUnknown* element) {
  IUnknown* identity = IdentityOf(element);
  if (!identity) return E_POINTER;
  Taken taken;
  taken.element = com::Ref<IUnknown>(identity);
  if (m_pContainer) m_pContainer->IndexOf(identity, &taken.index);
  taken.keyPoints = KeyPointsOf(identity);
  LONG count = 0;
  IUnknown** relationships = nullptr;
  HRESULT hr = RelGetElementRelationships(identity, &count, &relationships, nullptr, nullptr);
  for (LONG i = 0; SUCCEEDED(hr) && i < count; ++i) {
    Related related;
    // A relationship that can't be described is not recorded, so settling neither moves nor
    // removes it.
    if (!solvekit::DescribeRelationship(relationships[i], &related.spec)) continue;
    related.dimension = static_cast<bool>(COM_QUERY_AS(IVexDimension, relationships[i]));
    related.relationship = com::Ref<IUnknown>(relationships[i]);
    taken.related.push_back(std::move(related));
  }
  RelFreeRelationshipLists(count, relationships, nullptr, 0, nullptr, nullptr);
  if (SUCCEEDED(hr)) hr = TakeDimensions(taken);
  m_taken.push_back(std::move(taken));
  return SUCCEEDED(hr) ? S_OK : hr;
}

// The dimensions that measure the element and are not driving (those came as relationships).
HRESULT KalTrimRelations::TakeDimensions(Taken& taken) {
  LONG count = 0;
  IUnknown** dimensions = nullptr;
  HRESULT hr = solvekit::GetElementDimensions(taken.element.get(), &count, &dimensions);
  for (LONG i = 0; SUCCEEDED(hr) && i < count; ++i) {
    Related related;
    related.dimension = true;
    if (!DrivenDimensionSpec(dimensions[i], taken.element.get(), &related.spec)) continue;
    related.relationship = com::Ref<IUnknown>(dimensions[i]);
    taken.related.push_back(std::move(related));
  }
  RelFreeRelationshipLists(count, dimensions, nullptr, 0, nullptr, nullptr);
  return hr;
}

// What the element became: itself while it stays, the member put in its place when it was
// replaced, and the members the change added (the far part of a split).
HRESULT KalTrimRelations::FindResults(Taken& taken) {
  if (!m_pContainer) return S_OK;
  auto add = [&](LONG index) {
    com::Ref<IUnknown> member;
    if (FAILED(m_pContainer->GetMember(index, member.put())) || !member) return;
    taken.results.push_back(com::IdentityOf(member.get()));
  };
  if (m_pContainer->Contains(taken.element.get()) == S_OK) {
    taken.results.push_back(taken.element);
  } else if (taken.index >= 0) {
    add(taken.index);
  }
  LONG count = 0;
  HRESULT hr = m_pContainer->GetCount(&count);
  for (LONG i = m_nCountBefore; SUCCEEDED(hr) && i < count; ++i) add(i);
  return hr;
}

const KalTrimRelations::Taken* KalTrimRelations::TakenOf(IUnknown* element) const {
  for (const Taken& taken : m_taken)
    if (taken.element.get() == element) return &taken;
  return nullptr;
}

// A replaced element counts as moved even if its ends coincide. Otherwise just the start and end
// are compared, so a shifted midpoint alone does not count.
bool KalTrimRelations::Moved(const Taken& taken) const {
  if (taken.results.empty() || taken.results[0].get() != taken.element.get()) return true;
  std::vector<KeyPoint> now = KeyPointsOf(taken.element.get());
  for (size_t i = 0; i < taken.keyPoints.size(); ++i)
    if (taken.keyPoints[i].end && (i >= now.size() || !Coincide(now[i].at, taken.keyPoints[i].at))) return true;
  return false;
}

// Puts member on what its element became; false when what it stood on no longer exists.
bool KalTrimRelations::MapMember(RelationshipMember& member, RelKind kind) const {
  const Taken* taken = TakenOf(member.element);
  if (!taken) return true;
  if (member.keyPoint < 0) {
    if (taken->results.empty() || (HoldsExtent(kind, taken->keyPoints.size()) && Moved(*taken))) return false;
    member.element = taken->results[0].get();
    return true;
  }
  if (member.keyPoint >= static_cast<LONG>(taken->keyPoints.size())) return false;
  const tagGPosition2d& was = taken->keyPoints[member.keyPoint].at;
  for (const com::Ref<IUnknown>& result : taken->results) {
    std::vector<KeyPoint> now = KeyPointsOf(result.get());
    // The old number is tried first so that a member keeps its key point when several lie at the
    // same place.
    LONG same = member.keyPoint < static_cast<LONG>(now.size()) && Coincide(now[member.keyPoint].at, was)
                    ? member.keyPoint
                    : -1;
    for (LONG i = 0; same < 0 && i < static_cast<LONG>(now.size()); ++i)
      if (Coincide(now[i].at, was)) same = i;
    if (same >= 0) {
      member.element = result.get();
      member.keyPoint = same;
      return true;
    }
  }
  return false;
}

HRESULT KalTrimRelations::SettleRelationships() {
  // Results are found for every element before any member is mapped, since one relationship may
  // join two taken elements.
  for (Taken& taken : m_taken) {
    HRESULT hr = FindResults(taken);
    if (FAILED(hr)) return hr;
  }
  std::vector<IUnknown*> settled;
  for (Taken& taken : m_taken) {
    for (Related& related : taken.related) {
      // A relationship between two taken elements is in both their lists; settling it again would
      // delete or create it twice.
      if (std::find(settled.begin(), settled.end(), related.relationship.get()) != settled.end()) continue;
      settled.push_back(related.relationship.get());
      RelationshipSpec spec = related.spec;
      bool kept = true, changed = false;
      for (RelationshipMember& member : spec.members) {
        RelationshipMember was = member;
        // After one member fails the rest are not mapped, as the relationship is to be removed
        // anyway.
        kept = kept && MapMember(member, spec.kind);
        changed = changed || member.element != was.element || member.keyPoint != was.keyPoint;
      }
      if (kept && !changed) continue;
      // A relationship of an element the change replaced went with it already; a dimension
      // stays in the drawing until removed.
      bool alive = true;
      // Tests the members as they were taken, not the mapped copy, because the old relationship
      // stood on the old elements.
      for (const RelationshipMember& member : related.spec.members)
        alive = alive && (!TakenOf(member.element) || m_pContainer->Contains(member.element) == S_OK);
      if (related.dimension) alive = m_pContainer->Contains(related.relationship.get()) == S_OK;
      HRESULT hr = S_OK;
      if (alive && related.dimension) {
        com::Ref<IVexElementUpdate> update = related.relationship.As<IVexElementUpdate>(IID_IVexElementUpdate, &hr);
        if (SUCCEEDED(hr)) hr = update->RemoveSelf();
      } else if (alive) {
        hr = RelDelete(related.relationship.get());
      }
      if (FAILED(hr)) return hr;
      // What still fits its members is made anew on them; a dimension cannot move.
      if (kept && !related.dimension) {
        hr = solvekit::CreateRelationship(spec, nullptr);
        // E_INVALIDARG means the relationship is not accepted on its new members; it is then
        // dropped and settling goes on.
        if (FAILED(hr) && hr != E_INVALIDARG) return hr;
      }
    }
  }
  return S_OK;
}

// In the line cut between 4 and 6, the ends at (4,0) and (6,0) are new, while (0,0) and (10,0) are
// not. Old key points that were not ends are ignored, so an arc end on a former circle's quadrant
// point still counts as new.
std::vector<KalTrimRelations::NewEnd> KalTrimRelations::NewEnds() const {
  std::vector<NewEnd> ends;
  for (const Taken& taken : m_taken) {
    for (const com::Ref<IUnknown>& result : taken.results) {
      std::vector<KeyPoint> now = KeyPointsOf(result.get());
      for (LONG i = 0; i < static_cast<LONG>(now.size()); ++i) {
        if (!now[i].end) continue;
        bool lay = false;
        for (const KeyPoint& was : taken.keyPoints) lay = lay || (was.end && Coincide(was.at, now[i].at));
        if (!lay) ends.push_back({result.get(), i, now[i].at});
      }
    }
  }
  return ends;
}

HRESULT KalTrimRelations::PutOnAnchors(ULONG count, IVexGraphic** anchors) {
  for (const NewEnd& end : NewEnds()) {
    for (ULONG a = 0; a < count; ++a) {
      IUnknown* anchor = IdentityOf(anchors[a]);
      // An element that was itself taken is not used as an anchor, even if it is in the array.
      if (TakenOf(anchor) || DistanceFrom(anchors[a], end.at) > NumDistanceTolerance()) continue;
      RelationshipSpec spec{RelKind::PointOn, {{end.element, end.keyPoint}, {anchor, -1}}};
      HRESULT hr = solvekit::CreateRelationship(spec, nullptr);
      // One anchor is enough for an end: the first in array order that accepts it.
      if (SUCCEEDED(hr)) break;
      if (hr != E_INVALIDARG) return hr;  // an anchor that takes no point (a rectangle) is passed over
    }
  }
  return S_OK;
}

// Each pair is visited once, and two ends of the same element are never connected to each other.
HRESULT KalTrimRelations::ConnectMeetingEnds() {
  std::vector<NewEnd> ends = NewEnds();
  for (size_t i = 0; i < ends.size(); ++i) {
    for (size_t j = i + 1; j < ends.size(); ++j) {
      if (ends[i].element == ends[j].element || !Coincide(ends[i].at, ends[j].at)) continue;
      HRESULT hr = RelAddConnectPoints(ends[i].element, ends[i].keyPoint, ends[j].element, ends[j].keyPoint, nullptr,
                                       nullptr, 0);
      if (FAILED(hr)) return hr;
    }
  }
  return S_OK;
}

// Relationships are settled first, so the point-on relationships made for new ends are not among
// those examined.
HRESULT KalTrimRelations::Settle(ULONG count, IVexGraphic** anchors) {
  HRESULT hr = SettleRelationships();
  if (SUCCEEDED(hr)) hr = PutOnAnchors(count, anchors);
  Clear();
  return hr;
}

HRESULT KalTrimRelations::SettleCorner() {
  HRESULT hr = SettleRelationships();
  if (SUCCEEDED(hr)) hr = ConnectMeetingEnds();
  Clear();
  return hr;
}
