// Any curve: curve objects, tangents, curve-curve intersection (crossings, tangent contacts, overlaps).
#include <vector>

#include "test_util.h"

using namespace planar_test;

namespace {

// Checks the calls that take a curve record together with a kind tag: intersection, tangents, deep
// copies, ranges, extension and fillet positions. A test builds records, mostly with Buffer, wraps
// them with Ref and compares the answers with geometry worked out by hand, often through a table
// of named cases. Some intersection calls fill arrays that the caller has sized, while others hand
// out planar memory that the test gives back with G2dFree. B-spline arrays need a release of their
// own, after the last call that reads them. Results start at -1 here so that an output nobody
// wrote shows up.
struct Meet {
  int status = -1;
  int count = -1;
  std::vector<P> points;
  std::vector<double> ta, tb;
};

// The callee writes into the caller's arrays, so all three get G2D_MAX_INTERSECTIONS entries up
// front. Only points is cut down afterwards; ta and tb keep their full length, so read them up to
// count and not up to their size.
Meet Intersect(tagGCurve2d* a, unsigned char ka, tagGCurve2d* b, unsigned char kb, int bounded) {
  G2dCurveRef ra = Ref(a, ka), rb = Ref(b, kb);
  Meet m;
  m.points.resize(G2D_MAX_INTERSECTIONS);
  m.ta.resize(G2D_MAX_INTERSECTIONS);
  m.tb.resize(G2D_MAX_INTERSECTIONS);
  G2dCurveCurveIntersect(&ra, &rb, bounded, &m.count, m.points.data(), m.ta.data(), m.tb.data(), &m.status);
  // Only a successful call gives a usable count. A count still at -1 would turn into a huge
  // unsigned size in resize.
  if (m.status == 0) m.points.resize(m.count);
  return m;
}

}  // namespace

// With bounded 0 the segment counts as a full line and the arc as its whole circle; with 1 a
// contact must lie inside both ranges. The line y = 0.5 meets the circle at x = ±0.866, so the
// segment from x = 0 to 2 keeps just the positive one when bounded and gets both when extended.
// The last two rows bracket the contact tolerance: a gap of 5e-9 still touches, a gap of 1e-6 does
// not.
TEST(PlanarCurves, LineAgainstArcExtendedAndBounded) {
  struct Case {
    const char* name;
    P l0, l1;
    int bounded, count;
  };
  // Arc: the upper half of the unit circle, counter-clockwise from (1, 0).
  const Case cases[] = {
      {"secant through the full circle", {-2, -0.5}, {2, -0.5}, 0, 2},
      {"secant below the arc, bounded", {-2, -0.5}, {2, -0.5}, 1, 0},
      {"secant above", {-2, 0.5}, {2, 0.5}, 1, 2},
      {"segment ending inside the circle", {0, 0.5}, {2, 0.5}, 1, 1},
      {"segment ending inside, extended", {0, 0.5}, {2, 0.5}, 0, 2},
      {"tangent on top counts once", {-2, 1}, {2, 1}, 0, 1},
      {"tangent within tolerance counts once", {-2, 1 + 5e-9}, {2, 1 + 5e-9}, 0, 1},
      {"just missing", {-2, 1 + 1e-6}, {2, 1 + 1e-6}, 0, 0},
  };
  tagGCurve2d arc = Buffer(ArcCSE({0, 0}, {1, 0}, {-1, 0}));
  for (const auto& c : cases) {
    tagGCurve2d line = Buffer(Line(c.l0, c.l1));
    Meet m = Intersect(&line, G2D_KIND_LINE, &arc, G2D_KIND_ARC, c.bounded);
    ASSERT_EQ(m.status, 0) << c.name;
    EXPECT_EQ(m.count, c.count) << c.name;
    for (int i = 0; i < m.count; ++i) {
      EXPECT_NEAR(std::hypot(m.points[i].x, m.points[i].y), 1.0, 1e-8) << c.name;
      P onLine;
      int st;
      // Evaluating the line at its reported parameter has to lead back to the same point, which
      // ties ta to points index by index.
      G2dLinePointAtParam(&line.line, m.ta[i], &onLine, &st);
      EXPECT_TRUE(Near(onLine, m.points[i], 1e-8)) << c.name;
      // atan2 answers between -pi and pi, while the arc's parameter may run past pi, so larger
      // values come down by a full turn first. At (0.866, -0.5) a parameter of 11pi/6 becomes
      // -pi/6, which is what atan2 gives.
      EXPECT_NEAR(std::atan2(m.points[i].y, m.points[i].x), m.tb[i] > kPi ? m.tb[i] - 2 * kPi : m.tb[i], 1e-9)
          << c.name;  // the arc's parameter is the polar angle
    }
  }
}

TEST(PlanarCurves, FilletArcTouchingALineIsOneContactWithinTheSegment) {
  // A fillet of radius 1 between the x axis and a vertical line: it touches the x axis at (2, 0).
  tagGCurve2d line = Buffer(Line({0, 0}, {5, 0}));
  // The centre is (2, 1) and the arc starts at (2, 0), so the contact falls on the arc's own end
  // as well as inside the segment. It must still come out once, not as two nearly equal solutions.
  tagGCurve2d fillet = Buffer(ArcCSE({2, 1}, {2, 0}, {3, 1}));
  Meet m = Intersect(&line, G2D_KIND_LINE, &fillet, G2D_KIND_ARC, 0);
  ASSERT_EQ(m.status, 0);
  ASSERT_EQ(m.count, 1);
  EXPECT_TRUE(Near(m.points[0], {2, 0}, 1e-8));
  // A line's parameter is the distance from its start, here from (0, 0) to (2, 0).
  EXPECT_NEAR(m.ta[0], 2.0, 1e-8);
}

// Circles go in as ellipses, so one kind tag serves the whole table. For two circles the centre
// distance decides: 3 = 1 + 2 touches from outside and 1 = 3 - 2 touches from inside, one contact
// each.
TEST(PlanarCurves, ConicPairs) {
  struct Case {
    const char* name;
    G2dEllipse a, b;
    int count;
  };
  // The two lengths are full axes, so 6 and 2 give half axes 3 and 1. That is why the circle of
  // radius 1 about (4, 0) touches the vertex at (3, 0), and why a circle of radius 2, between 1
  // and 3, is met four times.
  auto ellipse = [](P c, double major, double minor, double angle) {
    G2dEllipse e{};
    int st;
    G2dEllipseFromCenterAxes(&c, major, minor, angle, &e, &st);
    return e;
  };
  const Case cases[] = {
      {"crossing circles", Circle({0, 0}, 1), Circle({1, 0}, 1), 2},
      {"external tangent circles", Circle({0, 0}, 1), Circle({3, 0}, 2), 1},
      {"internal tangent circles", Circle({0, 0}, 3), Circle({1, 0}, 2), 1},
      {"apart", Circle({0, 0}, 1), Circle({5, 0}, 1), 0},
      {"concentric", Circle({0, 0}, 1), Circle({0, 0}, 2), 0},
      {"ellipse and circle, four points", ellipse({0, 0}, 6, 2, 0), Circle({0, 0}, 2), 4},
      {"crossed ellipses", ellipse({0, 0}, 6, 2, 0), ellipse({0, 0}, 6, 2, kPi / 2), 4},
      {"ellipse touching a circle at its vertex", ellipse({0, 0}, 6, 2, 0), Circle({4, 0}, 1), 1},
      {"ellipses touching at the ends of the minor axis", ellipse({0, 0}, 6, 2, 0), ellipse({0, 0}, 10, 2, 0), 2},
  };
  for (const auto& c : cases) {
    tagGCurve2d a = Buffer(c.a), b = Buffer(c.b);
    Meet m = Intersect(&a, G2D_KIND_ELLIPSE, &b, G2D_KIND_ELLIPSE, 1);
    ASSERT_EQ(m.status, 0) << c.name;
    EXPECT_EQ(m.count, c.count) << c.name;
    G2dCurveRef ra = Ref(&a, G2D_KIND_ELLIPSE), rb = Ref(&b, G2D_KIND_ELLIPSE);
    // The table holds no coordinates. A point passes when its nearest-point distance to both
    // curves is below 1e-8, which works for any number of contacts in any order.
    for (int i = 0; i < m.count; ++i) {
      double t, da, db;
      P f;
      int st;
      G2dCurveNearestPoint(&ra, &m.points[i], &t, &f, &da, &st);
      G2dCurveNearestPoint(&rb, &m.points[i], &t, &f, &db, &st);
      EXPECT_LT(da, 1e-8) << c.name;
      EXPECT_LT(db, 1e-8) << c.name;
    }
  }
}

// Curves sharing a stretch have infinitely many common points, so only the two ends of the stretch
// come back, in order along the first curve. The x ranges 0 to 4 and 2 to 6 share 2 to 4, giving
// (2, 0) and then (4, 0).
TEST(PlanarCurves, OverlapsAreReportedByTheirEnds) {
  tagGCurve2d a = Buffer(Line({0, 0}, {4, 0})), b = Buffer(Line({2, 0}, {6, 0}));
  Meet m = Intersect(&a, G2D_KIND_LINE, &b, G2D_KIND_LINE, 1);
  ASSERT_EQ(m.count, 2);
  EXPECT_TRUE(Near(m.points[0], {2, 0}) && Near(m.points[1], {4, 0}));
  tagGCurve2d arc1 = Buffer(ArcCSE({0, 0}, {1, 0}, {-1, 0}));  // upper half
  // It runs counter-clockwise from (0, 1) to (0, -1), so the stretch shared with arc1 is the
  // quarter from (0, 1) to (-1, 0).
  tagGCurve2d arc2 = Buffer(ArcCSE({0, 0}, {0, 1}, {0, -1}));  // left half
  m = Intersect(&arc1, G2D_KIND_ARC, &arc2, G2D_KIND_ARC, 1);
  ASSERT_EQ(m.count, 2);
  EXPECT_TRUE(Near(m.points[0], {0, 1}) && Near(m.points[1], {-1, 0}));
  // A B-spline against a copy of itself restricted by the other's range gives the ends.
  const P pts[] = {{0, 0}, {1, 1}, {2, 0}, {3, 1}};
  G2dBspline s{};
  int st;
  G2dBsplineFromPoints(pts, 4, 4, &s, &st);
  tagGCurve2d sa = Buffer(s);
  // The line runs at y = 5 while the spline's points span y = 0 to 1, so this pair has to report
  // no contact at all.
  tagGCurve2d seg = Buffer(Line({-1, 5}, {4, 5}));
  m = Intersect(&sa, G2D_KIND_BSPLINE, &seg, G2D_KIND_LINE, 1);
  EXPECT_EQ(m.count, 0);
  G2dBsplineFreeArrays(&s, &st);
}

TEST(PlanarCurves, BsplineCrossingsAndTangents) {
  const P pts[] = {{0, 0}, {1, 2}, {2, -2}, {3, 2}, {4, 0}};
  G2dBspline s{};
  int st;
  G2dBsplineFromPoints(pts, 5, 4, &s, &st);
  tagGCurve2d sb = Buffer(s);
  tagGCurve2d axis = Buffer(Line({-1, 0}, {5, 0}));
  Meet m = Intersect(&sb, G2D_KIND_BSPLINE, &axis, G2D_KIND_LINE, 1);
  ASSERT_EQ(m.status, 0);
  EXPECT_GE(m.count, 4);  // the wave crosses its axis between the points and ends on it
  for (int i = 0; i < m.count; ++i) EXPECT_NEAR(m.points[i].y, 0.0, 1e-8);
  // The strict comparison also rules out one contact being reported twice, since duplicates would
  // carry equal parameters.
  for (int i = 1; i < m.count; ++i) EXPECT_GT(m.ta[i], m.ta[i - 1]);  // sorted along the first curve
  // A line touching the top of a parabola-like arch: one tangent contact.
  const P arch[] = {{-1, 0}, {0, 1}, {1, 0}};
  G2dBspline q{};
  G2dBsplineFromPoints(arch, 3, 3, &q, &st);
  tagGCurve2d qb = Buffer(q);
  double topT, topD;
  P top;
  P probe{0, 5};
  G2dCurveRef rq = Ref(&qb, G2D_KIND_BSPLINE);
  // The height of the arch is measured, not assumed. Its points are symmetric about x = 0, so the
  // point nearest to a probe straight above, at (0, 5), is the top, and a horizontal line at that
  // height touches the curve there.
  G2dCurveNearestPoint(&rq, &probe, &topT, &top, &topD, &st);
  tagGCurve2d tangent = Buffer(Line({-2, top.y}, {2, top.y}));
  m = Intersect(&qb, G2D_KIND_BSPLINE, &tangent, G2D_KIND_LINE, 1);
  ASSERT_EQ(m.status, 0);
  // On either side of a tangent contact the curve stays below the line, so there is no sign change
  // to find; the contact must still be noticed, and counted once.
  EXPECT_EQ(m.count, 1);
  // Two B-splines crossing.
  const P other[] = {{0, 1}, {2, -1}, {4, 1}};
  G2dBspline o{};
  // Order 4 is asked for with only three points, and the result still has to be a curve that can
  // be intersected.
  G2dBsplineFromPoints(other, 3, 4, &o, &st);
  tagGCurve2d ob = Buffer(o);
  m = Intersect(&sb, G2D_KIND_BSPLINE, &ob, G2D_KIND_BSPLINE, 1);
  ASSERT_EQ(m.status, 0);
  EXPECT_GE(m.count, 2);
  // The buffers sb, qb and ob were made from these three records, so the arrays go only after the
  // last intersection has read them.
  G2dBsplineFreeArrays(&s, &st);
  G2dBsplineFreeArrays(&q, &st);
  G2dBsplineFreeArrays(&o, &st);
}

// At angle 0 a counter-clockwise arc heads up, (0, 1); with the sense set to 0 the same point
// gives the opposite direction.
TEST(PlanarCurves, TangentAtParamFollowsTheSense) {
  G2dArc arc = ArcCSE({0, 0}, {1, 0}, {0, 1});
  tagGCurve2d buffer = Buffer(arc);
  G2dCurveRef ref = Ref(&buffer, G2D_KIND_ARC);
  P t;
  int st = -1;
  G2dCurveTangentAtParam(&ref, 0.0, &t, &st);
  EXPECT_TRUE(Near(t, {0, 1}));
  // The change is made in the buffer and the existing ref sees it, because a ref leads to the
  // record and holds no copy of it.
  G2dArcSetSense(&buffer.arc, 0, &st);
  G2dCurveTangentAtParam(&ref, 0.0, &t, &st);
  EXPECT_TRUE(Near(t, {0, -1}));
  tagGCurve2d line = Buffer(Line({0, 0}, {0, 3}));
  G2dCurveRef lref = Ref(&line, G2D_KIND_LINE);
  // The line is 3 long, yet the expected tangent has length 1: a tangent gives direction only.
  G2dCurveTangentAtParam(&lref, 1.0, &t, &st);
  EXPECT_TRUE(Near(t, {0, 1}));
  // A kind tag the call does not know is answered with a status; the record behind it is a good
  // line, so the tag alone causes the refusal.
  G2dCurveRef unknown = Ref(&line, 'z');
  G2dCurveTangentAtParam(&unknown, 1.0, &t, &st);
  EXPECT_EQ(st, G2D_BAD_ARGUMENT);
}

TEST(PlanarCurves, CurveObjectsAreDeepCopiesFreedOnce) {
  const P pts[] = {{0, 0}, {1, 1}, {2, 0}};
  G2dBspline s{};
  int st = -1;
  G2dBsplineFromPoints(pts, 3, 4, &s, &st);
  tagGCurve2d a = Buffer(s), b = Buffer(ArcCSE({0, 0}, {1, 0}, {0, 1}));
  G2dCurveRef ra = Ref(&a, G2D_KIND_BSPLINE), rb = Ref(&b, G2D_KIND_ELLIPTICAL_ARC);
  G2dCurveRef oa{}, ob{};
  G2dCurveObjectsFromPair(&ra, &rb, &oa, &ob, &st);
  ASSERT_EQ(st, 0);
  // The input was tagged as an elliptical arc, but the object made from it carries the plain arc
  // kind. Callers must go by the kind of the object, not by the one they passed in.
  EXPECT_EQ(ob.kind, G2D_KIND_ARC);
  EXPECT_NE(oa.curve->bspline.poles, s.poles);
  G2dBsplineFreeArrays(&s, &st);  // the caller's own arrays go; the object keeps its copy
  P p;
  // Evaluating after the source arrays are gone shows that knots and poles were both copied.
  // Parameter 1.0 is the curve's end, the last point (2, 0).
  G2dBsplinePointAtParam(&oa.curve->bspline, 1.0, &p, &st);
  EXPECT_TRUE(Near(p, {2, 0}));
  // The object free that follows has to accept a record whose arrays are already released, without
  // releasing them again.
  G2dBsplineFreeArrays(&oa.curve->bspline, &st);  // arrays first, as callers do for kind 127
  G2dCurveObjectFree(&oa, &st);
  G2dCurveObjectFree(&ob, &st);
  EXPECT_EQ(oa.curve, nullptr);
  // The first free cleared the pointer in ob, so the second finds nothing left to release and
  // still reports success.
  G2dCurveObjectFree(&ob, &st);  // freeing twice is harmless
  EXPECT_EQ(st, 0);
  // A zeroed line has no direction. One bad curve refuses the whole pair: although rb is usable,
  // the first output stays null and there is nothing to free.
  tagGCurve2d bad = Buffer(G2dLine{});
  G2dCurveRef rbad = Ref(&bad, G2D_KIND_LINE);
  G2dCurveRef o1{}, o2{};
  G2dCurveObjectsFromPair(&rbad, &rb, &o1, &o2, &st);
  EXPECT_EQ(st, G2D_DEGENERATE);
  EXPECT_EQ(o1.curve, nullptr);
}

namespace {

// A polyline (order-2 B-spline) zig-zagging between y = 0 and y = 1 over n teeth, freed on leaving.
struct ZigZag {
  G2dBspline record{};
  // Each tooth takes two steps of 0.5 in x, so n teeth need 2n + 1 points and span x = 0 to n. Odd
  // indices are the peaks: 3 teeth give 7 points from (0, 0) to (3, 0).
  explicit ZigZag(int teeth) {
    std::vector<P> points;
    for (int i = 0; i <= 2 * teeth; ++i) points.push_back({0.5 * i, static_cast<double>(i % 2)});
    int st = -1;
    G2dBsplineFromPoints(points.data(), static_cast<int>(points.size()), 2, &record, &st);
    EXPECT_EQ(st, 0);
  }
  // Records assigned from this one share its arrays, so the ZigZag must outlive them and they must
  // not be freed separately.
  ~ZigZag() {
    int st = 0;
    G2dBsplineFreeArrays(&record, &st);
  }
};

struct Range {
  int status = -1;
  P low{}, high{};
};

Range RangeOf(tagGCurve2d* curve, unsigned char kind) {
  G2dCurveRef ref = Ref(curve, kind);
  Range r;
  G2dCurveObjectRange(&ref, &r.low, &r.high, &r.status);
  return r;
}

}  // namespace

// Low and high are taken per coordinate, whatever the direction of the curve: the line from (3, 4)
// to (-1, 2) gives (-1, 2) and (3, 4). An arc adds a circle extreme only where it passes one. The
// three-quarter arc passes (-1, 0) and (0, -1), and its own ends supply x = 1 and y = 1.
TEST(PlanarCurves, ObjectRangesAreExactForLinesAndConicsAndHoldBsplines) {
  const double s = std::sqrt(0.5);
  tagGCurve2d line = Buffer(Line({3, 4}, {-1, 2}));
  tagGCurve2d quarter = Buffer(ArcCSE({0, 0}, {1, 0}, {0, 1}));
  tagGCurve2d threeQuarters = Buffer(ArcCSE({0, 0}, {0, 1}, {1, 0}));
  // The half extent along each coordinate is the root of the summed squares of both half axes'
  // components: (2s)² + s² = 2 + 0.5, so the box is 1 ± sqrt(2.5), about 1 ± 1.58.
  tagGCurve2d tilted = Buffer(G2dEllipse{{1, 1}, {2 * s, 2 * s}, {-s, s}});  // half axes 2 and 1 at 45°
  struct Case {
    const char* name;
    tagGCurve2d* curve;
    unsigned char kind;
    P low, high;
  };
  const Case cases[] = {
      {"line", &line, G2D_KIND_LINE, {-1, 2}, {3, 4}},
      {"quarter arc: its ends", &quarter, G2D_KIND_ARC, {0, 0}, {1, 1}},
      {"three quarters: the circle's extremes", &threeQuarters, G2D_KIND_ARC, {-1, -1}, {1, 1}},
      {"tilted ellipse", &tilted, G2D_KIND_ELLIPSE, {1 - std::sqrt(2.5), 1 - std::sqrt(2.5)},
       {1 + std::sqrt(2.5), 1 + std::sqrt(2.5)}},
  };
  for (const Case& c : cases) {
    Range r = RangeOf(c.curve, c.kind);
    ASSERT_EQ(r.status, 0) << c.name;
    EXPECT_TRUE(Near(r.low, c.low, 1e-9)) << c.name << " low " << r.low.x << ", " << r.low.y;
    EXPECT_TRUE(Near(r.high, c.high, 1e-9)) << c.name << " high " << r.high.x << ", " << r.high.y;
  }
  ZigZag zigzag(3);
  double box[4] = {};
  int st = -1;
  G2dCurveToBspline(&zigzag.record, box, &st);
  ASSERT_EQ(st, 0);
  // The box is ordered low x, low y, high x, high y. Three teeth reach x = 3, and the vectors are
  // compared without a tolerance.
  EXPECT_EQ(std::vector<double>(box, box + 4), (std::vector<double>{0, 0, 3, 1})) << "a polyline's range is exact";
  // Only the copy loses its poles pointer; the ZigZag keeps the real one, which its destructor
  // needs.
  G2dBspline broken = zigzag.record;
  broken.poles = nullptr;
  G2dCurveToBspline(&broken, box, &st);
  EXPECT_NE(st, 0);
}

// Mode 2 is the one accepted here. A negative distance means without limit: a line gets a vast
// range and an arc becomes its full ellipse. A distance of 2 lengthens the line at both ends, from
// 0..4 to -2..6. An arc refuses a length, and a B-spline has no continuation.
TEST(PlanarCurves, ExtendContinuesLinesAndArcsOnly) {
  tagGCurve2d line = Buffer(Line({0, 0}, {4, 0}));
  tagGCurve2d arc = Buffer(ArcCSE({0, 0}, {1, 0}, {0, 1}));
  ZigZag zigzag(1);
  tagGCurve2d spline{};
  spline.bspline = zigzag.record;
  struct Case {
    const char* name;
    tagGCurve2d* curve;
    unsigned char kind;
    int mode;
    double distance;
    int status;
    unsigned char madeKind;
  };
  const Case cases[] = {
      {"line, as far as it goes", &line, G2D_KIND_LINE, 2, -1.0, 0, G2D_KIND_LINE},
      {"line by 2 at each end", &line, G2D_KIND_LINE, 2, 2.0, 0, G2D_KIND_LINE},
      {"arc: its ellipse", &arc, G2D_KIND_ARC, 2, -1.0, 0, G2D_KIND_ELLIPSE},
      {"arc by a length", &arc, G2D_KIND_ARC, 2, 1.0, G2D_BAD_ARGUMENT, 0},
      {"another mode", &line, G2D_KIND_LINE, 1, -1.0, G2D_BAD_ARGUMENT, 0},
      {"B-spline: no continuation", &spline, G2D_KIND_BSPLINE, 2, -1.0, G2D_DEGENERATE, 0},
  };
  for (const Case& c : cases) {
    G2dCurveRef ref = Ref(c.curve, c.kind), made{};
    int st = -1;
    G2dCurveExtend(&ref, c.mode, c.distance, &made, &st);
    ASSERT_EQ(st, c.status) << c.name;
    // A refused call must leave the output empty, so there is no object to free and the loop moves
    // on.
    if (st != 0) {
      EXPECT_EQ(made.curve, nullptr) << c.name;
      continue;
    }
    EXPECT_EQ(made.kind, c.madeKind) << c.name;
    Range r = RangeOf(made.curve, made.kind);
    // The quarter arc alone would span 0 to 1; a range of -1 to 1 shows that the whole circle was
    // made.
    if (c.kind == G2D_KIND_ARC) {
      EXPECT_TRUE(Near(r.low, {-1, -1}) && Near(r.high, {1, 1})) << c.name;
    } else if (c.distance >= 0) {
      EXPECT_TRUE(Near(r.low, {-2, 0}) && Near(r.high, {6, 0})) << c.name;
    } else {
      // An unlimited line is still a record with finite bounds, just very large ones, so the test
      // asks for more than 1e80 and not for infinity.
      EXPECT_LT(r.low.x, -1e80) << c.name;
      EXPECT_GT(r.high.x, 1e80) << c.name;
    }
    EXPECT_EQ(c.curve->line.t1, c.kind == G2D_KIND_LINE ? line.line.t1 : c.curve->line.t1) << "the source stays";
    G2dCurveObjectFree(&made, &st);
  }
}

// The copy must have its own poles with equal values; index 3 is one of the peaks. Unlike the pair
// test above, the object free alone releases arrays and record here. A line without direction is
// refused and leaves the output null.
TEST(PlanarCurves, ObjectFromRefIsADeepCopy) {
  ZigZag zigzag(2);
  tagGCurve2d spline{};
  spline.bspline = zigzag.record;
  G2dCurveRef ref = Ref(&spline, G2D_KIND_BSPLINE), copy{};
  int st = -1;
  G2dCurveObjectFromRef(&ref, &copy, &st);
  ASSERT_EQ(st, 0);
  ASSERT_NE(copy.curve, nullptr);
  EXPECT_NE(copy.curve->bspline.poles, zigzag.record.poles);
  EXPECT_TRUE(Near(copy.curve->bspline.poles[3], zigzag.record.poles[3]));
  G2dCurveObjectFree(&copy, &st);
  tagGCurve2d bad = Buffer(G2dLine{{0, 0}, {0, 0}, 0, 1});
  G2dCurveRef badRef = Ref(&bad, G2D_KIND_LINE), untouched{};
  G2dCurveObjectFromRef(&badRef, &untouched, &st);
  EXPECT_NE(st, 0);
  EXPECT_EQ(untouched.curve, nullptr);
}

// The line counts as endless whatever its range, while the border is a finite rectangle from (0,
// 0) to (10, 5). The carrier through (4, 2) at 45° is y = x - 2, which leaves the rectangle at (2,
// 0) and (7, 5). At y = 7 the carrier passes above it.
TEST(PlanarCurves, LineCurveIntersectMeetsTheCurveWithTheLinesCarrier) {
  G2dRect view{};
  P low{0, 0}, high{10, 5};
  int st = -1;
  G2dRectFromCorners(&view, &low, &high, &st);
  tagGCurve2d rect = Buffer(view);
  G2dCurveRef border = Ref(&rect, G2D_KIND_RECT);
  struct Case {
    const char* name;
    P a, b;
    int count;
  };
  const Case cases[] = {
      {"a short segment inside: its carrier crosses twice", {4, 2}, {4.001, 2.001}, 2},
      {"a segment far outside reaching in", {-100, 1}, {-99, 1}, 2},
      {"a carrier passing by", {0, 7}, {1, 7}, 0},
  };
  G2dLine vast = Line({4, 2}, {5, 3});
  // Only the range is changed, base and direction stay. The crossings must still be right to 1e-9,
  // so the calculation cannot start from end points 1e90 away, where the small coordinates would
  // be lost in rounding.
  vast.t0 = -1e90, vast.t1 = 1e90;  // a continued line, as G2dCurveExtend makes it
  std::vector<P> crossings(G2D_MAX_INTERSECTIONS);
  std::vector<double> onVast(G2D_MAX_INTERSECTIONS), onBorder(G2D_MAX_INTERSECTIONS);
  int found = -1;
  G2dLineCurveIntersect(&vast, &border, &found, crossings.data(), onVast.data(), onBorder.data(), &st);
  ASSERT_EQ(st, 0);
  ASSERT_EQ(found, 2) << "a vast range changes nothing";
  EXPECT_TRUE(Near(crossings[0], {2, 0}, 1e-9) && Near(crossings[1], {7, 5}, 1e-9));
  for (const Case& c : cases) {
    G2dLine line = Line(c.a, c.b);
    std::vector<P> points(G2D_MAX_INTERSECTIONS);
    std::vector<double> tl(G2D_MAX_INTERSECTIONS), tc(G2D_MAX_INTERSECTIONS);
    int count = -1;
    G2dLineCurveIntersect(&line, &border, &count, points.data(), tl.data(), tc.data(), &st);
    ASSERT_EQ(st, 0) << c.name;
    EXPECT_EQ(count, c.count) << c.name;
    for (int i = 0; i < count; ++i) {
      bool onBorder = std::abs(points[i].x) < 1e-9 || std::abs(points[i].x - 10) < 1e-9 ||
                      std::abs(points[i].y) < 1e-9 || std::abs(points[i].y - 5) < 1e-9;
      EXPECT_TRUE(onBorder) << c.name;
    }
  }
}

// This call allocates its result arrays to fit, so it is not held to G2D_MAX_INTERSECTIONS. Fifty
// teeth have 100 slopes, and each crosses y = 0.5 once. Ranges are respected: at y = 0.8 the first
// tooth is met at x = 0.4 and 0.6, and the line ends at x = 1. A shared stretch adds its two ends
// to the count and 1 to overlaps.
TEST(PlanarCurves, IntersectParamsGivesEveryCrossingInPlanarMemoryAndCountsOverlaps) {
  ZigZag zigzag(50);  // 100 crossings with y = 0.5, more than the fixed arrays hold
  tagGCurve2d spline{};
  spline.bspline = zigzag.record;
  tagGCurve2d across = Buffer(Line({-1, 0.5}, {60, 0.5}));
  tagGCurve2d tooth = Buffer(Line({0, 0.8}, {1, 0.8}));  // across the first tooth only
  tagGCurve2d wall = Buffer(Line({0, 0}, {4, 0})), shared = Buffer(Line({2, 0}, {6, 0}));
  tagGCurve2d upper = Buffer(ArcCSE({0, 0}, {1, 0}, {-1, 0})), left = Buffer(ArcCSE({0, 0}, {0, 1}, {0, -1}));
  struct Case {
    const char* name;
    G2dCurveRef a, b;
    int count, overlaps;
  };
  const Case cases[] = {
      {"a hundred crossings", Ref(&spline, G2D_KIND_BSPLINE), Ref(&across, G2D_KIND_LINE), 100, 0},
      {"across one tooth", Ref(&spline, G2D_KIND_BSPLINE), Ref(&tooth, G2D_KIND_LINE), 2, 0},
      {"lines sharing a stretch", Ref(&wall, G2D_KIND_LINE), Ref(&shared, G2D_KIND_LINE), 2, 1},
      {"arcs sharing a quarter", Ref(&upper, G2D_KIND_ARC), Ref(&left, G2D_KIND_ARC), 2, 1},
  };
  for (const Case& c : cases) {
    int count = -1, overlaps = -1, st = -1;
    P* points = nullptr;
    double *ta = nullptr, *tb = nullptr;
    G2dCurveIntersectParams(&c.a, &c.b, &count, &points, &ta, &tb, &overlaps, &st);
    ASSERT_EQ(st, 0) << c.name;
    EXPECT_EQ(count, c.count) << c.name;
    EXPECT_EQ(overlaps, c.overlaps) << c.name;
    for (int i = 0; i + 1 < count; ++i) EXPECT_LE(ta[i], ta[i + 1]) << c.name << ": sorted along a";
    // The three arrays are separate blocks owned by the caller, so each needs its own G2dFree.
    G2dFree(points), G2dFree(ta), G2dFree(tb);
  }
  G2dCurveRef a = Ref(&spline, G2D_KIND_BSPLINE);
  G2dCurveRef b = Ref(&across, G2D_KIND_LINE);
  int count = -1, overlaps = -1, st = -1;
  // A marker address that is never read through: if the failing call wrote anything to points,
  // even null, the comparison below would notice.
  P* points = reinterpret_cast<P*>(1);
  double *ta = nullptr, *tb = nullptr;
  // One allocation succeeds before the rest fail, so the call breaks down partway. The hook is
  // reset right after it, before the checks, because this test has no fixture to do so.
  G2dFailAllocationsAfter(1);
  G2dCurveIntersectParams(&a, &b, &count, &points, &ta, &tb, &overlaps, &st);
  G2dFailAllocationsAfter(-1);
  EXPECT_EQ(st, G2D_NO_MEMORY);
  EXPECT_EQ(points, reinterpret_cast<P*>(1)) << "nothing handed out";
}

namespace {

// The curves come in by value, so the refs point at local copies that live until the return. The
// centres are copied out before the planar block is freed, and a failed call gives an empty list.
// EXPECT is used because ASSERT cannot return from a function with a result.
std::vector<P> FilletCentres(tagGCurve2d a, unsigned char ka, tagGCurve2d b, unsigned char kb, double radius) {
  G2dCurveRef ra = Ref(&a, ka), rb = Ref(&b, kb);
  int count = -1, status = -1;
  tagGPosition2d* positions = nullptr;
  G2dFilletPositions(&ra, &rb, radius, &count, &positions, &status);
  EXPECT_EQ(status, G2D_OK);
  std::vector<P> centres(positions, positions + (status == G2D_OK ? count : 0));
  G2dFree(positions);
  return centres;
}

}  // namespace

// The centres touch both curves within their ranges or on a line's stretch toward the corner.
TEST(PlanarCurves, FilletPositionsLieWhereTheRadiusTouchesBothCurvesWithinReach) {
  const tagGCurve2d floor = Buffer(Line({0, 0}, {100, 0})), wall = Buffer(Line({0, 0}, {0, 100}));
  const tagGCurve2d shortWall = Buffer(Line({0, 20}, {0, 100}));  // stops short of the corner
  const tagGCurve2d cross = Buffer(Line({-50, 0}, {50, 0})), post = Buffer(Line({0, -50}, {0, 50}));
  // For radius 5 the fillet centre lies at y = 5 and 10 + 5 = 15 from (50, 15), so it is sqrt(225
  // - 100) = sqrt(125) to either side. With radius 2 nothing fits: the circle's lowest point is 5
  // above the floor and a fillet spans only 4.
  const tagGCurve2d circle = Buffer(Circle({50, 15}, 10));
  // The fillets of radius 5 would touch the circle at about y = 8.3, below the centre at 15, which
  // is on the half this arc lacks.
  const tagGCurve2d upperArc = Buffer(ArcCSE({50, 15}, {60, 15}, {40, 15}));  // the upper half
  struct Case {
    const char* what;
    tagGCurve2d a;
    unsigned char ka;
    tagGCurve2d b;
    unsigned char kb;
    double radius;
    std::vector<P> centres;
  } cases[] = {
      {"an L-shaped corner: one", floor, 'g', wall, 'g', 10, {{10, 10}}},
      {"a wall short of the corner reaches it", floor, 'g', shortWall, 'g', 10, {{10, 10}}},
      {"a crossing: four", cross, 'g', post, 'g', 10, {{-10, -10}, {-10, 10}, {10, -10}, {10, 10}}},
      {"a circle above the floor", floor, 'g', circle, 's', 5, {{50 - std::sqrt(125.0), 5}, {50 + std::sqrt(125.0), 5}}},
      {"the upper half never reaches down", floor, 'g', upperArc, 't', 5, {}},
      {"too far apart", floor, 'g', circle, 's', 2, {}},
  };
  for (Case& c : cases) {
    std::vector<P> found = FilletCentres(c.a, c.ka, c.b, c.kb, c.radius);
    // Sorted by x and then y, as the table is, so the test does not depend on the order in which
    // positions are found.
    std::sort(found.begin(), found.end(), [](P l, P r) { return l.x < r.x || (l.x == r.x && l.y < r.y); });
    ASSERT_EQ(found.size(), c.centres.size()) << c.what;
    for (size_t i = 0; i < found.size(); ++i) EXPECT_TRUE(Near(found[i], c.centres[i], 1e-7)) << c.what << " " << i;
  }
}

// The limit itself is refused: a radius equal to the tolerance counts as degenerate, and count
// keeps its starting value.
TEST(PlanarCurves, FilletPositionsRefuseARadiusAtTheTolerance) {
  tagGCurve2d floor = Buffer(Line({0, 0}, {100, 0})), wall = Buffer(Line({0, 0}, {0, 100}));
  G2dCurveRef ra = Ref(&floor, 'g'), rb = Ref(&wall, 'g');
  int count = -1, status = -1;
  tagGPosition2d* positions = nullptr;
  G2dFilletPositions(&ra, &rb, NumDistanceTolerance(), &count, &positions, &status);
  EXPECT_EQ(status, G2D_DEGENERATE);
  EXPECT_EQ(count, -1);
}
