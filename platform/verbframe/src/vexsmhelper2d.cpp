/*
 * Snaps an input point to nearby geometry and keeps the temporary constraints and glyphs that go
 * with it. Evaluate, EvaluatePoint and its element and key-point variants go through Sense, which
 * gathers candidates, asks a VexSensor for relationships in order of preference, snaps the point,
 * then moves the target's key point and recomputes. The sensed list feeds the holder, the glyphs
 * that SetupFeedBack prepares and the recent key points used for alignment. Temporary constraints
 * live in a set made on first use. Elements in the sensed, recent and considered lists are
 * reference-counted by hand.
 */
#include "verbframe/vexsmhelper2d.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "basekit/errors.h"
#include "com/ref.h"
#include "drawcore/app_interfaces.h"
#include "drawcore/document.h"
#include "verbframe/draftingmachine.h"
#include "drawcore/eng.h"
#include "drawcore/geometry_interfaces.h"
#include "drawcore/views/locateindex.h"
#include "prefkeeper/prefstessel.h"
#include "vexglyphs.h"
#include "vexidentity.h"
#include "vexsensingclassservice.h"
#include "vexsensor.h"
#include "vexviewmetrics.h"
#include "win/api.h"

namespace {

// How many key points met lately alignment lines points up with.
constexpr size_t kRecentKeyPoints = 8;

// Copying a relationship copies its element pointers but takes no reference, so a list that
// outlives the call needs one Hold, matched later by one Drop.
void Hold(std::vector<VexSensedRelationship>& list) {
  for (auto& r : list)
    for (IUnknown* element : r.elements)
      if (element) element->AddRef();
}

// The list is emptied along with the release, so dropping it again does nothing.
void Drop(std::vector<VexSensedRelationship>& list) {
  for (auto& r : list)
    for (IUnknown* element : r.elements)
      if (element) element->Release();
  list.clear();
}


// These types go with the AddTempConstraint overload that takes one element and a number; that
// overload refuses the others.
bool IsValueType(solvekit::TempConstraintType type) {
  switch (type) {
    case solvekit::kTempRadius: case solvekit::kTempLength: case solvekit::kTempAngle: case solvekit::kTempSweep:
    case solvekit::kTempEllipseAngle: case solvekit::kTempMajorAxis: case solvekit::kTempMinorAxis:
      return true;
    default:
      return false;
  }
}

// AddConstraintClass accepts these classes and no others, and each has its own test in Sense. A
// class added here without one there would be accepted but never sensed.
const GUID* const kSensedClasses[] = {&solvekit::CLSID_ConnectRelation, &solvekit::CLSID_SensedRelation0,
                                       &solvekit::CLSID_SensedRelation4, &solvekit::CLSID_TangentRelation,
                                       &solvekit::CLSID_AlignRelation6,  &solvekit::CLSID_AlignRelation7,
                                       &solvekit::CLSID_SensedRelation21};

// The preference kind that shows tangency.
constexpr int kTangencyKind = 18;

// A preference that cannot be read counts as not shown.
bool Shown(int kind) {
  int show = 0;
  return SUCCEEDED(KalPrefsTessel().GetShowRelationship(kind, &show)) && show;
}

}  // namespace

VexSMHelper2d::VexSMHelper2d()
    : m_pClassService(com::Ref<VexSensingClassService>::Adopt(VexSensingClassService::Create(this))) {
  DefaultConstraintClasses();
}

VexSMHelper2d::~VexSMHelper2d() {
  while (m_nHideKeyspots > 0) DecrementHideKeyspotCount();  // the engine-wide count gets back what this raised
  // Detach comes before the reference is given up: a client may still hold the service, whose
  // plain pointer to this helper would otherwise dangle.
  m_pClassService->Detach();
  m_pClassService.reset();
  ForgetConsidered();
  Restore();
  m_pTemps.reset();
  Drop(m_sensed);
  Drop(m_recent);
  m_pTarget.reset();
  m_pUnknowns.reset();
  m_pOnly.reset();
  m_pDocument.reset();
}

// ---- Set-up -------------------------------------------------------------------------------------

HRESULT VexSMHelper2d::Initialize() {
  // Goes back to an empty start with the default classes. The sensing zone, grid, placement mode,
  // hide count, the only-element filter and the element from SetLocateUnknowns are not reset.
  Clear();
  ClearBitmap();
  Drop(m_sensed);
  Drop(m_recent);
  m_keyspots.clear();
  ForgetConsidered();
  return DefaultConstraintClasses();
}

HRESULT VexSMHelper2d::AddKeyspot(const tagGPosition2d& spot) {
  m_keyspots.push_back(spot);
  return S_OK;
}

// Mode 1 lets Remember collect sensed key points for alignment. Going back to 0 stops the
// collecting, but key points already held still serve as alignment spots.
HRESULT VexSMHelper2d::SetPlacementMode(LONG mode) {
  if (mode != 0 && mode != 1) return E_INVALIDARG;
  m_nPlacementMode = mode;
  return S_OK;
}

HRESULT VexSMHelper2d::Clear() {
  // The set is emptied but not destroyed; Temps uses it again, or replaces it when the document
  // has changed.
  if (m_pTemps) m_pTemps->Clear();
  m_pTarget.reset();
  return S_OK;
}

HRESULT VexSMHelper2d::SetTarget(IUnknown* element) {
  // The identity is stored instead of the pointer passed in, because Ignored compares elements by
  // address.
  m_pTarget = com::Ref<IUnknown>(VexIdentity(element));
  return S_OK;
}

HRESULT VexSMHelper2d::SetLocateUnknowns(IUnknown* element) {
  m_pUnknowns = com::Ref<IUnknown>(VexIdentity(element));
  return S_OK;
}

HRESULT VexSMHelper2d::SenseOnlyElement(IUnknown* element) {
  m_pOnly = com::Ref<IUnknown>(VexIdentity(element));
  // The filter has a flag of its own, so a null m_pOnly with the flag set lets no element through,
  // while a cleared flag lets through all that are not ignored.
  m_bOnly = true;
  return S_OK;
}

HRESULT VexSMHelper2d::SenseAnyElement() {
  m_pOnly.reset();
  m_bOnly = false;
  return S_OK;
}

HRESULT VexSMHelper2d::SetSensingZone(int pixels) {
  // Zero stands for no zone of its own, and GetLocateTolerance then asks the view metrics for the
  // tolerance. Other values must lie from 3 to 12 pixels: 2 or 13 is refused and the earlier zone
  // stays.
  if (pixels != 0 && (pixels < 3 || pixels > 12)) return E_INVALIDARG;
  m_nZonePixels = pixels;
  return S_OK;
}

HRESULT VexSMHelper2d::GetLocateTolerance(IUnknown* view, double* tolerance) const {
  if (!m_nZonePixels) return VexViewMetrics::LocateTolerance(view, tolerance);
  return VexViewMetrics::PixelsToModel(view, m_nZonePixels, tolerance);
}

// Keeps the target and the element from SetLocateUnknowns out of sensing; an element being moved
// would otherwise snap to its own geometry.
bool VexSMHelper2d::Ignored(IUnknown* element) const {
  IUnknown* identity = VexIdentity(element);
  return identity == m_pTarget.get() || identity == m_pUnknowns.get();
}

// ---- Relationship classes ---------------------------------------------------------------------

HRESULT VexSMHelper2d::ClearConstraintClasses() {
  m_classes.clear();
  return S_OK;
}

HRESULT VexSMHelper2d::DefaultConstraintClasses() {
  // Rebuilds the list from the preferences, so classes added by a command are lost. Either
  // preference 1 or 2 is enough for the connect class. SensedRelation21 is not among the defaults,
  // so middles are sensed only after AddConstraintClass.
  m_classes.clear();
  if (Shown(1) || Shown(2)) m_classes.push_back(solvekit::CLSID_ConnectRelation);
  if (Shown(0)) m_classes.push_back(solvekit::CLSID_SensedRelation0);
  if (Shown(4)) m_classes.push_back(solvekit::CLSID_SensedRelation4);
  if (Shown(kTangencyKind)) m_classes.push_back(solvekit::CLSID_TangentRelation);
  if (Shown(6)) m_classes.push_back(solvekit::CLSID_AlignRelation6);
  if (Shown(7)) m_classes.push_back(solvekit::CLSID_AlignRelation7);
  return S_OK;
}

HRESULT VexSMHelper2d::AddConstraintClass(REFCLSID relationClass) {
  if (std::none_of(std::begin(kSensedClasses), std::end(kSensedClasses),
                   [&](const GUID* known) { return *known == relationClass; }))
    return E_INVALIDARG;
  // A class already in the list is accepted again with S_OK but gets no second entry.
  if (!Senses(relationClass)) m_classes.push_back(relationClass);
  return S_OK;
}

IVexSensingClasses* VexSMHelper2d::SensingClasses() const { return m_pClassService.get(); }

HRESULT VexSMHelper2d::ConsiderElement(IUnknown* element) {
  IUnknown* identity = VexIdentity(element);
  if (!identity) return E_POINTER;
  // A repeat answers S_FALSE and takes no further reference, so the single Release per entry in
  // ForgetConsidered stays balanced.
  if (std::find(m_considered.begin(), m_considered.end(), identity) != m_considered.end()) return S_FALSE;
  identity->AddRef();
  m_considered.push_back(identity);
  return S_OK;
}

HRESULT VexSMHelper2d::ForgetConsidered() {
  for (IUnknown* element : m_considered) element->Release();
  m_considered.clear();
  return S_OK;
}

HRESULT VexSMHelper2d::SetClassMode(LONG mode) {
  m_nClassMode = mode;
  return S_OK;
}

bool VexSMHelper2d::Senses(REFCLSID relationClass) const {
  return std::find(m_classes.begin(), m_classes.end(), relationClass) != m_classes.end();
}

// ---- Evaluation -------------------------------------------------------------------------------

HRESULT VexSMHelper2d::Evaluate(IUnknown* view, IUnknown* document, tagGPosition2d* point,
                                VexConstraintHelper2d* holder, LONG keyPoint) {
  // The drafting machine gets the point first, so sensing starts from whatever it leaves there.
  // The result is kept for any success, S_FALSE included; success also means the point is not
  // null, which the dereference relies on.
  verbframe::EvaluateThroughDraftingMachine(point);
  HRESULT hr = Sense(view, document, point, holder, keyPoint, kSenseAll);
  if (SUCCEEDED(hr)) verbframe::KeepEvaluatedPoint(*point);
  return hr;
}

HRESULT VexSMHelper2d::EvaluatePoint(IUnknown* view, IUnknown* document, tagGPosition2d* point,
                                     VexConstraintHelper2d* holder, LONG keyPoint) {
  // With an empty mask nothing is sensed and neither elements nor the grid move the point. The old
  // sensed list is still replaced by an empty one, and the target is still solved at the point.
  HRESULT hr = Sense(view, document, point, holder, keyPoint, 0);
  return FAILED(hr) ? hr : S_OK;
}

HRESULT VexSMHelper2d::EvaluatePointOnElement(IUnknown* view, IUnknown* document, tagGPosition2d* point,
                                              VexConstraintHelper2d* holder, int* handled) {
  if (!handled) return E_POINTER;
  // Sense tells a hit (S_OK) from none (S_FALSE). That difference goes to `handled`, and the
  // caller sees S_OK for both.
  HRESULT hr = Sense(view, document, point, holder, -1, kSenseKeyPoints | kSenseElements);
  *handled = hr == S_OK;
  return FAILED(hr) ? hr : S_OK;
}

HRESULT VexSMHelper2d::EvaluatePointOnKeyPoint(IUnknown* view, IUnknown* document, tagGPosition2d* point,
                                               VexConstraintHelper2d* holder, LONG keyPoint, int* handled) {
  if (!handled) return E_POINTER;
  // The key-point bit also covers middles of lines and arcs once SensedRelation21 has been added.
  HRESULT hr = Sense(view, document, point, holder, keyPoint, kSenseKeyPoints);
  *handled = hr == S_OK;
  return FAILED(hr) ? hr : S_OK;
}

// Tries key point, middle, intersection, tangency, point on an element and alignment in that
// order, each only while nothing has been found. The outcome is one relationship, or a horizontal
// and a vertical alignment together, or none. Without a relationship the answer is S_FALSE, even
// when the grid moved the point.
HRESULT VexSMHelper2d::Sense(IUnknown* view, IUnknown* document, tagGPosition2d* point,
                             VexConstraintHelper2d* holder, LONG keyPoint, unsigned mask) {
  if (!point) return E_POINTER;
  drawcore::View* shown = VexViewMetrics::ViewOf(view);
  if (!shown) return E_POINTER;
  // The document is remembered for Temps and EvaluateSystem; a null argument leaves the earlier
  // one in place.
  if (document) m_pDocument = com::Ref<IUnknown>(VexIdentity(document));
  double tolerance = 0.0;
  HRESULT hr = GetLocateTolerance(view, &tolerance);
  if (FAILED(hr)) return hr;

  std::vector<IUnknown*> candidates;
  if (mask) {
    for (drawcore::Element* element : shown->Locator().AtPoint(point->x, point->y, tolerance))
      if (!Ignored(element->Identity()) && (!m_bOnly || element->Identity() == m_pOnly.get()))
        candidates.push_back(element->Identity());
    // Considered elements join whether or not the locator reported them, and the finders still
    // test their distance. Those already present are skipped, as a doubled element would be
    // intersected with itself.
    for (IUnknown* element : m_considered)
      if (!Ignored(element) && (!m_bOnly || element == m_pOnly.get()) &&
          std::find(candidates.begin(), candidates.end(), element) == candidates.end() && EngIsInDocument(element))
        candidates.push_back(element);
  }
  // The sensor keeps the point as it came in, so every finder measures from there and not from a
  // snapped position.
  const VexSensor sensor(candidates, *point, tolerance);
  std::vector<VexSensedRelationship> found;
  VexSensedRelationship r;
  if ((mask & kSenseKeyPoints) && Senses(solvekit::CLSID_ConnectRelation) && sensor.KeyPoint(&r)) found.push_back(r);
  // The middle of a line or an arc, for commands that ask for it (no preference shows it).
  if (found.empty() && (mask & kSenseKeyPoints) && Senses(solvekit::CLSID_SensedRelation21) && sensor.Midpoint(&r))
    found.push_back(r);
  const bool onElements = mask & kSenseElements;
  if (found.empty() && onElements && Senses(solvekit::CLSID_SensedRelation0) && sensor.Intersection(&r))
    found.push_back(r);
  // A tangency is a point on an element too, and the more telling one.
  tagGPosition2d from{};
  if (found.empty() && (mask & kSenseTangents) && Senses(solvekit::CLSID_TangentRelation) &&
      TangentBase(keyPoint, &from) && sensor.Tangent(from, &r))
    found.push_back(r);
  if (found.empty() && onElements && Senses(solvekit::CLSID_SensedRelation4) && sensor.OnElement(&r))
    found.push_back(r);
  if (found.empty() && (mask & kSenseAlignment)) {
    // Spots are collected only once all other finders have come up empty, since this queries the
    // key points of every recent and considered element.
    const std::vector<VexAlignmentSpot> spots = AlignmentSpots();
    if (Senses(solvekit::CLSID_AlignRelation6) && sensor.Aligned(spots, true, &r)) found.push_back(r);
    if (Senses(solvekit::CLSID_AlignRelation7) && sensor.Aligned(spots, false, &r)) found.push_back(r);
  }

  tagGPosition2d snapped = *point;
  // A horizontal alignment sets only y and a vertical one only x, so the two combine. With
  // tolerance 2, point (9, 21) and spots (50, 20) and (10, 80), the first gives y = 20, the second
  // x = 10, and the point snaps to (10, 20).
  for (const auto& relationship : found) {
    if (relationship.type == kVexSensedHorizontal) snapped.y = relationship.position.y;
    else if (relationship.type == kVexSensedVertical) snapped.x = relationship.position.x;
    else snapped = relationship.position;
  }
  // Both alignments get the combined point, so the holder and the glyphs refer to the same place.
  for (auto& relationship : found) relationship.position = snapped;
  // The grid is the last resort; rounding after a hit would pull the point off the geometry it
  // snapped to.
  if (found.empty() && (mask & kSenseGrid)) EvaluatePointOnGrid(&snapped, 0, view);
  if (!found.empty() && found.front().type == kVexSensedKeyPoint) Remember(found.front());

  Drop(m_sensed);
  m_sensed = found;
  Hold(m_sensed);
  if (holder) {
    holder->SetSensed(found);
    // What is sensed for a key point of the target applies to that key point.
    if (TargetHasKeyPoint(keyPoint)) holder->ReplaceTarget(m_pTarget.get(), keyPoint);
  }
  *point = snapped;
  // The target is solved last, after the holder has its relationships. This may change the point
  // once more, as the key point is read back after the recompute.
  hr = SolveTarget(point, keyPoint);
  if (FAILED(hr)) return hr;
  return found.empty() ? S_FALSE : S_OK;
}

bool VexSMHelper2d::TargetHasKeyPoint(LONG keyPoint) const {
  // A negative index means no key point and is turned away before the query, so the -1 from
  // EvaluatePointOnElement never replaces the holder's target. Valid indexes run from 0 to count -
  // 1.
  com::Ref<IVexKeypoints> keyPoints = keyPoint < 0 ? nullptr : COM_QUERY_AS(IVexKeypoints, m_pTarget.get());
  if (!keyPoints) return false;
  LONG count = 0;
  keyPoints->GetKeyPointCount(&count);
  return keyPoint < count;
}

bool VexSMHelper2d::TangentBase(LONG keyPoint, tagGPosition2d* from) const {
  // A line touches a circle with the end being input; the other end is where it comes from.
  if (!m_pTarget || (keyPoint != 0 && keyPoint != 1)) return false;
  com::Ref<IVexKeypoints> keyPoints = COM_QUERY_AS(IVexKeypoints, m_pTarget.get());
  if (!keyPoints) return false;
  LONG count = 0;
  keyPoints->GetKeyPointCount(&count);
  double x = 0, y = 0, z = 0;
  LONG type = 0;
  const bool line = static_cast<bool>(COM_QUERY_AS(IVexLineGeometry, m_pTarget.get()));
  // 1 - keyPoint is the other end: input at end 1 reads key point 0, and the reverse. The && order
  // means the key point is read only for a line that has at least two.
  const bool fromLine = line && count >= 2 &&
              SUCCEEDED(keyPoints->GetKeyPoint(1 - keyPoint, &x, &y, &z, &type, nullptr));
  if (fromLine) *from = {x, y};
  return fromLine;
}

// Collects recent key points first, the latest leading, then all key points of the considered
// elements, then the plain keyspots. Aligned replaces a spot only by a strictly nearer one, so on
// a tie the earlier source wins.
std::vector<VexAlignmentSpot> VexSMHelper2d::AlignmentSpots() const {
  std::vector<VexAlignmentSpot> spots;
  // Where a key point is now: its element may have moved, or left the drawing.
  auto addKeyPoints = [&](IUnknown* element, LONG only) {
    if (Ignored(element) || !EngIsInDocument(element)) return;
    com::Ref<IVexKeypoints> keyPoints = COM_QUERY_AS(IVexKeypoints, element);
    if (!keyPoints) return;
    LONG count = 0;
    keyPoints->GetKeyPointCount(&count);
    // A negative `only` walks all key points; otherwise the loop runs once, so `only` = 3 visits
    // index 3 and stops at 4. A key point that GetKeyPoint refuses adds no spot.
    for (LONG k = only < 0 ? 0 : only; k < (only < 0 ? count : only + 1); ++k) {
      double x = 0, y = 0, z = 0;
      LONG type = 0;
      if (SUCCEEDED(keyPoints->GetKeyPoint(k, &x, &y, &z, &type, nullptr))) spots.push_back({element, k, {x, y}});
    }
  };
  for (const auto& r : m_recent) addKeyPoints(r.elements[0], r.keyPoints[0]);
  for (IUnknown* element : m_considered) addKeyPoints(element, -1);
  // Any hide count above zero takes out all plain keyspots. These belong to no element, so a
  // relationship made from one has a null first element and key point -1.
  if (m_nHideKeyspots == 0)
    for (const auto& spot : m_keyspots) spots.push_back({nullptr, -1, spot});
  return spots;
}

// Keeps up to kRecentKeyPoints entries, told apart by element and key point index. One that is
// already known gets its new position and moves to the front without another reference.
void VexSMHelper2d::Remember(const VexSensedRelationship& keyPoint) {
  if (m_nPlacementMode != 1) return;
  auto same = [&](const VexSensedRelationship& r) {
    return r.elements[0] == keyPoint.elements[0] && r.keyPoints[0] == keyPoint.keyPoints[0];
  };
  auto known = std::find_if(m_recent.begin(), m_recent.end(), same);
  if (known != m_recent.end()) {
    known->position = keyPoint.position;
    // Rotating shifts only the entries before the known one: A, B, C with C known becomes C, A, B.
    // Entries trade places and the list still owns the same references.
    std::rotate(m_recent.begin(), known, known + 1);  // the latest first
    return;
  }
  // Hold works on lists, hence the list of one. The reference it takes passes to the copy in
  // m_recent, so `added` must not be dropped.
  std::vector<VexSensedRelationship> added{keyPoint};
  Hold(added);
  m_recent.insert(m_recent.begin(), added.front());
  // The ninth entry pushes out the oldest. It is copied before pop_back so that Drop can still
  // release its element.
  if (m_recent.size() > kRecentKeyPoints) {
    std::vector<VexSensedRelationship> oldest{m_recent.back()};
    m_recent.pop_back();
    Drop(oldest);
  }
}

HRESULT VexSMHelper2d::SolveTarget(tagGPosition2d* point, LONG keyPoint) {
  if (!m_pTarget) return S_OK;
  com::Ref<IVexKeypoints> keyPoints = COM_QUERY_AS(IVexKeypoints, m_pTarget.get());
  if (!keyPoints) return S_OK;
  LONG count = 0;
  keyPoints->GetKeyPointCount(&count);
  // An index out of range moves nothing, but the recompute below still runs. Without a target, or
  // with one that has no key points interface, there is no recompute at all.
  const bool moves = keyPoint >= 0 && keyPoint < count;
  HRESULT hr = moves ? keyPoints->SetKeyPoint(keyPoint, point->x, point->y, 0.0) : S_OK;
  if (SUCCEEDED(hr)) hr = EngRecompute();
  double x = 0, y = 0, z = 0;
  LONG type = 0;
  // The recompute may leave the key point somewhere other than asked, so the caller gets its
  // actual place. If reading fails, the point stays as it was snapped.
  if (SUCCEEDED(hr) && moves && SUCCEEDED(keyPoints->GetKeyPoint(keyPoint, &x, &y, &z, &type, nullptr)))
    *point = {x, y};
  return hr;
}

HRESULT VexSMHelper2d::EvaluateSystem(IUnknown* document, VexConstraintHelper2d* holder, LONG* solved) {
  if (!solved) return E_POINTER;
  if (document) m_pDocument = com::Ref<IUnknown>(VexIdentity(document));
  // Stays 0 when there is no holder, when temporary constraints are off or when the holder has no
  // specs; nothing is deleted at the end then.
  ULONG held = 0;
  if (holder && m_bTempsEnabled) AddTempConstraint(solvekit::kTempHolder, holder, &held);
  HRESULT hr = EngRecompute();
  // Solved takes three things: the recompute succeeds, no temporary entry is marked failed, and
  // the last solve of the document, if one is known, ended as Solved. The entries are looked at
  // before the holder's own are deleted, so a conflict they cause still shows.
  const bool temporaryFailed =
      m_pTemps && std::any_of(m_pTemps->Entries().begin(), m_pTemps->Entries().end(),
                              [](const auto& entry) { return entry.failed; });
  *solved = SUCCEEDED(hr) && !temporaryFailed &&
            (!m_pDocument || solvekit::LastSolve(m_pDocument.get()).status == solvekit::SolveStatus::Solved);
  if (held) DeleteTempConstraint(&held);
  return FAILED(hr) ? hr : S_OK;
}

HRESULT VexSMHelper2d::EvaluatePointOnGrid(tagGPosition2d* point, LONG flags, IUnknown* view) {
  if (!point) return E_POINTER;
  if (!m_bGridOn) return S_FALSE;
  // Rounds to the nearest multiple of the spacing, halves away from zero: with spacing 5, 12.4
  // becomes 10, 12.5 becomes 15 and -12.5 becomes -15.
  point->x = std::round(point->x / m_dGridSpacing) * m_dGridSpacing;
  point->y = std::round(point->y / m_dGridSpacing) * m_dGridSpacing;
  return S_OK;
}

HRESULT VexSMHelper2d::SetGrid(BOOL on, double spacing) {
  // The comparison is negated so that NaN is refused as well; infinity would pass it and needs its
  // own test. A refused spacing leaves the grid as it was, which keeps the division in
  // EvaluatePointOnGrid away from zero.
  if (!(spacing > NumDistanceTolerance()) || !std::isfinite(spacing)) return E_INVALIDARG;
  m_bGridOn = on;
  m_dGridSpacing = spacing;
  return S_OK;
}

// ---- Temporary relationships ------------------------------------------------------------------

solvekit::TempRelationshipSet& VexSMHelper2d::Temps() {
  // A set made before the document was known is made again for it while it is empty.
  const bool stale = m_pTemps && m_pTemps->Count() == 0 && m_pDocument &&
                     drawcore::Document::From(m_pTemps->Document()) != drawcore::Document::From(m_pDocument.get());
  // Only an empty set is swapped for one on the current document; a set with entries stays, so ids
  // already handed out keep their entries.
  if (!m_pTemps || stale) {
    m_pTemps = std::make_unique<solvekit::TempRelationshipSet>(m_pDocument.get());
    // The switch may have been set before there was a set to receive it, so a new set has to be
    // given the current state.
    m_pTemps->Enable(m_bTempsEnabled);
  }
  return *m_pTemps;
}

HRESULT VexSMHelper2d::AddTempConstraint(solvekit::TempConstraintType type, IUnknown* element, LONG keyPoint,
                                         double value, ULONG* id) {
  // `local` takes the id when the caller does not want it, here and in the overloads below.
  ULONG local = 0;
  if (!IsValueType(type)) return E_INVALIDARG;
  return Temps().AddValue(type, element, keyPoint, value, id ? id : &local);
}

HRESULT VexSMHelper2d::AddTempConstraint(solvekit::TempConstraintType type, IUnknown* element, LONG keyPoint,
                                         ULONG* id) {
  ULONG local = 0;
  if (type != solvekit::kTempFixed) return E_INVALIDARG;
  return Temps().AddFixed(element, keyPoint, nullptr, id ? id : &local);
}

HRESULT VexSMHelper2d::AddTempConstraint(solvekit::TempConstraintType type, IUnknown* element, LONG keyPoint,
                                         const tagGPosition2d& position, ULONG* id) {
  ULONG local = 0;
  if (type == solvekit::kTempFixed) return Temps().AddFixed(element, keyPoint, &position, id ? id : &local);
  // Only the element and the position matter for this type; keyPoint is ignored.
  if (type == solvekit::kTempThrough) return Temps().AddThrough(element, position, id ? id : &local);
  return E_INVALIDARG;
}

HRESULT VexSMHelper2d::AddTempConstraint(solvekit::TempConstraintType type, VexConstraintHelper2d* holder, ULONG* id) {
  ULONG local = 0;
  // The id is set to 0 before the checks, so a null holder, a wrong type or a holder without specs
  // (S_FALSE) leaves 0, which DeleteTempConstraint takes as nothing to delete.
  if (!id) id = &local;
  *id = 0;
  if (!holder) return E_POINTER;
  if (type != solvekit::kTempHolder && type != solvekit::kTempHolderTangent) return E_INVALIDARG;
  std::vector<solvekit::RelationshipSpec> specs = holder->Specs();
  if (specs.empty()) return S_FALSE;
  return Temps().AddSpecs(type, specs, id);
}

HRESULT VexSMHelper2d::AddTempConstraint(solvekit::TempConstraintType type, IUnknown* a, LONG keyPointA, IUnknown* b,
                                         LONG keyPointB, ULONG* id) {
  ULONG local = 0;
  if (type != solvekit::kTempPointOn && type != solvekit::kTempSameCarrier) return E_INVALIDARG;
  // These two types carry no value of their own, so 0.0 is passed; a direction goes through the
  // overload with a value.
  return Temps().AddBetween(type, a, keyPointA, b, keyPointB, 0.0, id ? id : &local);
}

HRESULT VexSMHelper2d::AddTempConstraint(solvekit::TempConstraintType type, IUnknown* a, LONG keyPointA, IUnknown* b,
                                         LONG keyPointB, double value, ULONG* id) {
  ULONG local = 0;
  if (type != solvekit::kTempDirection) return E_INVALIDARG;
  return Temps().AddBetween(type, a, keyPointA, b, keyPointB, value, id ? id : &local);
}

HRESULT VexSMHelper2d::AddTempRelationship(const solvekit::RelationshipSpec& spec, ULONG* id) {
  ULONG local = 0;
  return Temps().AddSpecs(solvekit::kTempHolder, {spec}, id ? id : &local);
}

HRESULT VexSMHelper2d::SetTempConstraintValues(ULONG id, double value) {
  // Without a set no id can belong to an entry, so the call is refused and no set is made for it.
  return m_pTemps ? m_pTemps->SetValue(id, value) : E_INVALIDARG;
}

HRESULT VexSMHelper2d::DeleteTempConstraint(ULONG* id) {
  if (!id) return E_POINTER;
  // A zero id or a missing set gives S_FALSE. The caller's id is zeroed whatever the outcome, so
  // the same variable cannot delete twice.
  HRESULT hr = m_pTemps && *id ? m_pTemps->Delete(*id) : S_FALSE;
  *id = 0;
  return hr;
}

HRESULT VexSMHelper2d::DeleteFailedTempConstraints(LONG* status) {
  if (!status) return E_POINTER;
  if (!m_pTemps) {
    *status = solvekit::kFailedNone;
    return S_OK;
  }
  return m_pTemps->DeleteFailed(status);
}

// Each pass deletes the failed constraints and, only if some were deleted, solves again, as that
// solve may bring new failures. It ends at another status, at an error or after `passes` rounds.
// With `passes` at 0 it does nothing and reports kFailedNone with S_OK. The status is written on
// errors too.
HRESULT VexSMHelper2d::ResolveFailedTempConstraints(int passes, HINSTANCE resources, UINT messageId,
                                                    const std::function<HRESULT()>& solveAgain, LONG* status) {
  LONG last = solvekit::kFailedNone;
  HRESULT hr = S_OK;
  for (int pass = 0; pass < passes; ++pass) {
    if (FAILED(hr = DeleteFailedTempConstraints(&last))) break;
    // Only the first pass can show the message, and the next check then ends the loop because the
    // status is not kFailedDeleted.
    if (pass == 0 && last == solvekit::kFailedReport) TellSolveFailed(resources, messageId);
    if (last != solvekit::kFailedDeleted) break;
    if (solveAgain && FAILED(hr = solveAgain())) break;
  }
  if (status) *status = last;
  return hr;
}

void VexSMHelper2d::TellSolveFailed(HINSTANCE resources, UINT messageId) {
  wchar_t text[1024] = L"";
  // A text that cannot be loaded does not hold back the message box, and neither does a missing
  // application name.
  if (!LoadString(resources, messageId, text, 1024)) HRerr(E_FAIL, nullptr, __FILE__, __LINE__);
  wchar_t caption[260] = L"";
  com::Ref<IVexApplicationService> application;
  if (SUCCEEDED(EngGetApplication(IID_IVexApplicationService, application.put_void())))
    application->GetApplicationName(caption, 260);
  win::MessageBoxWithId(nullptr, messageId, text, caption, MB_TASKMODAL | MB_ICONINFORMATION);
}

HRESULT VexSMHelper2d::EnableTempConstraints(BOOL enable) {
  // The setting is stored even while there is no set, for Temps to apply later.
  m_bTempsEnabled = enable;
  if (m_pTemps) m_pTemps->Enable(enable != FALSE);
  return S_OK;
}

HRESULT VexSMHelper2d::GetTempConstraintFlags(ULONG id, LONG* flags) const {
  return m_pTemps ? m_pTemps->GetFlags(id, flags) : E_INVALIDARG;
}

HRESULT VexSMHelper2d::SetTempConstraintFlags(ULONG id, LONG flags) {
  return m_pTemps ? m_pTemps->SetFlags(id, flags) : E_INVALIDARG;
}

size_t VexSMHelper2d::TempConstraintCount() const { return m_pTemps ? m_pTemps->Count() : 0; }

// ---- Feedback ---------------------------------------------------------------------------------

HRESULT VexSMHelper2d::SetupFeedBack(IUnknown* view) {
  if (!view) return E_POINTER;
  // Copies what the glyphs need out of the sensed list, so they stay as they are when Sense
  // replaces that list, until this is called again.
  m_glyphs.clear();
  for (const auto& r : m_sensed) m_glyphs.push_back({r.type, r.position, r.source});
  return S_OK;
}

HRESULT VexSMHelper2d::ShowConstraintBitmaps(IUnknown* view, const RECT* area) {
  if (!view) return E_POINTER;
  double pixel = 0.0;
  HRESULT hr = VexViewMetrics::PixelsToModel(view, 1.0, &pixel);
  if (FAILED(hr)) return hr;
  // Glyphs in another view have to go first: once m_pGlyphView names the new view, Restore can no
  // longer reach the old one.
  if (m_pGlyphView && m_pGlyphView != view) Restore();
  VexGlyphs curves(pixel);
  for (const auto& glyph : m_glyphs) curves.Add(glyph);
  // With nothing to draw, what was shown in this view before is cleared.
  hr = curves.Count() ? curves.Show(m_glyphDisplay, view) : m_glyphDisplay.ClearElements(view, 1);
  m_pGlyphView = curves.Count() ? view : nullptr;
  m_bGlyphsShown = curves.Count() > 0;
  return hr;
}

// The block brings its size in and takes its new position out, in client coordinates of the view's
// window. A null block only shows the glyphs.
HRESULT VexSMHelper2d::ShowConstraintBitmaps(IUnknown* view, RECT* block) {
  HRESULT hr = ShowConstraintBitmaps(view, static_cast<const RECT*>(nullptr));
  if (FAILED(hr) || !block) return hr;
  drawcore::View* shown = VexViewMetrics::ViewOf(view);
  POINT pointer{};
  RECT client{};
  if (!shown || !GetCursorPos(&pointer) || !ScreenToClient(shown->Window(), &pointer) ||
      !GetClientRect(shown->Window(), &client))
    return E_FAIL;
  const LONG width = block->right - block->left, height = block->bottom - block->top;
  const LONG zone = m_nZonePixels > 0 ? m_nZonePixels : VexViewMetrics::ToleranceZonePixels();
  // Places the block beside the pointer by the zone width but inside the client area. Pointer x
  // 790, zone 10, width 40 and right edge 800 give min(800, 760) = 760.
  LONG left = std::min(pointer.x + zone, client.right - width);
  LONG top = std::min(pointer.y + zone, client.bottom - height);
  // Applied after the right and bottom limits, so a block larger than the window starts at its
  // left or top edge.
  left = std::max(left, client.left);
  top = std::max(top, client.top);
  *block = RECT{left, top, left + width, top + height};
  return hr;
}

HRESULT VexSMHelper2d::Restore() {
  // Takes the glyphs off the view but keeps m_glyphs, so they can be shown again; ClearBitmap
  // forgets them as well.
  HRESULT hr = m_pGlyphView ? m_glyphDisplay.ClearElements(m_pGlyphView, 1) : S_OK;
  m_pGlyphView = nullptr;
  m_bGlyphsShown = false;
  return hr;
}

HRESULT VexSMHelper2d::ClearBitmap() {
  m_glyphs.clear();
  return Restore();
}

void VexSMHelper2d::IncrementHideKeyspotCount() {
  ++m_nHideKeyspots;
  drawcore::RaiseDraftingMachineHideCount();
}

void VexSMHelper2d::DecrementHideKeyspotCount() {
  // This helper lowers the shared count only as often as it raised it, so a surplus call cannot
  // undo what another helper has hidden.
  if (m_nHideKeyspots == 0) return;
  --m_nHideKeyspots;
  drawcore::LowerDraftingMachineHideCount();
}
