// Garbage in: random records mixing NaN, infinities, zeros, huge and tiny values go through every query;
// a call either reports a non-zero status or hands out finite values, and never crashes.
#include <cmath>
#include <limits>
#include <random>

#include "test_util.h"

using namespace planar_test;

namespace {

// Feeds random records, many with NaN, infinite or extreme fields, to the planar calls and checks
// whatever they report as successful. Garbage draws the numbers from a fixed seed, so a failure
// can be repeated as long as the order of draws stays the same. Each result is examined only after
// a zero status, because a refused call promises nothing about its outputs. A second test passes
// null pointers and expects a status instead of a crash.
class Garbage {
 public:
  double Value() {
    static const double specials[] = {0.0, -0.0, 1e-300, -1e-12, 1e-8, 1.0, -3.5, 1e3, 1e99, 1e101, -1e300,
                                      std::numeric_limits<double>::infinity(),
                                      std::numeric_limits<double>::quiet_NaN()};
    // Sixteen equally likely picks: the first 13 select a table entry and the other three give an
    // ordinary number between -10 and 10. The 13 below must equal the table's length, so adding a
    // special value means changing both bounds.
    std::uniform_int_distribution<int> pick(0, 15);
    int i = pick(rng_);
    if (i < 13) return specials[i];
    return std::uniform_real_distribution<double>(-10, 10)(rng_);
  }
  // Braces evaluate left to right, so x is always drawn before y and the sequence stays
  // repeatable.
  P Point() { return {Value(), Value()}; }

 private:
  std::mt19937_64 rng_{31337};
};

bool Ok(P p) { return std::isfinite(p.x) && std::isfinite(p.y); }

}  // namespace

TEST(PlanarRobustness, GarbageRecordsNeverGiveNonFiniteResults) {
  Garbage g;
  for (int i = 0; i < 4000; ++i) {
    int st = -1;
    P p = g.Point(), q = g.Point(), r = g.Point(), out{};
    double d = g.Value(), x = 0, y = 0;
    G2dLine line{g.Point(), g.Point(), g.Value(), g.Value()};
    // This raw record is the input for the arc queries, while madeArc receives the constructors'
    // results. Keeping them apart stops a successful constructor from replacing the garbage under
    // test.
    G2dArc arc{{g.Point(), g.Point(), g.Point()}, g.Value(), g.Value()};
    G2dLine madeLine{};
    G2dArc madeArc{};
    G2dEllipse madeEllipse{};

    G2dLineFromPoints(&madeLine, &p, &q, &st);
    if (st == 0) { EXPECT_TRUE(Ok(madeLine.base) && Ok(madeLine.direction)); }
    G2dLineFromPointDirection(&madeLine, &p, &q, d, g.Value(), &st);
    if (st == 0) { EXPECT_TRUE(Ok(madeLine.direction) && std::isfinite(madeLine.t1)); }
    G2dLineParamOfPoint(&line, &p, &x, &st);
    if (st == 0) { EXPECT_TRUE(std::isfinite(x)); }
    G2dLinePointAtParam(&line, d, &out, &st);
    if (st == 0) { EXPECT_TRUE(Ok(out)); }
    G2dLinePointDistance(&line, &p, &out, &x, &st);
    if (st == 0) { EXPECT_TRUE(Ok(out) && std::isfinite(x)); }
    int count = 0, coincident = 0;
    G2dLine other{g.Point(), g.Point(), g.Value(), g.Value()};
    G2dLineLineIntersect(&line, &other, 1, &count, &out, &x, &y, &coincident, &st);
    // Success alone is not enough here: lines may validly have no single crossing, so the point
    // and parameters are read only when one was reported.
    if (st == 0 && count == 1) { EXPECT_TRUE(Ok(out) && std::isfinite(x) && std::isfinite(y)); }

    G2dArcFromThreePoints(&p, &q, &r, &madeArc, &st);
    if (st == 0) { EXPECT_TRUE(Ok(madeArc.ellipse.centre) && std::isfinite(madeArc.end)); }
    G2dArcFromStartRadiusEnd(&p, d, &q, &r, &madeArc, &st);
    if (st == 0) { EXPECT_TRUE(Ok(madeArc.ellipse.centre)); }
    G2dArcTangentToLineAtPoint(&line, &p, &q, &madeArc, &st);
    if (st == 0) { EXPECT_TRUE(Ok(madeArc.ellipse.centre) && Ok(madeArc.ellipse.minor)); }
    G2dEllipseFromCenterAxes(&p, d, g.Value(), g.Value(), &madeEllipse, &st);
    if (st == 0) { EXPECT_TRUE(Ok(madeEllipse.major) && Ok(madeEllipse.minor)); }
    G2dArcSweepAngle(&arc, &x, &st);
    // A sweep also has to be strictly positive; a finite zero or negative angle counts as a
    // failure.
    if (st == 0) { EXPECT_TRUE(std::isfinite(x) && x > 0.0); }
    G2dArcAngleOfPoint(&arc, &p, &x, &st);
    if (st == 0) { EXPECT_TRUE(std::isfinite(x)); }
    G2dArcPointAtSweepFraction(&arc, d, &out, &st);
    if (st == 0) { EXPECT_TRUE(Ok(out)); }
    // This call and the next change arc in place, so the intersection further down may receive
    // updated start and end values rather than the ones first drawn.
    G2dArcSetSweepAngle(&arc, d, &st);
    if (st == 0) { EXPECT_TRUE(std::isfinite(arc.start) && std::isfinite(arc.end)); }
    G2dArcSetEndPoints(&arc, &p, &q, &st);
    if (st == 0) { EXPECT_TRUE(std::isfinite(arc.start) && std::isfinite(arc.end)); }

    tagGCurve2d a{}, b{};
    a.arc = arc;
    b.line = line;
    // An arc record begins with its ellipse, so the same buffer can be read under either tag. Odd
    // rounds use the arc and even rounds the full ellipse.
    G2dCurveRef ra{&a, static_cast<unsigned char>(i % 2 ? G2D_KIND_ARC : G2D_KIND_ELLIPSE)};
    G2dCurveRef rb{&b, G2D_KIND_LINE};
    P pts[G2D_MAX_INTERSECTIONS];
    double ta[G2D_MAX_INTERSECTIONS], tb[G2D_MAX_INTERSECTIONS];
    // Every third round is bounded. Together with the alternating kind, six consecutive rounds
    // cover all four combinations.
    G2dCurveCurveIntersect(&ra, &rb, i % 3 == 0, &count, pts, ta, tb, &st);
    if (st == 0) {
      // Only the first count entries are meaningful; the rest of these arrays is uninitialised and
      // must not be read.
      for (int k = 0; k < count; ++k) EXPECT_TRUE(Ok(pts[k]) && std::isfinite(ta[k]) && std::isfinite(tb[k]));
    }
    G2dCurveNearestPoint(&ra, &p, &x, &out, &y, &st);
    if (st == 0) { EXPECT_TRUE(Ok(out) && std::isfinite(x) && std::isfinite(y)); }
    G2dCurveTangentAtParam(&rb, d, &out, &st);
    if (st == 0) { EXPECT_TRUE(Ok(out)); }
  }
}

TEST(PlanarRobustness, NullPointersGiveStatus) {
  int st = -1;
  G2dLineFromPoints(nullptr, nullptr, nullptr, &st);
  EXPECT_EQ(st, G2D_BAD_ARGUMENT);
  G2dArcCenter(nullptr, nullptr, &st);
  EXPECT_EQ(st, G2D_BAD_ARGUMENT);
  G2dEllipseIsValid(nullptr, nullptr, &st);
  EXPECT_EQ(st, G2D_BAD_ARGUMENT);
  G2dBsplineFreeArrays(nullptr, &st);
  EXPECT_EQ(st, G2D_BAD_ARGUMENT);
  G2dCurveCurveIntersect(nullptr, nullptr, 0, nullptr, nullptr, nullptr, nullptr, &st);
  EXPECT_EQ(st, G2D_BAD_ARGUMENT);
  // There is nothing to compare here; returning without a crash is the whole check.
  G2dLineLength(nullptr, nullptr, nullptr);  // a null status is allowed too
}
