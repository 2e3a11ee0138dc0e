/*
 * Finds what a point can snap to, searching the candidate elements or, for alignment, the spots
 * passed in. The finders share one pattern: the best measure starts at HUGE_VAL, a hit replaces it
 * only when it lies within the tolerance and is strictly nearer, and the result tells whether
 * there was a hit. Without one, the caller's relationship is left untouched. The finders do not
 * change the sensor, so they can be called in any order; ranking one kind of hit above another is
 * left to the caller.
 */
#include "vexsensor.h"

#include <cmath>
#include <memory>
#include <utility>

#include "com/ref.h"
#include "drawcore/element.h"
#include "drawcore/element_interfaces.h"
#include "planar/arcs.h"
#include "planar/curves.h"
#include "planar/lines.h"
#include "verbframe/vexrectangleside.h"
#include "vexelementcurve.h"

namespace {

// Key points of other types are passed over even when they lie nearer.
bool Snappable(LONG type) {
  return type == drawcore::kKeyPointEnd || type == drawcore::kKeyPointCenter || type == drawcore::kKeyPointOnCurve;
}

// Fills the first element only: Intersection sets the second one and Aligned sets the source
// afterwards. The element pointer is stored without taking a reference, so whoever keeps the
// relationship has to take one.
VexSensedRelationship Relationship(REFCLSID relationClass, solvekit::RelKind kind, LONG type, IUnknown* element,
                                   LONG keyPoint, const tagGPosition2d& at) {
  VexSensedRelationship r;
  r.relationClass = relationClass;
  r.kind = kind;
  r.type = type;
  r.elements[0] = element;
  r.keyPoints[0] = keyPoint;
  r.position = at;
  return r;
}

// Centre and radius of a circle or circular arc; false for other curves.
bool CircleOf(const VexElementCurve& curve, tagGPosition2d* centre, double* radius) {
  if (curve.Kind() != G2D_KIND_ELLIPSE && curve.Kind() != G2D_KIND_ARC) return false;
  const G2dEllipse& e = curve.Record().ellipse;
  const double major = NumVector2dLength(e.major), minor = NumVector2dLength(e.minor);
  // Equal axis lengths, within the distance tolerance, make the curve circular: axes of 5 and 5
  // pass with radius 5, axes of 5 and 3 are turned away. The outputs are written only on success.
  if (std::abs(major - minor) > NumDistanceTolerance()) return false;
  *centre = e.centre;
  *radius = major;
  return true;
}

}  // namespace

VexSensor::VexSensor(std::vector<IUnknown*> candidates, const tagGPosition2d& point, double tolerance)
    : candidates_(std::move(candidates)), point_(point), tolerance_(tolerance) {}

// The distance is written even when the answer is false, and a distance equal to the tolerance
// still counts as within.
bool VexSensor::Within(const tagGPosition2d& at, double* distance) const {
  *distance = NumDistance2d(at, point_);
  return *distance <= tolerance_;
}

bool VexSensor::KeyPoint(VexSensedRelationship* found) const {
  double best = HUGE_VAL;
  for (IUnknown* element : candidates_) {
    com::Ref<IVexKeypoints> keyPoints = COM_QUERY_AS(IVexKeypoints, element);
    if (!keyPoints) continue;
    LONG count = 0;
    keyPoints->GetKeyPointCount(&count);
    for (LONG i = 0; i < count; ++i) {
      double x = 0, y = 0, z = 0, distance = 0;
      LONG type = 0;
      if (FAILED(keyPoints->GetKeyPoint(i, &x, &y, &z, &type, nullptr)) || !Snappable(type)) continue;
      // At equal distances the key point met first stays, so the order of the candidates decides
      // ties.
      if (!Within({x, y}, &distance) || distance >= best) continue;
      best = distance;
      // A rectangle's corners and side middles are its side lines' key points.
      IUnknown* at = element;
      // Element and index start as the candidate's own and stay so unless the call below replaces
      // them; the position stays the one read above.
      LONG keyPoint = i;
      VexRectangleSideKeyPoint(element, i, point_, &at, &keyPoint);
      *found = Relationship(solvekit::CLSID_ConnectRelation, solvekit::RelKind::Connect, kVexSensedKeyPoint, at,
                            keyPoint, {x, y});
    }
  }
  return best != HUGE_VAL;
}

bool VexSensor::Midpoint(VexSensedRelationship* found) const {
  double best = HUGE_VAL;
  for (IUnknown* element : candidates_) {
    VexElementCurve curve(element);
    tagGPosition2d middle{};
    // Starting from a failure status makes curves that are neither line nor arc drop out at the
    // check below.
    int status = G2D_BAD_ARGUMENT;
    if (curve.Kind() == G2D_KIND_LINE) {
      const G2dLine& line = curve.Record().line;
      // The middle is taken in the line's own parameter range: t0 = 2 and t1 = 10 give parameter
      // 6.
      G2dLinePointAtParam(&line, 0.5 * (line.t0 + line.t1), &middle, &status);
    } else if (curve.Kind() == G2D_KIND_ARC) {
      G2dArcPointAtSweepFraction(&curve.Record().arc, 0.5, &middle, &status);
    }
    double distance = 0;
    if (status != G2D_OK || !Within(middle, &distance) || distance >= best) continue;
    best = distance;
    *found = Relationship(solvekit::CLSID_SensedRelation21, solvekit::RelKind::PointOn, kVexSensedMidpoint, element, -1,
                          middle);
  }
  return best != HUGE_VAL;
}

bool VexSensor::Intersection(VexSensedRelationship* found) const {
  // Each curve is built once here, ahead of the pair loop, and elements that are no curve are left
  // out.
  std::vector<std::pair<IUnknown*, std::unique_ptr<VexElementCurve>>> curves;
  for (IUnknown* element : candidates_) {
    auto curve = std::make_unique<VexElementCurve>(element);
    if (curve->IsCurve()) curves.emplace_back(element, std::move(curve));
  }
  double best = HUGE_VAL;
  for (size_t i = 0; i < curves.size(); ++i) {
    // Starting at i + 1 tries each pair once and never a candidate entry against itself: four
    // curves give six pairs.
    for (size_t j = i + 1; j < curves.size(); ++j) {
      G2dCurveRef a = curves[i].second->Ref(), b = curves[j].second->Ref();
      tagGPosition2d points[G2D_MAX_INTERSECTIONS];
      double paramsA[G2D_MAX_INTERSECTIONS], paramsB[G2D_MAX_INTERSECTIONS];
      int count = 0, status = 0;
      G2dCurveCurveIntersect(&a, &b, 1, &count, points, paramsA, paramsB, &status);
      if (status != G2D_OK) continue;
      for (int k = 0; k < count; ++k) {
        double distance = 0;
        if (!Within(points[k], &distance) || distance >= best) continue;
        best = distance;
        *found = Relationship(solvekit::CLSID_SensedRelation0, solvekit::RelKind::PointOn, kVexSensedOnTwoElements,
                              curves[i].first, -1, points[k]);
        // The second element has to be set after the assignment above, which replaces the whole
        // relationship.
        found->elements[1] = curves[j].first;
      }
    }
  }
  return best != HUGE_VAL;
}

bool VexSensor::OnElement(VexSensedRelationship* found) const {
  double best = HUGE_VAL;
  for (IUnknown* element : candidates_) {
    VexElementCurve curve(element);
    tagGPosition2d nearest{};
    double distance = 0;
    // Nearest reports its own distance from the point, so the tolerance is tested here without
    // Within.
    if (!curve.Nearest(point_, &nearest, &distance) || distance > tolerance_ || distance >= best) continue;
    best = distance;
    *found = Relationship(solvekit::CLSID_SensedRelation4, solvekit::RelKind::PointOn, kVexSensedOnElement, element, -1,
                          nearest);
  }
  return best != HUGE_VAL;
}

bool VexSensor::Tangent(const tagGPosition2d& from, VexSensedRelationship* found) const {
  double best = HUGE_VAL;
  for (IUnknown* element : candidates_) {
    VexElementCurve curve(element);
    tagGPosition2d centre{};
    double radius = 0;
    if (!CircleOf(curve, &centre, &radius)) continue;
    const tagGPosition2d toFrom = NumVector2dBetween(centre, from);
    const double d = NumVector2dLength(toFrom);
    // Passing this test also keeps radius / d below 1, as the acos below needs.
    if (d <= radius + NumDistanceTolerance()) continue;  // no tangent from inside
    // The touch points lie at equal angles on both sides of the direction from the centre to
    // `from`. With centre (0, 0), radius 5 and `from` at (10, 0), d is 10, base 0 and spread
    // acos(0.5), or 60 degrees, so the touches are about (2.5, 4.33) and (2.5, -4.33).
    const double base = std::atan2(toFrom.y, toFrom.x), spread = std::acos(radius / d);
    for (double angle : {base + spread, base - spread}) {
      const tagGPosition2d touch{centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
      tagGPosition2d onCurve{};
      double gap = 0, distance = 0;
      // An arc touches only where it runs.
      if (!curve.Nearest(touch, &onCurve, &gap) || gap > NumDistanceTolerance()) continue;
      if (!Within(touch, &distance) || distance >= best) continue;
      best = distance;
      *found = Relationship(solvekit::CLSID_TangentRelation, solvekit::RelKind::Tangent, kVexSensedTangent, element, -1,
                            touch);
    }
  }
  return best != HUGE_VAL;
}

bool VexSensor::Aligned(const std::vector<VexAlignmentSpot>& spots, bool horizontal, VexSensedRelationship* found) const {
  double best = HUGE_VAL;
  for (const VexAlignmentSpot& spot : spots) {
    // `off` is the distance across the alignment line and `along` the distance on it. For a
    // horizontal check with tolerance 2, point (50, 21) and spot (10, 20) give off 1 and along 40,
    // so the spot counts and the snapped point is (50, 20).
    const double off = horizontal ? std::abs(point_.y - spot.at.y) : std::abs(point_.x - spot.at.x);
    const double along = horizontal ? std::abs(point_.x - spot.at.x) : std::abs(point_.y - spot.at.y);
    // Lined up, not on the spot itself (that is the key point's own business).
    if (off > tolerance_ || along <= tolerance_ || off >= best) continue;
    // Nearness is judged across the line only, so a far spot can win over one close by.
    best = off;
    const tagGPosition2d at = horizontal ? tagGPosition2d{point_.x, spot.at.y} : tagGPosition2d{spot.at.x, point_.y};
    *found = Relationship(horizontal ? solvekit::CLSID_AlignRelation6 : solvekit::CLSID_AlignRelation7,
                          horizontal ? solvekit::RelKind::Horizontal : solvekit::RelKind::Vertical,
                          horizontal ? kVexSensedHorizontal : kVexSensedVertical, spot.element, spot.keyPoint, at);
    // The source keeps the spot itself, since the position holds the snapped point and not the
    // place it lines up with.
    found->source = spot.at;
  }
  return best != HUGE_VAL;
}
