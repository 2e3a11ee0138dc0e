/*
 * Decides whether a new element leaves an existing curve along its tangent or square to it, and
 * turns that choice into relationships. CheckButtonUp takes the curve and start point from what
 * was sensed at the click, and CheckMouseMove settles the direction when the pointer leaves the
 * zone around that point. PlaceConstraints then adds temporary relationships for the element being
 * drawn and remembers it, and Commit creates the lasting ones from the same choice.
 */
#include "verbframe/kaltanprepzone.h"

#include <cmath>
#include <numbers>
#include <utility>

#include "basekit/errors.h"
#include "com/ref.h"
#include "drawcore/geometry_interfaces.h"
#include "verbframe/vexconstrainthelper2d.h"
#include "verbframe/vexsmhelper2d.h"
#include "vexelementcurve.h"

namespace {

// Within this angle of the tangent the way out counts as tangent.
const double kTangentSector = std::sin(std::numbers::pi / 4);

bool IsLine(IUnknown* element) { return static_cast<bool>(COM_QUERY_AS(IVexLineGeometry, element)); }

// A circle or a circular arc.
bool IsBsplineCurve(IUnknown* element) { return static_cast<bool>(COM_QUERY_AS(IVexBsplineCurveGeometry, element)); }

// Equal axis lengths within the distance tolerance make an ellipse or arc round; a truly
// elliptical one is refused, because Choice uses its centre and tangent as those of a circle.
bool IsRound(IUnknown* element) {
  VexElementCurve curve(element);
  if (curve.Kind() != G2D_KIND_ELLIPSE && curve.Kind() != G2D_KIND_ARC) return false;
  const G2dEllipse& e = curve.Record().ellipse;
  return std::abs(NumVector2dLength(e.major) - NumVector2dLength(e.minor)) <= NumDistanceTolerance();
}

// A B-spline curve placed from the zone keeps leaving it from its first pole: along the zone's
// line, circle or arc (tangent), or square to its line (normal).
std::vector<solvekit::RelationshipSpec> CurveStartSpecs(KalTanPrepZone::State state, IUnknown* zone,
                                                        IUnknown* curve) {
  using solvekit::RelKind;
  if (!IsBsplineCurve(curve)) return {};
  // IsRound is asked only when the zone is no line, which spares building a curve for it.
  const bool zoneLine = IsLine(zone), zoneRound = !zoneLine && IsRound(zone);
  RelKind kind = RelKind::Tangent;
  // Square to a circle or arc gives no relationship here: that case reaches the branch below and
  // returns an empty list.
  if (state == KalTanPrepZone::kNormal && zoneLine) kind = RelKind::Perpendicular;
  else if (state != KalTanPrepZone::kTangent || (!zoneLine && !zoneRound)) return {};
  return {{kind, {{zone, -1}, {curve, 0}}, 0.0, {}}};
}

double Cross(const tagGPosition2d& a, const tagGPosition2d& b) { return a.x * b.y - a.y * b.x; }

constexpr LONG kCentre = 0;  // key point 0 of circles and arcs

}  // namespace

KalTanPrepZone::~KalTanPrepZone() { Forget(); }

void KalTanPrepZone::Forget() {
  m_pElement.reset();
  m_pPlaced.reset();
}

void KalTanPrepZone::Init() {
  Forget();
  m_on = false;
  m_tangentTaken = false;
  m_state = kStop;
  m_option = 0;
  m_start = m_tangent = {};
}

HRESULT KalTanPrepZone::CheckButtonUp(VexConstraintHelper2d* holder, const tagGPosition2d& point) {
  // Starting from a clean state means a click that senses nothing usable also switches off the
  // zone of the previous click.
  Init();
  if (!holder) return E_POINTER;
  const auto& sensed = holder->Relationships();
  if (sensed.empty()) return S_FALSE;
  // Only the first sensed relationship is considered, and it must be a key point or a point on an
  // element.
  const VexSensedRelationship& first = sensed.front();
  const bool onOne = first.type == kVexSensedKeyPoint || first.type == kVexSensedOnElement;
  if (!onOne || !first.elements[0]) return S_FALSE;
  m_pElement = com::Ref<IUnknown>(first.elements[0]);
  if (!TangentAt(first.position)) {
    Init();
    return S_FALSE;
  }
  m_on = true;
  return S_OK;
}

// Start and tangent are written only once both are known, so a failed ResetPoint keeps the
// previous pair.
bool KalTanPrepZone::TangentAt(const tagGPosition2d& point) {
  VexElementCurve curve(m_pElement.get());
  tagGPosition2d nearest{}, tangent{};
  double distance = 0.0;
  // A key point off the curve (a centre) has no tangent to leave along.
  if (!curve.Nearest(point, &nearest, &distance) || distance > NumDistanceTolerance()) return false;
  if (!curve.TangentNear(point, &tangent)) return false;
  m_start = point;
  m_tangent = tangent;
  return true;
}

HRESULT KalTanPrepZone::CheckMouseMove(VexSMHelper2d* sensing, const tagGPosition2d& pointer, IUnknown* temporary,
                                       double tolerance) {
  if (!m_on) return S_FALSE;
  if (InZone(m_start, pointer, tolerance)) {
    // Coming back into the zone withdraws the decision, so the user can leave again in another
    // direction.
    m_state = kStop;
    m_tangentTaken = false;
    return S_OK;
  }
  if (m_state != kStop) return S_OK;  // decided when the pointer left
  const tagGPosition2d out = NumVector2dUnit(NumVector2dBetween(m_start, pointer));
  // The cross product of unit vectors is the sine of the angle between them. With tangent (1, 0),
  // leaving at 30 degrees gives 0.5, below about 0.707, so tangent; 60 degrees gives 0.87, so
  // normal. The absolute value treats leaving backwards along the tangent the same as forwards.
  m_state = std::abs(Cross(m_tangent, out)) <= kTangentSector ? kTangent : kNormal;
  m_tangentTaken = true;
  return S_OK;
}

// Each state other than kTangent is handled as normal, so callers must first make sure that a
// direction was decided. Pairs with no matching relationship give an empty list.
std::vector<solvekit::RelationshipSpec> KalTanPrepZone::Choice(IUnknown* element) const {
  using solvekit::RelKind;
  const bool line = IsLine(element), zoneLine = IsLine(m_pElement.get());
  const bool round = !line && IsRound(element), zoneRound = !zoneLine && IsRound(m_pElement.get());
  auto spec = [](RelKind kind, solvekit::RelationshipMember a, solvekit::RelationshipMember b) {
    return std::vector<solvekit::RelationshipSpec>{{kind, {a, b}, 0.0, {}}};
  };
  if (m_state == kTangent) {
    if (line && zoneLine) return spec(RelKind::Collinear, {m_pElement.get(), -1}, {element, -1});
    if (zoneLine && round) return spec(RelKind::Tangent, {m_pElement.get(), -1}, {element, -1});
    if ((line || round) && zoneRound) return spec(RelKind::Tangent, {element, -1}, {m_pElement.get(), -1});
    return {};
  }
  if (line && zoneLine) return spec(RelKind::Perpendicular, {m_pElement.get(), -1}, {element, -1});
  // A line meets a circle squarely when it runs through the centre, so normal is expressed as the
  // centre lying on the line. The next case is the same with the roles swapped.
  if (line && zoneRound) return spec(RelKind::PointOn, {m_pElement.get(), kCentre}, {element, -1});
  if (round && zoneLine) return spec(RelKind::PointOn, {element, kCentre}, {m_pElement.get(), -1});
  return {};
}

HRESULT KalTanPrepZone::PlaceConstraints(VexSMHelper2d* sensing, IUnknown* element) {
  if (!sensing || !element) return E_POINTER;
  if (!IsZoneActive()) return S_FALSE;
  // Remembered even when Choice has nothing for it, because Commit may still find a relationship
  // for a B-spline curve.
  m_pPlaced = com::Ref<IUnknown>(element);
  const auto specs = Choice(element);
  for (const auto& spec : specs) {
    HRESULT hr = sensing->AddTempRelationship(spec, nullptr);
    if (FAILED(hr)) return HRerr(hr, nullptr, __FILE__, __LINE__);
  }
  return specs.empty() ? S_FALSE : S_OK;
}

HRESULT KalTanPrepZone::GetTangentPoints(tagGPosition2d* a, tagGPosition2d* b) const {
  if (!a || !b) return E_POINTER;
  if (!m_on) return E_FAIL;
  *a = m_start;
  *b = NumPointPlusVector(m_start, m_tangent);
  return S_OK;
}

HRESULT KalTanPrepZone::ResetPoint(const tagGPosition2d& point) {
  if (!m_on) return S_FALSE;
  return TangentAt(point) ? S_OK : S_FALSE;
}

HRESULT KalTanPrepZone::Commit(IUnknown* view, VexSMHelper2d* sensing, IUnknown** relationship) {
  if (relationship) *relationship = nullptr;
  if (!m_tangentTaken || !m_pPlaced || !m_pElement) return S_FALSE;
  auto specs = Choice(m_pPlaced.get());
  // B-spline curves get no temporary relationship in PlaceConstraints; theirs is worked out here.
  if (specs.empty()) specs = CurveStartSpecs(m_state, m_pElement.get(), m_pPlaced.get());
  if (specs.empty()) return S_FALSE;
  for (const auto& spec : specs) {
    com::Ref<IUnknown> made;
    HRESULT hr = solvekit::CreateRelationship(spec, made.put());
    if (FAILED(hr)) return HRerr(hr, nullptr, __FILE__, __LINE__);
    // The caller receives the first relationship made, with its reference; without an out pointer
    // the local reference is simply released.
    if (relationship && !*relationship) *relationship = made.detach();
  }
  return S_OK;
}

// The copy adds a reference that detach leaves with the caller, who must release it.
IUnknown* KalTanPrepZone::GetElement() const {
  return com::Ref<IUnknown>(m_pElement).detach();
}

int KalTanPrepZone::InZone(const tagGPosition2d& a, const tagGPosition2d& b, double tolerance) {
  return NumDistance2d(a, b) <= tolerance ? 1 : 0;
}

HRESULT KalTanPrepZone::CheckZone(const tagGPosition2d& a, const tagGPosition2d& b, const tagGPosition2d& p,
                                  LONG* beyond, LONG* left, double* degrees, LONG* behind) {
  const tagGPosition2d ab = NumVector2dBetween(a, b);
  // Without a direction from a to b none of the answers has a meaning.
  if (NumVector2dIsZero(ab)) return E_INVALIDARG;
  const tagGPosition2d bp = NumVector2dBetween(b, p), ap = NumVector2dBetween(a, p);
  if (beyond) *beyond = NumVector2dDot(bp, ab) > 0.0 ? 0 : 1;
  // For a = (0, 0), b = (1, 0) and p = (0, 1) the cross product is 1, so p is left; a point on the
  // line itself gives 0.
  if (left) *left = Cross(ab, ap) > 0.0 ? 1 : 0;
  if (degrees) {
    double angle = NumVector2dIsZero(bp) ? 0.0 : NumVector2dAngle(ab, bp) * 180.0 / std::numbers::pi;
    // Brings the angle into 0 up to but not including 360: -90 becomes 270, and a tiny negative
    // value that rounds up to 360 becomes 0.
    if (angle < 0.0) angle += 360.0;
    *degrees = angle >= 360.0 ? 0.0 : angle;
  }
  if (behind) *behind = NumVector2dDot(ap, ab) < 0.0 ? 1 : 0;
  return S_OK;
}
