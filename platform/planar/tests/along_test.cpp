// Walking along one curve: ranges, points, lengths of parts both ways round, projection,
// parts and reversal, over every kind the walk reads.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "test_util.h"

namespace planar_test {
namespace {

// A curve of the walk with the record it owns (planar memory for B-splines, polylines and
// composites) and what the test knows of it.
struct Walked {
  std::string name;
  G2dCurveRef ref{};
  bool closed = false;
  double length = 0.0;      // the whole walk
  P from{}, to{};           // two points on it
  double fromTo = 0.0;      // the increasing walk's length between them
};

G2dCurveRef Own(const tagGCurve2d& record, unsigned char kind) {
  auto* copy = static_cast<tagGCurve2d*>(G2dAlloc(sizeof(tagGCurve2d)));
  *copy = record;
  return {copy, kind};
}

// The perimeter of an ellipse by a fine polygon (far finer than the tolerance asked).
double EllipsePerimeter(double a, double b) {
  constexpr int kSteps = 400000;
  double total = 0.0;
  for (int i = 0; i < kSteps; ++i) {
    const double t0 = 2 * kPi * i / kSteps, t1 = 2 * kPi * (i + 1) / kSteps;
    total += std::hypot(a * (std::cos(t1) - std::cos(t0)), b * (std::sin(t1) - std::sin(t0)));
  }
  return total;
}

G2dCurveRef Polyline(const std::vector<P>& points, bool closedFlag) {
  G2dCurveRef ref = Own(tagGCurve2d{}, G2D_KIND_POLYLINE);
  int st = -1;
  G2dKindHAlloc(static_cast<int>(points.size()), &ref.curve->polyline, &st);
  EXPECT_EQ(st, 0);
  std::copy(points.begin(), points.end(), ref.curve->polyline.points);
  ref.curve->polyline.closed = closedFlag ? 1 : 0;
  return ref;
}

std::vector<Walked> Curves() {
  std::vector<Walked> curves;
  curves.push_back({"line", Own(Buffer(Line({0, 0}, {3, 4})), G2D_KIND_LINE), false, 5.0, {0.6, 0.8}, {3, 4}, 4.0});
  curves.push_back({"arc", Own(Buffer(ArcCSE({0, 0}, {2, 0}, {0, 2})), G2D_KIND_ARC), false, kPi, {2, 0},
                    {std::sqrt(2.0), std::sqrt(2.0)}, kPi / 2});
  curves.push_back({"circle", Own(Buffer(Circle({1, 1}, 2)), G2D_KIND_ELLIPSE), true, 4 * kPi, {3, 1}, {1, 3}, kPi});
  {
    G2dEllipse e{{0, 0}, {3, 0}, {0, 1}};
    static const double quarter = EllipsePerimeter(3, 1) / 4;
    curves.push_back({"ellipse", Own(Buffer(e), G2D_KIND_ELLIPSE), true, 4 * quarter, {3, 0}, {0, 1}, quarter});
  }
  {
    const P square[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
    G2dCurveRef ref = Own(tagGCurve2d{}, G2D_KIND_BSPLINE);
    int st = -1;
    G2dBsplineFromPoints(square, 5, 2, &ref.curve->bspline, &st);
    EXPECT_EQ(st, 0);
    curves.push_back({"closed B-spline", ref, true, 4.0, {0.5, 0}, {1, 0.5}, 1.0});
  }
  curves.push_back({"closed polyline", Polyline({{0, 0}, {2, 0}, {2, 2}, {0, 2}}, true), true, 8.0, {1, 0}, {0, 1}, 6.0});
  {
    auto* list = static_cast<G2dCurveList*>(G2dAlloc(sizeof(tagGCurve2d)));
    list->curves = static_cast<G2dCurveRef*>(G2dAlloc(2 * sizeof(G2dCurveRef)));
    list->count = list->capacity = 2;
    // The arc runs against the travel (it ends where the line ends).
    list->curves[0] = Own(Buffer(Line({0, 0}, {2, 0})), G2D_KIND_LINE);
    list->curves[1] = Own(Buffer(ArcCSE({2, 1}, {2, 0}, {2, 2})), G2D_KIND_ARC);
    int st = -1;
    G2dCurveReverse(&list->curves[1], &st);
    EXPECT_EQ(st, 0);
    curves.push_back({"composite", {reinterpret_cast<tagGCurve2d*>(list), G2D_KIND_COMPOSITE}, false, 2 + kPi,
                      {1, 0}, {3, 1}, 1 + kPi / 2});
  }
  return curves;
}

class PlanarAlong : public ::testing::Test {
 protected:
  void TearDown() override {
    for (Walked& c : curves) {
      int st = -1;
      G2dCurveRefFree(&c.ref, &st);
      EXPECT_EQ(st, 0) << c.name;
    }
  }
  double Param(const G2dCurveRef& c, P p) {
    double t = 0;
    int st = -1;
    G2dCurveParamOfPoint(&c, &p, &t, &st);
    EXPECT_EQ(st, 0);
    return t;
  }
  P At(const G2dCurveRef& c, double t) {
    P p{};
    int st = -1;
    G2dCurvePointAtParam(&c, t, &p, &st);
    EXPECT_EQ(st, 0);
    return p;
  }
  double PartLength(const G2dCurveRef& c, P a, P b, P via) {
    double length = -1;
    int st = -1;
    G2dCurvePartLength(&c, &a, &b, 1, &via, &length, &st);
    EXPECT_EQ(st, 0);
    return length;
  }
  // A point just past a on the increasing walk, or just short of it on the decreasing one.
  P Step(const G2dCurveRef& c, P a, bool increasing) {
    double t0 = 0, t1 = 0, e = 0;
    int st = -1;
    G2dCurveParamRange(&c, &t0, &t1, &st);
    G2dCurveParamTolerance(&c, &e, &st);
    double t = Param(c, a) + (increasing ? 10 * e : -10 * e);
    if (t < t0) t += t1 - t0;
    if (t > t1) t -= t1 - t0;
    return At(c, t);
  }
  std::vector<Walked> curves = Curves();
};

TEST_F(PlanarAlong, TheLengthBetweenTwoPointsIsTheAnalyticOneAndBothWaysRoundMakeTheWhole) {
  for (const Walked& c : curves) {
    SCOPED_TRACE(c.name);
    int closed = -1, st = -1;
    G2dCurveIsClosed(&c.ref, &closed, &st);
    EXPECT_EQ(closed, c.closed ? 1 : 0);
    const double forward = PartLength(c.ref, c.from, c.to, Step(c.ref, c.from, true));
    EXPECT_NEAR(forward, c.fromTo, 1e-9 * c.length);
    const double backward = PartLength(c.ref, c.from, c.to, Step(c.ref, c.from, false));
    if (c.closed) {
      EXPECT_NEAR(forward + backward, c.length, 1e-9 * c.length);
    } else {
      EXPECT_NEAR(backward, forward, 1e-12);
    }
    EXPECT_EQ(PartLength(c.ref, c.from, c.from, c.to), 0.0);
  }
}

TEST_F(PlanarAlong, APartAcrossTheSeamOfAClosedCurveIsTheOneThroughTheViaPoint) {
  for (const Walked& c : curves) {
    if (!c.closed) continue;
    SCOPED_TRACE(c.name);
    double t0 = 0, t1 = 0;
    int st = -1;
    G2dCurveParamRange(&c.ref, &t0, &t1, &st);
    const double span = t1 - t0;
    // From just before the seam to just after it, the short way over the seam.
    const P a = At(c.ref, t1 - 0.05 * span), b = At(c.ref, t0 + 0.05 * span);
    const double shortWay = PartLength(c.ref, a, b, At(c.ref, t0));
    const double longWay = PartLength(c.ref, a, b, At(c.ref, t0 + 0.5 * span));
    EXPECT_LT(shortWay, longWay);
    EXPECT_NEAR(shortWay + longWay, c.length, 1e-9 * c.length);
    G2dCurveRef part{};
    G2dCurvePart(&c.ref, t1 - 0.05 * span, t0, t0 + 0.05 * span, &part, &st);
    ASSERT_EQ(st, 0);
    // The part runs through the seam: its own length is the short way.
    double pt0 = 0, pt1 = 0;
    G2dCurveParamRange(&part, &pt0, &pt1, &st);
    ASSERT_EQ(st, 0);
    EXPECT_NEAR(PartLength(part, At(part, pt0), At(part, pt1), At(part, 0.5 * (pt0 + pt1))), shortWay, 1e-9 * c.length);
    EXPECT_TRUE(Near(At(c.ref, t0), [&] {
      P seam = At(c.ref, t0), on = seam;
      G2dCurveProjectPoint(&part, &on, 1e-6, &st);
      EXPECT_EQ(st, 0);
      return on;
    }(), 1e-9));
    G2dCurveRefFree(&part, &st);
    EXPECT_EQ(st, 0);
  }
}

TEST_F(PlanarAlong, ProjectionPutsNearPointsOnTheCurveAndRefusesFarOnesAndOnesPastAnEnd) {
  const Walked& line = curves[0];
  P near{1.5 + 0.08, 2.0 - 0.06};  // 0.1 off the line
  int st = -1;
  G2dCurveProjectPoint(&line.ref, &near, 0.2, &st);
  EXPECT_EQ(st, 0);
  EXPECT_TRUE(Near(near, {1.5, 2.0}));
  P far{1.5 + 0.8, 2.0 - 0.6};
  G2dCurveProjectPoint(&line.ref, &far, 0.2, &st);
  EXPECT_EQ(st, G2D_NOT_ON_CURVE);
  EXPECT_TRUE(Near(far, {2.3, 1.4}));  // untouched
  P past{3.06, 4.08};  // 0.1 beyond the end, along the line
  G2dCurveProjectPoint(&line.ref, &past, 1.0, &st);
  EXPECT_EQ(st, G2D_NOT_ON_CURVE);
  P beside{1, 3};  // a closed curve never refuses a point within the zone
  G2dCurveProjectPoint(&curves[2].ref, &beside, 1.0, &st);
  EXPECT_EQ(st, 0);
  EXPECT_NEAR(Distance(beside, {1, 1}), 2.0, 1e-12);
}

TEST_F(PlanarAlong, OrientationFollowsTheSenseAndReversalTurnsItKeepingThePoints) {
  for (Walked& c : curves) {
    if (!c.closed) continue;
    SCOPED_TRACE(c.name);
    int before = -1, after = -1, st = -1;
    G2dCurveOrientation(&c.ref, &before, &st);
    EXPECT_EQ(before, 1);
    G2dCurveReverse(&c.ref, &st);
    ASSERT_EQ(st, 0);
    G2dCurveOrientation(&c.ref, &after, &st);
    EXPECT_EQ(after, 0);
    P on = c.from;
    G2dCurveProjectPoint(&c.ref, &on, 1e-9, &st);
    EXPECT_EQ(st, 0);
    // The increasing walk now runs the other way round.
    EXPECT_NEAR(PartLength(c.ref, c.from, c.to, Step(c.ref, c.from, true)), c.length - c.fromTo, 1e-9 * c.length);
  }
}

TEST_F(PlanarAlong, BadInputIsRefusedWithoutWriting) {
  double t0 = 7, t1 = 7;
  int st = -1;
  G2dCurveParamRange(nullptr, &t0, &t1, &st);
  EXPECT_EQ(st, G2D_BAD_ARGUMENT);
  tagGCurve2d rect = Buffer(G2dRect{{0, 0}, 1, 1, 0});
  G2dCurveRef unknown{&rect, G2D_KIND_RECT};
  G2dCurveParamRange(&unknown, &t0, &t1, &st);
  EXPECT_EQ(st, G2D_BAD_ARGUMENT);
  EXPECT_EQ(t0, 7);
  P p{};
  G2dCurvePointAtParam(&curves[0].ref, 99.0, &p, &st);
  EXPECT_EQ(st, G2D_BAD_ARGUMENT);
  G2dCurveRef part{};
  G2dCurvePart(&curves[2].ref, 1.0, 1.0, 1.0, &part, &st);
  EXPECT_EQ(st, G2D_DEGENERATE);
  EXPECT_EQ(part.curve, nullptr);
  double length = -1;
  G2dCurvePartLength(&curves[0].ref, &curves[0].from, &curves[0].to, 2, &curves[0].to, &length, &st);
  EXPECT_EQ(st, G2D_BAD_ARGUMENT);
  G2dFailAllocationsAfter(0);
  G2dCurvePart(&curves[0].ref, 1.0, 2.0, 3.0, &part, &st);
  G2dFailAllocationsAfter(-1);
  EXPECT_EQ(st, G2D_NO_MEMORY);
  EXPECT_EQ(part.curve, nullptr);
}

}  // namespace
}  // namespace planar_test
