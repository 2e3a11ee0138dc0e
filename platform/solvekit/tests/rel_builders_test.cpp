// The relationship commands' builders: what each makes the solver hold, which pairings it
// refuses (kRelCannotAdd, nothing made), and the key-point move made before relating.
#include <cmath>
#include <functional>

#include "com/ref.h"
#include "drawcore/elements/arc.h"
#include "drawcore/elements/bspline_curve.h"
#include "drawcore/elements/circle.h"
#include "drawcore/elements/ellipse.h"
#include "drawcore/elements/elliptical_arc.h"
#include "drawcore/elements/point.h"
#include "drawcore/elements/rectangle.h"
#include "planar/bsplines.h"
#include "solvekit_fixture.h"

namespace solvekit::testing {
namespace {

// Places elements, fixes the ones that serve as reference, relates others to them through the
// builders, runs one solve and then measures the geometry with formulas of its own. Fixing comes
// before relating and solving, so that the expected positions are known in advance. Tangency to
// ellipses and B-splines is measured by searching along the curve for its nearest point, through
// the small curve helpers further down. Other tests cover refused pairings, a key-point move that
// is undone as a group, and the satisfied flag read before a solve.
class solvekit_RelBuilders : public DocumentFixture {
 public:
  drawcore::Circle* PlaceCircle(double x, double y, double r) { return Add(drawcore::Circle::Create({{x, y}, {r, 0}, {0, r}})); }
  static tagGPosition2d Centre(drawcore::Circle* c) { return c->Record().centre; }
  static double Radius(drawcore::Circle* c) { return std::hypot(c->Record().major.x, c->Record().major.y); }
  // Both arguments are end lists in the order x0, y0, x1, y1. The result is zero for parallel
  // directions, as Dot is for perpendicular ones, and it grows with both lengths, so it is not a
  // distance by itself.
  static double Cross(const std::vector<double>& a, const std::vector<double>& b) {
    return (a[2] - a[0]) * (b[3] - b[1]) - (a[3] - a[1]) * (b[2] - b[0]);
  }
  static double Dot(const std::vector<double>& a, const std::vector<double>& b) {
    return (a[2] - a[0]) * (b[2] - b[0]) + (a[3] - a[1]) * (b[3] - b[1]);
  }
  // Distance of (x, y) from the carrier of line.
  static double OffCarrier(const std::vector<double>& l, double x, double y) {
    // The cross product divided by the line's length gives a signed distance, positive to the left
    // of the line's direction. For the line (0, 0) to (10, 0) and the point (5, 2) it is 20 / 10 =
    // 2. The line must have a length; the tangency test relies on the sign.
    return Cross(l, {l[0], l[1], x, y}) / std::hypot(l[2] - l[0], l[3] - l[1]);
  }
};

TEST_F(solvekit_RelBuilders, EachBuilderMakesItsRelationshipAndTheSolveHoldsIt) {
  drawcore::Line* base = Place(0, 0, 10, 0);
  drawcore::Line* upright = Place(20, 0, 22, 10);
  drawcore::Line* follower = Place(30, 1, 40, 2);
  drawcore::Line* shorter = Place(0, 5, 4, 6);
  drawcore::Line* spoke = Place(50, 0, 60, 4);
  drawcore::Circle* wheel = PlaceCircle(70, 10, 3);
  drawcore::Circle* hub = PlaceCircle(71, 12, 1);
  drawcore::Circle* twin = PlaceCircle(90, 0, 2);
  // The base line and the wheel are held, so the solve has to bring their partners to them and the
  // expected values can be read off the placement.
  ASSERT_EQ(RelAddFix(base->Identity(), -1, nullptr, nullptr, 0), S_OK);
  ASSERT_EQ(RelAddFix(wheel->Identity(), -1, nullptr, nullptr, 0), S_OK);
  IUnknown* made = nullptr;
  // The builders run while this table is initialised, from top to bottom. That order matters,
  // because the relationship list is later matched to the table by position.
  struct Case {
    const char* what;
    HRESULT hr;
    const char* kind;
  } cases[] = {
      {"perpendicular", RelAddPerpendicular(base->Identity(), upright->Identity(), nullptr, &made, 0), "perpendicular"},
      {"collinear", RelAddCollinear(base->Identity(), follower->Identity(), nullptr, nullptr, 0), "collinear"},
      {"equal lines", RelAddEqual(base->Identity(), shorter->Identity(), nullptr, nullptr, 0), "equal"},
      {"line through centre", RelAddPerpendicular(spoke->Identity(), wheel->Identity(), nullptr, nullptr, 0), "perpendicular"},
      {"concentric", RelAddConnect(wheel->Identity(), hub->Identity(), nullptr, nullptr, 0), "concentric"},
      {"equal circles", RelAddEqual(wheel->Identity(), twin->Identity(), nullptr, nullptr, 0), "equal"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.hr, S_OK) << c.what;
  ASSERT_NE(made, nullptr);
  made->Release();
  ASSERT_EQ(EngRecompute(), S_OK);
  const nlohmann::json list = Relationships();
  ASSERT_EQ(list.size(), 8u);
  // The two fixes made earlier take the first two places, so case i is found at i + 2, and 2 + 6
  // gives the 8 expected above.
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(list[i + 2]["kind"], cases[i].kind) << cases[i].what;
  for (const auto& r : list) EXPECT_EQ(r["satisfied"], true) << r.dump();
  const std::vector<double> b = Ends(base), u = Ends(upright), f = Ends(follower), s = Ends(spoke);
  // The fixed line is compared exactly, while the solved ones get a tolerance.
  EXPECT_EQ(b, (std::vector<double>{0, 0, 10, 0}));
  EXPECT_NEAR(Dot(b, u), 0, 1e-9);
  EXPECT_NEAR(f[1], 0, 1e-9);
  EXPECT_NEAR(f[3], 0, 1e-9);
  // The shorter line starts at about 4.12 long, the root of 4 * 4 + 1 * 1, and must grow to the
  // base's 10.
  EXPECT_NEAR(Length(shorter), 10, 1e-9);
  EXPECT_NEAR(OffCarrier(s, 70, 10), 0, 1e-9);
  EXPECT_NEAR(Centre(hub).x, 70, 1e-9);
  EXPECT_NEAR(Centre(hub).y, 10, 1e-9);
  EXPECT_NEAR(Radius(twin), 3, 1e-9);
}

TEST_F(solvekit_RelBuilders, PointOnHoldsAKeyPointOnItsTargetAndPointOnBothOnTwo) {
  drawcore::Line* level = Place(0, 0, 10, 0);
  drawcore::Line* rising = Place(0, 0, 10, 10);
  drawcore::Line* mover = Place(3, 4, 8, 9);
  drawcore::Point* dot = Add(drawcore::Point::Create({5, 2}));
  for (drawcore::Line* held : {level, rising}) ASSERT_EQ(RelAddFix(held->Identity(), -1, nullptr, nullptr, 0), S_OK);
  IUnknown* made = nullptr;
  // The held lines y = 0 and y = x cross only at the origin, so holding the mover's start on both
  // takes it from (3, 4) to (0, 0).
  ASSERT_EQ(RelAddPointOnBoth(mover->Identity(), 0, level->Identity(), rising->Identity(), nullptr, &made, 0), S_OK);
  ASSERT_NE(made, nullptr);
  made->Release();
  ASSERT_EQ(RelAddPointOn(dot->Identity(), -1, level->Identity(), nullptr, nullptr, 0), S_OK);
  ASSERT_EQ(EngRecompute(), S_OK);
  const std::vector<double> m = Ends(mover);
  EXPECT_NEAR(m[0], 0, 1e-9);
  EXPECT_NEAR(m[1], 0, 1e-9);
  EXPECT_NEAR(dot->At().y, 0, 1e-9);
  const nlohmann::json list = Relationships();
  // Two fixes, two point-on relationships from the call on both lines, and one for the dot make 5.
  ASSERT_EQ(list.size(), 5u);
  EXPECT_EQ(list[2]["kind"], "pointOn");
  // Key point 0 is the mover's start; -1 stands for the target as a whole.
  EXPECT_EQ(list[2]["keyPoints"], (nlohmann::json{0, -1}));
  EXPECT_EQ(list[3]["kind"], "pointOn");
}

TEST_F(solvekit_RelBuilders, PairingsTheSolverCannotHoldAreRefusedAndNothingIsMade) {
  drawcore::Line* line = Place(0, 0, 10, 0);
  drawcore::Circle* circle = PlaceCircle(20, 0, 2);
  drawcore::Ellipse* oval = Add(drawcore::Ellipse::Create({{40, 0}, {3, 0}, {0, 1}}));
  std::vector<tagGPosition2d> poles{{60, 0}, {65, 5}, {70, 5}, {75, 0}};
  // Four poles of order 4 take 4 + 4 = 8 knots. Repeating each end value four times makes the
  // curve begin at its first pole and end at its last.
  std::vector<double> knots{0, 0, 0, 0, 1, 1, 1, 1};
  drawcore::BsplineCurve* curve = Add(drawcore::BsplineCurve::Create({4, 4, 0, 4, poles.data(), knots.data(), nullptr, 0, 0}));
  drawcore::Rectangle* box = Add(drawcore::Rectangle::Create({{80, 0}, 6, 4, 0}));
  // A non-null start value, never dereferenced, so that the null found after the calls must have
  // been written by a builder.
  IUnknown* made = reinterpret_cast<IUnknown*>(1);
  struct Case {
    const char* what;
    HRESULT hr;
  } cases[] = {
      {"perpendicular circle first", RelAddPerpendicular(circle->Identity(), line->Identity(), nullptr, &made, 0)},
      {"perpendicular to a whole B-spline", RelAddPerpendicular(line->Identity(), curve->Identity(), nullptr, &made, 0)},
      {"concentric with a line", RelAddConnect(line->Identity(), circle->Identity(), nullptr, &made, 0)},
      {"equal line and circle", RelAddEqual(line->Identity(), circle->Identity(), nullptr, &made, 0)},
      {"equal circle and ellipse", RelAddEqual(circle->Identity(), oval->Identity(), nullptr, &made, 0)},
      {"tangent of two ellipses", RelAddTangent(oval->Identity(), oval->Identity(), nullptr, &made, 0)},
      {"tangent of a B-spline and an ellipse", RelAddTangent(curve->Identity(), oval->Identity(), nullptr, &made, 0)},
      {"collinear with a circle", RelAddCollinear(line->Identity(), circle->Identity(), nullptr, &made, 0)},
      {"point on a whole rectangle", RelAddPointOn(line->Identity(), 0, box->Identity(), nullptr, &made, 0)},
      {"key point the line lacks", RelAddPointOn(line->Identity(), 7, circle->Identity(), nullptr, &made, 0)},
      {"on both, second refused", RelAddPointOnBoth(line->Identity(), 0, circle->Identity(), box->Identity(), nullptr, &made, 0)},
      {"fix a key point the circle lacks", RelAddFix(circle->Identity(), 9, nullptr, &made, 0)},
  };
  for (const Case& c : cases) EXPECT_EQ(c.hr, kRelCannotAdd) << c.what;
  EXPECT_EQ(made, nullptr);
  // This matters most for the call on two targets: the circle could take the point but the
  // rectangle cannot, and no half of the pair may be left behind.
  EXPECT_TRUE(Relationships().empty());
  // A missing argument is reported as E_POINTER, distinct from kRelCannotAdd for elements that are
  // present but do not pair.
  EXPECT_EQ(RelAddEqual(line->Identity(), nullptr, nullptr, nullptr, 0), E_POINTER);
  EXPECT_EQ(RelMoveKeypoint(line->Identity(), 0, nullptr), E_POINTER);
}

// The least of f over [t0, t1]: sampled densely, then narrowed around the best sample.
double RelBuildersLeast(const std::function<double(double)>& f, double t0, double t1) {
  constexpr int kSamples = 4000;
  const double step = (t1 - t0) / kSamples;
  // The dense samples choose the region first, because narrowing alone could settle in a local dip
  // of a curve that has several.
  int best = 0;
  for (int i = 1; i <= kSamples; ++i)
    if (f(t0 + i * step) < f(t0 + best * step)) best = i;
  // The search goes on between the neighbours of the best sample, clamped to the range: with the
  // best at index 0 it covers t0 to t0 + step.
  double lo = t0 + std::max(best - 1, 0) * step, hi = t0 + std::min(best + 1, kSamples) * step;
  // Each pass drops a third of the interval, so 100 passes shrink it by (2/3)^100, about 2.5e-18,
  // which is below what a double resolves here. This needs a single low point between the
  // neighbours.
  for (int i = 0; i < 100; ++i) {
    const double m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
    if (f(m1) < f(m2)) hi = m2;
    else lo = m1;
  }
  return f(0.5 * (lo + hi));
}

// A curve as points along its parameter, read from the element as it stands after the solve.
struct RelBuildersCurve {
  std::function<tagGPosition2d(double)> at;
  double t0, t1;
};

RelBuildersCurve RelBuildersCarrierOf(const G2dEllipse& e) {
  // The ellipse is captured by value, so the function keeps the record as it was when built. The
  // range is a full turn; an elliptical arc's own start and sweep play no part.
  return {[e](double t) {
            return tagGPosition2d{e.centre.x + e.major.x * std::cos(t) + e.minor.x * std::sin(t),
                                  e.centre.y + e.major.y * std::cos(t) + e.minor.y * std::sin(t)};
          },
          -M_PI, M_PI};
}

RelBuildersCurve RelBuildersCurveOf(drawcore::BsplineCurve* element) {
  const drawcore::BsplineCurve::Curve& c = element->Geometry();
  // The lambda refers to the element's own geometry, so it reads the curve as it is at the time of
  // the call, and the element must outlive it. The range runs from knot order - 1 to knot
  // number-of-poles: with order 3 and three poles, knots 2 and 3, that is 0 to 1.
  return {[&c](double t) {
            const G2dBspline view = c.View();
            tagGPosition2d p{};
            int status = 0;
            G2dBsplinePointAtParam(&view, t, &p, &status);
            return p;
          },
          c.knots[static_cast<size_t>(c.order) - 1], c.knots[c.poles.size()]};
}

// A circle, an arc and a line each made tangent to an ellipse, an elliptical arc and a
// B-spline curve, all three held fixed, each partner starting a little off (the circles' and
// arcs' centres off the curve's normals): after the solve
// the circle's and the arc's centres lie exactly one radius from the curve (the nearest
// point of the curve found by sampling it), and the line touches the curve without
// crossing it.
TEST_F(solvekit_RelBuilders, ALineCircleOrArcTouchesAnEllipseAnEllipticalArcOrABsplineWhereTheSolveFinds) {
  drawcore::Ellipse* oval = Add(drawcore::Ellipse::Create({{0, 0}, {6, 0}, {0, 3}}));
  drawcore::EllipticalArc* dome = Add(drawcore::EllipticalArc::Create({{{100, 0}, {6, 0}, {0, 3}}, 0.0, 0.5}));  // the upper half
  std::vector<tagGPosition2d> poles{{194, -3}, {200, 9}, {206, -3}};  // apex (200, 3)
  std::vector<double> knots{0, 0, 0, 1, 1, 1};
  drawcore::BsplineCurve* hill = Add(drawcore::BsplineCurve::Create({3, 3, 0, 3, poles.data(), knots.data(), nullptr, 0, 0}));
  ASSERT_NE(hill, nullptr);
  struct Case {
    const char* what;
    IUnknown* curve;
    // Filled in before the solve. The two ellipse shapes are copies, so they describe the solved
    // state only because those curves are fixed, which the end of the test partly confirms.
    RelBuildersCurve shape;
    tagGPosition2d circleCentre;
    tagGPosition2d arcCentre;
    std::vector<double> line;
    drawcore::Circle* circle = nullptr;
    drawcore::Arc* arc = nullptr;
    drawcore::Line* straight = nullptr;
  } cases[] = {
      {"ellipse", oval->Identity(), RelBuildersCarrierOf(oval->Record()), {1.2, 5.2}, {8.0, 1.0}, {-4, -3.5, 4, -3.4}},
      {"elliptical arc", dome->Identity(), RelBuildersCarrierOf(dome->Record().ellipse), {101.2, 5.2}, {105.5, 3.3},
       {92, 0.72, 99, 4.22}},
      {"B-spline", hill->Identity(), RelBuildersCurveOf(hill), {201, 5.3}, {204, 3.3}, {194, -0.8, 199, 4.2}},
  };
  for (Case& c : cases) {
    ASSERT_EQ(RelAddFix(c.curve, -1, nullptr, nullptr, 0), S_OK) << c.what;
    // Each partner starts out of contact. The first circle's centre (1.2, 5.2) is about 2.25 from
    // the ellipse, against a radius of 1.5, so the solve has a real gap to close.
    c.circle = PlaceCircle(c.circleCentre.x, c.circleCentre.y, 1.5);
    c.arc = Add(drawcore::Arc::Create(drawcore::Arc::Make(c.arcCentre, 1.5, -2.0, 2.5)));
    c.straight = Place(c.line[0], c.line[1], c.line[2], c.line[3]);
    // The curve is passed second here and first for the arc below, so both argument orders are
    // exercised.
    EXPECT_EQ(RelAddTangent(c.circle->Identity(), c.curve, nullptr, nullptr, 0), S_OK) << c.what;
    EXPECT_EQ(RelAddTangent(c.curve, c.arc->Identity(), nullptr, nullptr, 0), S_OK) << c.what;
    EXPECT_EQ(RelAddTangent(c.straight->Identity(), c.curve, nullptr, nullptr, 0), S_OK) << c.what;
  }
  ASSERT_EQ(EngRecompute(), S_OK);
  for (const auto& r : Relationships()) EXPECT_EQ(r["satisfied"], true) << r.dump();
  for (const Case& c : cases) {
    const RelBuildersCurve& k = c.shape;
    // A circle touches the curve from outside when the least distance from its centre to the curve
    // equals its radius. A smaller value would mean overlap, a larger one a gap.
    auto gapFrom = [&](const tagGPosition2d& centre) {
      return RelBuildersLeast([&](double t) { return NumDistance2d(k.at(t), centre); }, k.t0, k.t1);
    };
    EXPECT_NEAR(gapFrom(Centre(c.circle)), Radius(c.circle), 1e-7) << c.what << ": the circle touches the curve";
    const G2dArc arc = c.arc->Record();
    EXPECT_NEAR(gapFrom(arc.ellipse.centre), std::hypot(arc.ellipse.major.x, arc.ellipse.major.y), 1e-7)
        << c.what << ": the arc touches the curve";
    const std::vector<double> l = Ends(c.straight);
    auto side = [&](double t) { const tagGPosition2d p = k.at(t); return OffCarrier(l, p.x, p.y); };
    // Reaching zero shows only that the line meets the curve, which a line cutting through it
    // would do as well; the next measurement rules that out.
    const double nearest = RelBuildersLeast([&](double t) { return std::abs(side(t)); }, k.t0, k.t1);
    // The sign is turned so that the side of the curve's starting point counts as positive. A
    // curve that passes to the other side of the line then gives a clearly negative least value.
    const double crossing = RelBuildersLeast([&](double t) { return side(t) * (side(k.t0) > 0 ? 1 : -1); }, k.t0, k.t1);
    EXPECT_NEAR(nearest, 0, 1e-7) << c.what << ": the line reaches the curve";
    EXPECT_GT(crossing, -1e-7) << c.what << ": the line does not cross it";
  }
  EXPECT_EQ(oval->Record().major.x, 6) << "the fixed curves stay";
  EXPECT_EQ(hill->Geometry().poles[1].y, 9);
}

// Ellipses and elliptical arcs: equal keeps both half axes, concentric their centres (with a
// circle too), and a key point stays on an ellipse.
TEST_F(solvekit_RelBuilders, EllipsesTakeEqualConcentricAndPointOn) {
  drawcore::Ellipse* held = Add(drawcore::Ellipse::Create({{0, 0}, {4, 0}, {0, 2}}));
  // The follower's axes are turned a quarter against the held ellipse and are 3 and 1 long. Only
  // the lengths are compared after the solve, not the directions.
  drawcore::Ellipse* follower = Add(drawcore::Ellipse::Create({{20, 0}, {0, 3}, {-1, 0}}));
  drawcore::EllipticalArc* arc = Add(drawcore::EllipticalArc::Create({{{40, 0}, {5, 0}, {0, 1}}, 0.0, 0.5}));
  drawcore::Circle* ring = PlaceCircle(3, 4, 1);
  drawcore::Line* spoke = Place(10, 10, 12, 14);
  ASSERT_EQ(RelAddFix(held->Identity(), -1, nullptr, nullptr, 0), S_OK);
  ASSERT_EQ(RelAddEqual(held->Identity(), follower->Identity(), nullptr, nullptr, 0), S_OK);
  ASSERT_EQ(RelAddEqual(held->Identity(), arc->Identity(), nullptr, nullptr, 0), S_OK);
  ASSERT_EQ(RelAddConnect(held->Identity(), ring->Identity(), nullptr, nullptr, 0), S_OK);
  ASSERT_EQ(RelAddPointOn(spoke->Identity(), 1, held->Identity(), nullptr, nullptr, 0), S_OK);
  ASSERT_EQ(EngRecompute(), S_OK);
  for (const auto& r : Relationships()) EXPECT_EQ(r["satisfied"], true) << r.dump();
  auto halfAxes = [](const G2dEllipse& e) {
    const double major = std::hypot(e.major.x, e.major.y);
    return std::pair{major, std::hypot(e.minor.x, e.minor.y)};
  };
  EXPECT_NEAR(halfAxes(follower->Record()).first, 4, 1e-9);
  EXPECT_NEAR(halfAxes(follower->Record()).second, 2, 1e-9);
  EXPECT_NEAR(halfAxes(arc->Record().ellipse).first, 4, 1e-9);
  EXPECT_NEAR(halfAxes(arc->Record().ellipse).second, 2, 1e-9);
  EXPECT_NEAR(Centre(ring).x, 0, 1e-9);
  EXPECT_NEAR(Centre(ring).y, 0, 1e-9);
  const std::vector<double> s = Ends(spoke);
  // The held ellipse stays centred at the origin with half axes 4 and 2 along x and y, so its
  // points satisfy x * x / 16 + y * y / 4 = 1.
  EXPECT_NEAR(s[2] * s[2] / 16 + s[3] * s[3] / 4, 1, 1e-9) << "the end lies on the ellipse";
}

TEST_F(solvekit_RelBuilders, MovingAKeyPointKeepsItsRelationshipsAndUndoesWithTheGroup) {
  drawcore::Line* a = Place(0, 0, 10, 0);
  drawcore::Line* b = Place(10, 0, 10, 10);
  ASSERT_EQ(RelAddConnectPoints(a->Identity(), 1, b->Identity(), 0, nullptr, nullptr, 0), S_OK);
  // The group opens after the connection was made, so undoing it takes back the move and not the
  // relationship.
  ASSERT_EQ(document->Undo().BeginGroup(1, L"move"), S_OK);
  const tagGMatrix2d shift = NumMatrix2dTranslation({2, 3});
  // The move applies to the geometry at once: a's end goes from (10, 0) to (12, 3) before any
  // solve. The solve afterwards brings b's start along.
  ASSERT_EQ(RelMoveKeypoint(a->Identity(), 1, &shift), S_OK);
  const std::vector<double> moved = Ends(a);
  EXPECT_NEAR(moved[2], 12, 1e-12);
  EXPECT_NEAR(moved[3], 3, 1e-12);
  ASSERT_EQ(EngRecompute(), S_OK);
  const std::vector<double> e = Ends(b);
  EXPECT_NEAR(e[0], 12, 1e-9);
  EXPECT_NEAR(e[1], 3, 1e-9);
  unsigned keyPoint = 1;
  LONG related = 0;
  ASSERT_EQ(RelHasKeypointRelation(a->Identity(), 1, &keyPoint, &related), S_OK);
  EXPECT_EQ(related, 1);
  ASSERT_EQ(document->Undo().EndGroup(false), S_OK);
  ASSERT_EQ(document->Undo().Undo(1), S_OK);
  EXPECT_EQ(Ends(a), (std::vector<double>{0, 0, 10, 0}));
}

TEST_F(solvekit_RelBuilders, APointElementsKeyPointComesBackAsTheWholeElement) {
  drawcore::Line* line = Place(0, 0, 10, 0);
  drawcore::Point* dot = Add(drawcore::Point::Create({5, 2}));
  // Both outputs start at values that differ from the expected ones, so the checks fail if the
  // call leaves either unwritten.
  unsigned keyPoint = 0;
  LONG related = 1;
  ASSERT_EQ(RelHasKeypointRelation(dot->Identity(), 1, &keyPoint, &related), S_OK);
  EXPECT_EQ(keyPoint, static_cast<unsigned>(-1));
  EXPECT_EQ(related, 0);
  ASSERT_EQ(RelAddPointOn(dot->Identity(), -1, line->Identity(), nullptr, nullptr, 0), S_OK);
  keyPoint = 0;
  ASSERT_EQ(RelHasKeypointRelation(dot->Identity(), 1, &keyPoint, &related), S_OK);
  EXPECT_EQ(related, 1);
  EXPECT_EQ(RelHasKeypointRelation(dot->Identity(), 1, nullptr, &related), E_POINTER);
  drawcore::Line* through = Place(0, 5, 10, 6);
  // The roles are reversed: the line as a whole, key point -1, is related to the point as target.
  // Neither is fixed, so the check below tests only that the point lies on the line's carrier, not
  // where.
  ASSERT_EQ(RelAddPointOn(through->Identity(), -1, dot->Identity(), nullptr, nullptr, 0), S_OK) << "the line through the point";
  ASSERT_EQ(EngRecompute(), S_OK);
  const std::vector<double> t = Ends(through);
  EXPECT_NEAR((t[2] - t[0]) * (dot->At().y - t[1]) - (t[3] - t[1]) * (dot->At().x - t[0]), 0, 1e-9);
}

// A relationship the solve cannot hold says so at once, before any solve: the commands
// remove it again.
TEST_F(solvekit_RelBuilders, ANewRelationshipSaysAtOnceWhetherTheSolveCanHoldIt) {
  drawcore::Line* a = Place(0, 0, 10, 0);
  drawcore::Line* b = Place(0, 5, 10, 8);
  drawcore::Line* free = Place(0, 9, 10, 12);
  for (drawcore::Line* held : {a, b}) ASSERT_EQ(RelAddFix(held->Identity(), -1, nullptr, nullptr, 0), S_OK);
  // Lines a and b are both held with directions (10, 0) and (10, 3), so they can never be parallel
  // and 0 is expected. The free line has the same slope as b but may turn, so 1 is expected.
  for (auto [other, holds] : {std::pair{b, 0L}, std::pair{free, 1L}}) {
    com::Ref<IUnknown> made;
    ASSERT_EQ(RelAddParallel(a->Identity(), other->Identity(), nullptr, made.put(), 0), S_OK);
    com::Ref<IVexRelationship> relationship = COM_QUERY_AS(IVexRelationship, made.get());
    LONG satisfied = -1;
    ASSERT_EQ(relationship->IsSatisfied(&satisfied), S_OK);
    EXPECT_EQ(satisfied, holds);
    if (!holds) {
      // Left in place, the impossible relationship would still be attached to a when the next one
      // is judged.
      ASSERT_EQ(RelDelete(made.get()), S_OK);  // as the commands do
    }
  }
  // The comparison is exact: although the flag said the free line can become parallel, it must
  // still be where it was placed, since no solve was asked for.
  EXPECT_EQ(Ends(free), (std::vector<double>{0, 9, 10, 12})) << "the trial moved nothing";
}

}  // namespace
}  // namespace solvekit::testing
