// B-splines: memory ownership, interpolation, nodes, Bezier form round trip, end tangents, validity.
#include <cstdlib>
#include <vector>

#include "test_util.h"

using namespace planar_test;

namespace {

// Owns a record's arrays for the length of a test.
struct Spline {
  // Starts zeroed, so the destructor finds null arrays when a test leaves before allocating or
  // when the call under test is refused.
  G2dBspline rec{};
  // Copying a Spline would make two destructors free one set of arrays, so each one must stay
  // where it was created.
  ~Spline() {
    int st = 0;
    G2dBsplineFreeArrays(&rec, &st);
  }
};

P At(const G2dBspline& b, double t) {
  P p{};
  int st = -1;
  G2dBsplinePointAtParam(&b, t, &p, &st);
  EXPECT_EQ(st, 0);
  return p;
}

}  // namespace

TEST(PlanarBsplines, AllocFreeAndDeleteOwnTheArrays) {
  Spline s;
  int st = -1;
  // The arguments are the pole count, the order and whether there are weights; the 3, 4 call below
  // is refused because 3 poles cannot carry order 4.
  G2dBsplineAlloc(4, 4, 0, &s.rec, &st);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(s.rec.order, 4);
  EXPECT_EQ(s.rec.poleCount, 4);
  EXPECT_EQ(s.rec.weights, nullptr);
  int valid = -1;
  G2dBsplineIsValid(&s.rec, &valid, &st);
  EXPECT_EQ(valid, 0);  // all poles at the origin: no extent
  G2dBsplineFreeArrays(&s.rec, &st);
  EXPECT_EQ(s.rec.poles, nullptr);
  G2dBsplineFreeArrays(&s.rec, &st);  // a second free finds nothing to free
  EXPECT_EQ(st, 0);
  G2dBsplineAlloc(3, 4, 0, &s.rec, &st);
  EXPECT_EQ(st, G2D_DEGENERATE);  // fewer poles than the order
  // An engine-style heap record handed over and deleted with its arrays.
  auto* heap = static_cast<G2dBspline*>(std::malloc(sizeof(G2dBspline)));
  // malloc leaves the record's bytes unset, so this call has to treat it as pure output. Delete
  // then releases both the arrays and the record, which is why no free follows.
  G2dBsplineAlloc(5, 3, 1, heap, &st);
  ASSERT_EQ(st, 0);
  EXPECT_NE(heap->weights, nullptr);
  G2dBsplineDelete(heap, &st);
  EXPECT_EQ(st, 0);
}

TEST(PlanarBsplines, FromPointsInterpolatesAndCubicNodesAreThePoints) {
  const P pts[] = {{0, 0}, {1, 2}, {3, 3}, {4, 1}, {6, 0}};
  struct Case {
    int order;
    int poles;
  };
  for (Case c : {Case{2, 5}, Case{3, 7}, Case{4, 7}, Case{5, 7}}) {
    Spline s;
    int st = -1;
    G2dBsplineFromPoints(pts, 5, c.order, &s.rec, &st);
    ASSERT_EQ(st, 0) << c.order;
    EXPECT_EQ(s.rec.poleCount, c.poles) << c.order;
    int valid = 0;
    G2dBsplineIsValid(&s.rec, &valid, &st);
    EXPECT_EQ(valid, 1);
    EXPECT_TRUE(Near(At(s.rec, 0.0), pts[0]));
    EXPECT_TRUE(Near(At(s.rec, 1.0), pts[4]));
    // Every point lies on the curve.
    for (const P& p : pts) {
      tagGCurve2d buffer = Buffer(s.rec);
      G2dCurveRef ref = Ref(&buffer, G2D_KIND_BSPLINE);
      double t, d;
      P foot;
      // The parameter at which a point is reached is not known to the test, so the nearest point
      // is asked for and its distance d must vanish within 1e-9.
      G2dCurveNearestPoint(&ref, &p, &t, &foot, &d, &st);
      EXPECT_LT(d, 1e-9) << "order " << c.order;
    }
  }
  // The cubic's Bezier nodes are the data points.
  Spline s, bez;
  int st = -1;
  G2dBsplineFromPoints(pts, 5, 4, &s.rec, &st);
  // With simple interior knots, n poles of order k have n - k + 1 spans, and each Bezier span adds
  // k - 1 poles to one shared start: 4 spans of 3 poles plus 1 make 13.
  G2dBsplineAlloc((7 - 4 + 1) * 3 + 1, 4, 0, &bez.rec, &st);
  G2dBsplineToBezierForm(&s.rec, &bez.rec, &st);
  ASSERT_EQ(st, 0);
  ASSERT_EQ(bez.rec.poleCount, 13);
  // Neighbouring spans share a pole, so the joints sit at 0, 3, 6, 9 and 12; the poles between
  // them are handles, which need not be data points.
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(Near(bez.rec.poles[3 * i], pts[i])) << i;
}

TEST(PlanarBsplines, FromPointsDegenerateInput) {
  Spline s;
  int st = -1;
  const P same[] = {{1, 1}, {1, 1}, {1, 1}};
  G2dBsplineFromPoints(same, 3, 4, &s.rec, &st);
  EXPECT_EQ(st, G2D_DEGENERATE);
  const P two[] = {{0, 0}, {3, 0}};
  G2dBsplineFromPoints(two, 2, 5, &s.rec, &st);  // five needs at least three points
  EXPECT_EQ(st, G2D_DEGENERATE);
  const P nan[] = {{0, 0}, {NAN, 0}};
  G2dBsplineFromPoints(nan, 2, 2, &s.rec, &st);
  EXPECT_EQ(st, G2D_BAD_ARGUMENT);
  // Duplicate neighbours are dropped rather than refused.
  const P dup[] = {{0, 0}, {1, 1}, {1, 1}, {2, 0}};
  G2dBsplineFromPoints(dup, 4, 4, &s.rec, &st);
  EXPECT_EQ(st, 0);
  // One of the two (1, 1) points goes, leaving three, and a cubic through three points has 3 + 2 =
  // 5 poles.
  EXPECT_EQ(s.rec.poleCount, 5);
}

TEST(PlanarBsplines, ClosedPointListGivesAClosedSmoothCurve) {
  const P pts[] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}};
  Spline s;
  int st = -1, closed = 0;
  G2dBsplineFromPoints(pts, 5, 4, &s.rec, &st);
  ASSERT_EQ(st, 0);
  G2dBsplineIsClosed(&s.rec, &closed, &st);
  EXPECT_EQ(closed, 1);
  tagGCurve2d buffer = Buffer(s.rec);
  G2dCurveRef ref = Ref(&buffer, G2D_KIND_BSPLINE);
  P t0, t1;
  G2dCurveTangentAtParam(&ref, 0.0, &t0, &st);
  G2dCurveTangentAtParam(&ref, 1.0, &t1, &st);
  EXPECT_TRUE(Near(t0, t1, 1e-9));  // one tangent at the seam
  const P open[] = {{0, 0}, {1, 1}, {2, 0}};
  Spline o;
  G2dBsplineFromPoints(open, 3, 4, &o.rec, &st);
  // closed still holds 1 from the first curve, so the check also fails if this call writes
  // nothing.
  G2dBsplineIsClosed(&o.rec, &closed, &st);
  EXPECT_EQ(closed, 0);
}

TEST(PlanarBsplines, BezierFormRoundTripKeepsTheCurve) {
  const P pts[] = {{0, 0}, {1, 3}, {4, 4}, {6, 1}, {8, 2}, {9, 0}};
  Spline s, bez;
  int st = -1;
  G2dBsplineFromPoints(pts, 6, 4, &s.rec, &st);
  int n = s.rec.poleCount, k = s.rec.order;
  // The caller has to supply the room: six points give a cubic of n = 8 poles, hence 5 spans and 5
  // * 3 + 1 = 16 poles.
  G2dBsplineAlloc((n - k + 1) * (k - 1) + 1, k, 0, &bez.rec, &st);
  G2dBsplineToBezierForm(&s.rec, &bez.rec, &st);
  ASSERT_EQ(st, 0);
  for (double t = 0; t <= 1.0; t += 0.05) EXPECT_TRUE(Near(At(s.rec, t), At(bez.rec, t), 1e-10)) << t;
  G2dBsplineFromBezierForm(&bez.rec, &st);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(bez.rec.poleCount, n);  // every inserted knot came out again
  for (double t = 0; t <= 1.0; t += 0.05) EXPECT_TRUE(Near(At(s.rec, t), At(bez.rec, t), 1e-9)) << t;
  // A moved Bezier pole makes a corner that stays.
  G2dBsplineToBezierForm(&s.rec, &bez.rec, &st);
  // Pole 4 is the handle after the joint at pole 3. Raising it alone breaks the common tangent
  // there, so that joint's knots cannot all be removed and more than n poles remain. The refill
  // above also counts on the record keeping its original room after its pole count had dropped to
  // n.
  bez.rec.poles[4].y += 1.0;
  G2dBsplineFromBezierForm(&bez.rec, &st);
  EXPECT_GT(bez.rec.poleCount, n);
  // Too small a target record is refused.
  Spline tiny;
  G2dBsplineAlloc(4, 4, 0, &tiny.rec, &st);
  G2dBsplineToBezierForm(&s.rec, &tiny.rec, &st);
  EXPECT_EQ(st, G2D_BAD_ARGUMENT);
}

TEST(PlanarBsplines, RationalCurveIsExactCircle) {
  // A quarter circle as a rational quadratic.
  Spline s;
  int st = -1;
  G2dBsplineAlloc(3, 3, 1, &s.rec, &st);
  s.rec.poles[0] = {1, 0};
  s.rec.poles[1] = {1, 1};
  s.rec.poles[2] = {0, 1};
  // The cosine of 45 degrees is the middle weight a quarter circle needs when the end weights are
  // 1; those are not set here, so the test relies on Alloc filling them.
  s.rec.weights[1] = std::sqrt(0.5);
  for (double t = 0; t <= 1.0; t += 0.1) EXPECT_NEAR(std::hypot(At(s.rec, t).x, At(s.rec, t).y), 1.0, 1e-12);
  Spline bez;
  G2dBsplineAlloc(3, 3, 1, &bez.rec, &st);
  G2dBsplineToBezierForm(&s.rec, &bez.rec, &st);
  ASSERT_EQ(st, 0);
  EXPECT_TRUE(Near(At(bez.rec, 0.5), At(s.rec, 0.5)));
}

TEST(PlanarBsplines, TangentLineBezierNodesAndEndTangent) {
  Spline bez;
  int st = -1;
  G2dBsplineAlloc(4, 4, 0, &bez.rec, &st);
  P p0{0, 0}, p1{3, 3}, dir{1, 0};
  G2dLine guide{};
  G2dLineFromPointDirection(&guide, &p0, &dir, -1, 1, &st);
  // The guide line supplies the direction at p0, so the curve must leave along (1, 0) although the
  // chord to p1 points along (1, 1).
  G2dBezierFromTangentLine(&guide, &p0, &p1, &bez.rec, &st);
  ASSERT_EQ(st, 0);
  tagGCurve2d buffer = Buffer(bez.rec);
  G2dCurveRef ref = Ref(&buffer, G2D_KIND_BSPLINE);
  P t;
  G2dCurveTangentAtParam(&ref, 0.0, &t, &st);
  EXPECT_TRUE(Near(t, {1, 0}));
  EXPECT_TRUE(Near(At(bez.rec, 1.0), p1));
  double nodes[4];
  int count = 0;
  // The 4 is the room in nodes. The later call offers 2, which must be refused with count left at
  // 4 instead of giving a cut-off list.
  G2dBsplineNodeList(&bez.rec, 4, nodes, &count, &st);
  ASSERT_EQ(count, 4);
  EXPECT_NEAR(nodes[1], 1.0 / 3.0, 1e-15);
  P n1;
  G2dBsplineNodePoint(&bez.rec, nodes[1], &n1, &st);
  EXPECT_TRUE(Near(n1, At(bez.rec, nodes[1])));
  G2dBsplineNodeList(&bez.rec, 2, nodes, &count, &st);
  EXPECT_EQ(st, G2D_BAD_ARGUMENT);
  EXPECT_EQ(count, 4);
  G2dBezierFromTangentLine(&guide, &p0, &p0, &bez.rec, &st);
  EXPECT_EQ(st, G2D_DEGENERATE);
  // End tangent on an interpolating cubic: it still passes through its points.
  const P pts[] = {{0, 0}, {2, 1}, {4, 0}, {6, 1}};
  Spline s;
  G2dBsplineFromPoints(pts, 4, 4, &s.rec, &st);
  P up{0, 1};
  G2dBsplineSetEndTangent(&up, 0, &s.rec, &st);
  ASSERT_EQ(st, 0);
  tagGCurve2d sb = Buffer(s.rec);
  G2dCurveRef sref = Ref(&sb, G2D_KIND_BSPLINE);
  G2dCurveTangentAtParam(&sref, 0.0, &t, &st);
  EXPECT_TRUE(Near(t, {0, 1}));
  for (const P& p : pts) {
    double param, d;
    P foot;
    G2dCurveNearestPoint(&sref, &p, &param, &foot, &d, &st);
    EXPECT_LT(d, 1e-9);
  }
  P zero{0, 0};
  G2dBsplineSetEndTangent(&zero, 0, &s.rec, &st);
  EXPECT_EQ(st, G2D_DEGENERATE);
}

TEST(PlanarBsplines, MalformedRecordsGiveStatus) {
  Spline s;
  int st = -1;
  const P pts[] = {{0, 0}, {1, 1}, {2, 0}};
  G2dBsplineFromPoints(pts, 3, 4, &s.rec, &st);
  P p;
  G2dBsplinePointAtParam(&s.rec, 1.5, &p, &st);
  EXPECT_EQ(st, G2D_BAD_ARGUMENT);
  // A plain copy borrows the arrays of s and has no destructor, so s stays the one owner and its
  // own record is not changed.
  G2dBspline broken = s.rec;
  broken.knots = nullptr;
  int closed = -1, valid = -1;
  G2dBsplineIsClosed(&broken, &closed, &st);
  EXPECT_EQ(st, G2D_BAD_ARGUMENT);
  G2dBsplineIsValid(&broken, &valid, &st);
  EXPECT_EQ(valid, 0);
  // Three poles under order 4 are too few to make a curve, so the point query answers degenerate,
  // whereas the null array above is a bad argument.
  G2dBspline few = s.rec;
  few.poleCount = 3;
  G2dBsplinePointAtParam(&few, 0.5, &p, &st);
  EXPECT_EQ(st, G2D_DEGENERATE);
  G2dBspline descending = s.rec;
  std::vector<double> knots(descending.knots, descending.knots + descending.poleCount + descending.order);
  // 5 poles of order 4 have 9 knots, and -1 at index 5 drops below the knots before it, which
  // breaks the rising order. The vector keeps the change out of the knots of s.
  knots[5] = -1.0;
  descending.knots = knots.data();
  G2dBsplineIsValid(&descending, &valid, &st);
  EXPECT_EQ(valid, 0);
}

namespace {

// The point of a curve at the fraction s of its domain.
P AtDomainFraction(const G2dBspline& b, double s) {
  // The domain can be narrower than the knot range. With 5 poles, order 3 and knots 2, 2.5 up to
  // 5.5 it runs from knots[2] = 3 to knots[5] = 4.5.
  const double a = b.knots[b.order - 1], e = b.knots[b.poleCount];
  return At(b, a + s * (e - a));
}

// Curves to cut: a polyline, a cubic through points, a quintic, a rational quarter circle and a
// curve whose knots do not run from 0 to 1 and are not clamped.
void SplitSubjects(std::vector<Spline>* out) {
  const P pts[] = {{0, 0}, {1, 3}, {4, 4}, {6, 1}, {8, 2}, {9, 0}, {12, 5}};
  int st = -1;
  for (int order : {2, 4, 6}) {
    out->emplace_back();
    G2dBsplineFromPoints(pts, 7, order, &out->back().rec, &st);
    ASSERT_EQ(st, 0) << order;
  }
  out->emplace_back();
  G2dBsplineAlloc(3, 3, 1, &out->back().rec, &st);
  out->back().rec.poles[0] = {1, 0};
  out->back().rec.poles[1] = {1, 1};
  out->back().rec.poles[2] = {0, 1};
  out->back().rec.weights[1] = std::sqrt(0.5);
  out->emplace_back();
  G2dBspline& open = out->back().rec;
  G2dBsplineAlloc(5, 3, 0, &open, &st);
  for (int i = 0; i < 5; ++i) open.poles[i] = pts[i];
  for (int i = 0; i < 8; ++i) open.knots[i] = 2.0 + 0.5 * i;  // uniform, unclamped, domain [3, 4.5]
}

}  // namespace

// Property: at any parameter inside the domain, the two parts meet at the curve's point there
// and together trace the curve: the first part is the curve before the cut, the second after.
TEST(PlanarBsplines, SplitPartsMeetAtTheCutAndTogetherTraceTheCurve) {
  std::vector<Spline> subjects;
  // Five subjects are added; without this room the vector would grow by copying Splines and
  // destroying the originals, freeing arrays the copies still point to.
  subjects.reserve(8);
  SplitSubjects(&subjects);
  for (size_t n = 0; n < subjects.size(); ++n) {
    const G2dBspline& curve = subjects[n].rec;
    const double a = curve.knots[curve.order - 1], e = curve.knots[curve.poleCount];
    std::vector<double> cuts{0.013, 0.37, 0.5, 0.81, 0.994};
    // The quarter circle has a single span, so this comes out as 1 and is left out; the unclamped
    // curve gives (3.5 - 3) / 1.5 = 1/3.
    const double atKnot = (curve.knots[curve.order] - a) / (e - a);
    if (atKnot > 0.0 && atKnot < 1.0) cuts.push_back(atKnot);  // at a knot the curve already has
    for (double fraction : cuts) {
      const double u = a + fraction * (e - a);
      Spline first, second;
      int st = -1;
      G2dBsplineSplit(&curve, u, &first.rec, &second.rec, &st);
      ASSERT_EQ(st, 0) << n << " at " << fraction;
      EXPECT_EQ(first.rec.order, curve.order);
      EXPECT_EQ(second.rec.rational, curve.rational);
      const P cut = At(curve, u);
      EXPECT_TRUE(Near(AtDomainFraction(first.rec, 1.0), cut, 1e-12)) << n << " first ends at the cut";
      EXPECT_TRUE(Near(AtDomainFraction(second.rec, 0.0), cut, 1e-12)) << n << " second starts there";
      EXPECT_TRUE(Near(AtDomainFraction(first.rec, 0.0), AtDomainFraction(curve, 0.0), 1e-12)) << n;
      EXPECT_TRUE(Near(AtDomainFraction(second.rec, 1.0), AtDomainFraction(curve, 1.0), 1e-12)) << n;
      EXPECT_EQ(first.rec.knots[0], 0.0);
      EXPECT_EQ(second.rec.knots[second.rec.poleCount + second.rec.order - 1], 1.0);
      // The step is 1/16, exact in binary, so the 17 samples include s = 1.0 itself.
      for (double s = 0.0; s <= 1.0; s += 0.0625) {
        // Each part's domain is mapped linearly onto its piece of the source. On [3, 4.5] cut at
        // 0.37, u is 3.555, so s = 0.5 compares the first part with 3.2775 and the second with
        // 4.0275.
        EXPECT_TRUE(Near(AtDomainFraction(first.rec, s), At(curve, a + s * (u - a)), 1e-10)) << n << " " << s;
        EXPECT_TRUE(Near(AtDomainFraction(second.rec, s), At(curve, u + s * (e - u)), 1e-10)) << n << " " << s;
      }
    }
  }
}

TEST(PlanarBsplines, SplitRefusesACutAtTheEndsOrOutsideAndLeavesThePartsAlone) {
  std::vector<Spline> subjects;
  subjects.reserve(8);
  SplitSubjects(&subjects);
  const G2dBspline& curve = subjects[1].rec;
  struct Case {
    double param;
    int status;
  } cases[] = {{0.0, G2D_DEGENERATE}, {1.0, G2D_DEGENERATE}, {1e-17, G2D_DEGENERATE},
               {-0.1, G2D_BAD_ARGUMENT}, {1.2, G2D_BAD_ARGUMENT}, {std::nan(""), G2D_BAD_ARGUMENT}};
  // 1e-17 is inside the domain but too close to its start to leave a first part, so it is treated
  // like the end itself; values outside and NaN are bad arguments.
  for (const Case& c : cases) {
    G2dBspline first{}, second{};
    int st = -1;
    G2dBsplineSplit(&curve, c.param, &first, &second, &st);
    EXPECT_EQ(st, c.status) << c.param;
    EXPECT_EQ(first.poles, nullptr) << c.param;
    EXPECT_EQ(second.poles, nullptr) << c.param;
  }
  G2dBspline only{};
  int st = -1;
  G2dBsplineSplit(&curve, 0.5, &only, &only, &st);
  EXPECT_EQ(st, G2D_BAD_ARGUMENT) << "one record cannot take both parts";
  G2dBsplineSplit(&curve, 0.5, &only, nullptr, &st);
  EXPECT_EQ(st, G2D_BAD_ARGUMENT);
}
