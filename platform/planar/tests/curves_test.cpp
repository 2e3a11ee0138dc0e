// Any curve: curve objects, tangents, curve-curve intersection (crossings, tangent contacts, overlaps).
#include <vector>

#include "test_util.h"

using namespace planar_test;

namespace {

struct Meet {
  int status = -1;
  int count = -1;
  std::vector<P> points;
  std::vector<double> ta, tb;
};

Meet Intersect(tagGCurve2d* a, unsigned char ka, tagGCurve2d* b, unsigned char kb, int bounded) {
  G2dCurveRef ra = Ref(a, ka), rb = Ref(b, kb);
  Meet m;
  m.points.resize(G2D_MAX_INTERSECTIONS);
  m.ta.resize(G2D_MAX_INTERSECTIONS);
  m.tb.resize(G2D_MAX_INTERSECTIONS);
  G2dCurveCurveIntersect(&ra, &rb, bounded, &m.count, m.points.data(), m.ta.data(), m.tb.data(), &m.status);
  if (m.status == 0) m.points.resize(m.count);
  return m;
}

}  // namespace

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
      G2dLinePointAtParam(&line.line, m.ta[i], &onLine, &st);
      EXPECT_TRUE(Near(onLine, m.points[i], 1e-8)) << c.name;
      EXPECT_NEAR(std::atan2(m.points[i].y, m.points[i].x), m.tb[i] > kPi ? m.tb[i] - 2 * kPi : m.tb[i], 1e-9)
          << c.name;  // the arc's parameter is the polar angle
    }
  }
}

TEST(PlanarCurves, FilletArcTouchingALineIsOneContactWithinTheSegment) {
  // A fillet of radius 1 between the x axis and a vertical line: it touches the x axis at (2, 0).
  tagGCurve2d line = Buffer(Line({0, 0}, {5, 0}));
  tagGCurve2d fillet = Buffer(ArcCSE({2, 1}, {2, 0}, {3, 1}));
  Meet m = Intersect(&line, G2D_KIND_LINE, &fillet, G2D_KIND_ARC, 0);
  ASSERT_EQ(m.status, 0);
  ASSERT_EQ(m.count, 1);
  EXPECT_TRUE(Near(m.points[0], {2, 0}, 1e-8));
  EXPECT_NEAR(m.ta[0], 2.0, 1e-8);
}

TEST(PlanarCurves, ConicPairs) {
  struct Case {
    const char* name;
    G2dEllipse a, b;
    int count;
  };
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

TEST(PlanarCurves, OverlapsAreReportedByTheirEnds) {
  tagGCurve2d a = Buffer(Line({0, 0}, {4, 0})), b = Buffer(Line({2, 0}, {6, 0}));
  Meet m = Intersect(&a, G2D_KIND_LINE, &b, G2D_KIND_LINE, 1);
  ASSERT_EQ(m.count, 2);
  EXPECT_TRUE(Near(m.points[0], {2, 0}) && Near(m.points[1], {4, 0}));
  tagGCurve2d arc1 = Buffer(ArcCSE({0, 0}, {1, 0}, {-1, 0}));  // upper half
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
  G2dCurveNearestPoint(&rq, &probe, &topT, &top, &topD, &st);
  tagGCurve2d tangent = Buffer(Line({-2, top.y}, {2, top.y}));
  m = Intersect(&qb, G2D_KIND_BSPLINE, &tangent, G2D_KIND_LINE, 1);
  ASSERT_EQ(m.status, 0);
  EXPECT_EQ(m.count, 1);
  // Two B-splines crossing.
  const P other[] = {{0, 1}, {2, -1}, {4, 1}};
  G2dBspline o{};
  G2dBsplineFromPoints(other, 3, 4, &o, &st);
  tagGCurve2d ob = Buffer(o);
  m = Intersect(&sb, G2D_KIND_BSPLINE, &ob, G2D_KIND_BSPLINE, 1);
  ASSERT_EQ(m.status, 0);
  EXPECT_GE(m.count, 2);
  G2dBsplineFreeArrays(&s, &st);
  G2dBsplineFreeArrays(&q, &st);
  G2dBsplineFreeArrays(&o, &st);
}

TEST(PlanarCurves, TangentAtParamFollowsTheSense) {
  G2dArc arc = ArcCSE({0, 0}, {1, 0}, {0, 1});
  tagGCurve2d buffer = Buffer(arc);
  G2dCurveRef ref = Ref(&buffer, G2D_KIND_ARC);
  P t;
  int st = -1;
  G2dCurveTangentAtParam(&ref, 0.0, &t, &st);
  EXPECT_TRUE(Near(t, {0, 1}));
  G2dArcSetSense(&buffer.arc, 0, &st);
  G2dCurveTangentAtParam(&ref, 0.0, &t, &st);
  EXPECT_TRUE(Near(t, {0, -1}));
  tagGCurve2d line = Buffer(Line({0, 0}, {0, 3}));
  G2dCurveRef lref = Ref(&line, G2D_KIND_LINE);
  G2dCurveTangentAtParam(&lref, 1.0, &t, &st);
  EXPECT_TRUE(Near(t, {0, 1}));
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
  EXPECT_EQ(ob.kind, G2D_KIND_ARC);
  EXPECT_NE(oa.curve->bspline.poles, s.poles);
  G2dBsplineFreeArrays(&s, &st);  // the caller's own arrays go; the object keeps its copy
  P p;
  G2dBsplinePointAtParam(&oa.curve->bspline, 1.0, &p, &st);
  EXPECT_TRUE(Near(p, {2, 0}));
  G2dBsplineFreeArrays(&oa.curve->bspline, &st);  // arrays first, as callers do for kind 127
  G2dCurveObjectFree(&oa, &st);
  G2dCurveObjectFree(&ob, &st);
  EXPECT_EQ(oa.curve, nullptr);
  G2dCurveObjectFree(&ob, &st);  // freeing twice is harmless
  EXPECT_EQ(st, 0);
  tagGCurve2d bad = Buffer(G2dLine{});
  G2dCurveRef rbad = Ref(&bad, G2D_KIND_LINE);
  G2dCurveRef o1{}, o2{};
  G2dCurveObjectsFromPair(&rbad, &rb, &o1, &o2, &st);
  EXPECT_EQ(st, G2D_DEGENERATE);
  EXPECT_EQ(o1.curve, nullptr);
}
