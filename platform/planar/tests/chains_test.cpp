// Chains and offsets: which lists are usable chains, their walk, the nearest point and side,
// and the offset's properties (every result at the distance on the side point's side,
// consecutive pieces sharing their ends, the kind each source kind becomes, collapse refused).
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "test_util.h"

using namespace planar_test;

namespace {

// Records owned by the test, referenced by curve references.
class ChainCurves {
 public:
  ChainCurves() = default;
  // Copies are barred because the destructor frees arrays and the references from Refs point into
  // this object's own vector; two owners would free the arrays twice.
  ChainCurves(const ChainCurves&) = delete;
  ~ChainCurves() {  // the arrays of the records it was given
    int status = 0;
    for (size_t i = 0; i < records_.size(); ++i) {
      if (kinds_[i] == G2D_KIND_BSPLINE) G2dBsplineFreeArrays(&records_[i].bspline, &status);
      if (kinds_[i] == G2D_KIND_POLYLINE) G2dKindHFreeArrays(&records_[i].polyline, &status);
    }
  }
  ChainCurves& Add(const G2dLine& line) { return Push(Buffer(line), G2D_KIND_LINE); }
  ChainCurves& Add(const G2dArc& arc) { return Push(Buffer(arc), G2D_KIND_ARC); }
  ChainCurves& Add(const G2dEllipse& ellipse) { return Push(Buffer(ellipse), G2D_KIND_ELLIPSE); }
  ChainCurves& Add(const G2dRect& rect) { return Push(Buffer(rect), G2D_KIND_RECT); }
  // Takes over the spline's arrays, so the caller must not free them afterwards. The polyline
  // overload does the same.
  ChainCurves& Add(const G2dBspline& spline) { return Push(Buffer(spline), G2D_KIND_BSPLINE); }
  ChainCurves& Add(const G2dPolyline& polyline) { return Push(Buffer(polyline), G2D_KIND_POLYLINE); }
  // Adds one line per neighbouring pair, so n points give n - 1 lines and a loop has to repeat its
  // first point. The list must hold at least one point.
  ChainCurves& Lines(std::initializer_list<P> points) {
    for (auto it = points.begin(); it + 1 != points.end(); ++it) Add(Line(*it, *(it + 1)));
    return *this;
  }
  std::vector<G2dCurveRef> Refs() {
    std::vector<G2dCurveRef> refs;
    for (size_t i = 0; i < records_.size(); ++i) refs.push_back({&records_[i], kinds_[i]});
    return refs;
  }
  // The chain as a planar list (freed by the caller with G2dChainFree).
  G2dCurveList List(int* connected = nullptr) {
    std::vector<G2dCurveRef> refs = Refs();
    G2dCurveList list{};
    int joined = -1, status = -1;
    // A list of pieces that do not join still comes back with status 0, and joined tells the
    // difference. The result is freed apart from this object, so it must hold arrays of its own.
    G2dChainFromCurves(static_cast<int>(refs.size()), refs.data(), &joined, &list, &status);
    EXPECT_EQ(status, 0);
    if (connected) *connected = joined;
    return list;
  }

 private:
  ChainCurves& Push(tagGCurve2d record, unsigned char kind) {
    // Room for 16 is taken before the first record is stored, so up to 16 pieces can be added
    // without moving the ones that references from Refs point to.
    records_.reserve(16);
    records_.push_back(record);
    kinds_.push_back(kind);
    return *this;
  }
  std::vector<tagGCurve2d> records_;
  std::vector<unsigned char> kinds_;
};

// Answers 0 for a list that is no usable chain, 1 for an open path and 2 for a closed loop, as the
// expected states below spell out.
int ChainState(G2dCurveList* list) {
  int state = -1, status = -1;
  G2dChainIsClosed(list, &state, &status);
  EXPECT_EQ(status, 0);
  return state;
}

G2dBspline SplineThrough(std::initializer_list<P> points) {
  std::vector<P> p(points);
  G2dBspline spline{};
  int status = -1;
  G2dBsplineFromPoints(p.data(), static_cast<int>(p.size()), 4, &spline, &status);
  EXPECT_EQ(status, 0);
  return spline;
}

// major and minor are half axes while the library call takes full lengths, hence the doubling.
G2dEllipse EllipseOf(P centre, double major, double minor, double angle = 0.0) {
  G2dEllipse e{};
  int status = -1;
  G2dEllipseFromCenterAxes(&centre, 2 * major, 2 * minor, angle, &e, &status);
  EXPECT_EQ(status, 0);
  return e;
}

// Points along a result curve (its ends included).
std::vector<P> ChainSamples(const G2dCurveRef& curve, int count = 40) {
  std::vector<P> points;
  int status = 0;
  for (int i = 0; i <= count; ++i) {
    // f runs from 0 to 1 in count + 1 samples, and each kind turns it into its own parameter: the
    // line's t0 to t1, the arc's fraction, the ellipse's full turn, the spline's knot domain. A
    // full ellipse is thus sampled twice at its seam.
    const double f = static_cast<double>(i) / count;
    P p{};
    switch (curve.kind) {
      case G2D_KIND_LINE:
        G2dLinePointAtParam(&curve.curve->line, curve.curve->line.t0 + f * (curve.curve->line.t1 - curve.curve->line.t0),
                            &p, &status);
        break;
      case G2D_KIND_ARC: G2dArcPointAtFraction(&curve.curve->arc, f, &p, &status); break;
      case G2D_KIND_ELLIPSE: G2dEllipsePointAtAngle(&curve.curve->ellipse, 2 * kPi * f, &p, &status); break;
      case G2D_KIND_BSPLINE: {
        const G2dBspline& b = curve.curve->bspline;
        const double lo = b.knots[b.order - 1], hi = b.knots[b.poleCount];
        G2dBsplinePointAtParam(&b, lo + f * (hi - lo), &p, &status);
        break;
      }
      default: ADD_FAILURE() << "no samples for kind " << int(curve.kind); return points;
    }
    EXPECT_EQ(status, 0);
    points.push_back(p);
  }
  return points;
}

double DistanceToChain(const std::vector<G2dCurveRef>& source, P p) {
  double best = 1e300;
  for (const G2dCurveRef& curve : source) {
    double d = 0;
    int status = -1;
    G2dCurvePointDistance(&curve, &p, &d, &status);
    EXPECT_EQ(status, 0);
    best = std::min(best, d);
  }
  return best;
}

// Positive to the left of the walk and negative to the right. The list has to be one usable chain,
// otherwise the status check fails.
double SignedSide(G2dCurveList* list, P p) {
  P foot{}, normal{};
  double signedDistance = 0;
  int status = -1;
  G2dChainOffset(list, &p, &foot, &normal, &signedDistance, &status);
  EXPECT_EQ(status, 0);
  return signedDistance;
}

// Pieces may be stored running against the walk, so a shared end can appear in four pairings of
// start and end.
bool EndsMeet(const G2dCurveRef& a, const G2dCurveRef& b, double tol = 1e-6) {
  P as{}, ae{}, bs{}, be{};
  int status = -1;
  G2dEndPointPair(&a, &as, &ae, &status);
  G2dEndPointPair(&b, &bs, &be, &status);
  return Near(ae, bs, tol) || Near(ae, be, tol) || Near(as, bs, tol) || Near(as, be, tol);
}

struct OffsetCase {
  std::string name;
  std::function<void(ChainCurves&)> build;
  P side;
  double distance;
  std::string kinds;  // the result's kinds in order ('p' for 127)
};

// The codes of lines, arcs and ellipses are letters in their own right, so a result reads as a
// string such as gtg; the B-spline's 127 is not printable and is shown as p.
std::string KindsOf(const G2dCurveList& list) {
  std::string kinds;
  for (int i = 0; i < list.count; ++i) kinds += list.curves[i].kind == G2D_KIND_BSPLINE ? 'p' : char(list.curves[i].kind);
  return kinds;
}

class PlanarChain : public ::testing::Test {
 protected:
  // A failing ASSERT leaves a test before it restores allocation; without this, later tests would
  // run with allocations still set to fail.
  void TearDown() override { G2dFailAllocationsAfter(-1); }
};

TEST_F(PlanarChain, UsableChainsAreOnePathOrLoopOrOneClosedCurve) {
  struct Case {
    const char* name;
    std::function<void(ChainCurves&)> build;
    // connected and state answer different questions. Three lines meeting at (1, 0) are connected
    // (1), yet a branch has no single walk, so its state is 0.
    int connected;
    int state;
  } cases[] = {
      {"one line", [](ChainCurves& c) { c.Lines({{0, 0}, {1, 0}}); }, 1, 1},
      {"corner", [](ChainCurves& c) { c.Lines({{0, 0}, {1, 0}, {1, 1}}); }, 1, 1},
      {"apart", [](ChainCurves& c) { c.Add(Line({0, 0}, {1, 0})).Add(Line({2, 0}, {3, 0})); }, 0, 0},
      {"square given out of order and reversed",
       [](ChainCurves& c) {
         c.Add(Line({1, 1}, {1, 0})).Add(Line({0, 0}, {1, 0})).Add(Line({0, 1}, {0, 0})).Add(Line({0, 1}, {1, 1}));
       },
       1, 2},
      {"branch of three", [](ChainCurves& c) { c.Lines({{0, 0}, {1, 0}}).Lines({{1, 0}, {2, 0}}).Lines({{1, 0}, {1, 1}}); },
       1, 0},
      {"ends 1e-7 apart join", [](ChainCurves& c) { c.Add(Line({0, 0}, {1, 0})).Add(Line({1, 1e-7}, {1, 1})); }, 1, 1},
      {"ends 1e-5 apart do not", [](ChainCurves& c) { c.Add(Line({0, 0}, {1, 0})).Add(Line({1, 1e-5}, {1, 1})); }, 0, 0},
      {"circle alone", [](ChainCurves& c) { c.Add(Circle({0, 0}, 1)); }, 1, 2},
      {"circle with a line", [](ChainCurves& c) { c.Add(Circle({0, 0}, 1)).Add(Line({1, 0}, {2, 0})); }, 0, 0},
      {"rectangle alone", [](ChainCurves& c) { c.Add(G2dRect{{0, 0}, 2, 1, 0}); }, 1, 2},
      {"arc then line", [](ChainCurves& c) { c.Add(ArcCSE({0, 0}, {1, 0}, {0, 1})).Add(Line({0, 1}, {-1, 1})); }, 1, 1},
      {"two arcs closing a loop",
       [](ChainCurves& c) { c.Add(ArcCSE({0, 0}, {1, 0}, {-1, 0})).Add(ArcCSE({0, 0}, {-1, 0}, {1, 0})); }, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChainCurves curves;
    c.build(curves);
    int connected = -1;
    G2dCurveList list = curves.List(&connected);
    EXPECT_EQ(connected, c.connected);
    EXPECT_EQ(ChainState(&list), c.state);
    int status = -1;
    G2dChainFree(&list, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(list.curves, nullptr);
  }
}

TEST_F(PlanarChain, OrderWalksEndToEndFromTheFreeEndOfTheFirstEndPiece) {
  ChainCurves curves;  // a path (0,0)-(1,0)-(1,1)-(2,1) given middle first, the last reversed
  curves.Add(Line({1, 0}, {1, 1})).Add(Line({2, 1}, {1, 1})).Add(Line({0, 0}, {1, 0}));
  std::vector<G2dCurveRef> refs = curves.Refs();
  int chains = 0, starts[3], order[3], reversed[3], joined[3], status = -1;
  G2dChainOrder(3, refs.data(), &chains, starts, order, reversed, joined, &status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(chains, 1);
  // Pieces 1 and 2 each have a free end and 1 comes first in the input, so the walk starts at (2,
  // 1) and takes piece 1, then 0, then 2.
  EXPECT_EQ(std::vector<int>(order, order + 3), (std::vector<int>{1, 0, 2}));
  // Indexed by place in the walk, not by piece: piece 1 runs its own way (0), while pieces 0 and 2
  // are walked from end to start (1, 1).
  EXPECT_EQ(std::vector<int>(reversed, reversed + 3), (std::vector<int>{0, 1, 1}));
  // Each entry tells whether a place joins the next one, so the last of an open path is 0.
  EXPECT_EQ(std::vector<int>(joined, joined + 3), (std::vector<int>{1, 1, 0}));

  G2dCurveList list = curves.List();
  G2dChainPrepare2(&list, &status);
  ASSERT_EQ(status, 0);
  P start{}, end{};
  G2dEndPointPair(&list.curves[0], &start, &end, &status);
  EXPECT_TRUE(Near(start, {2, 1}));  // the list now runs in the walk's order
  G2dChainFree(&list, &status);
}

TEST_F(PlanarChain, ChainOffsetGivesFootLeftNormalAndSignedDistanceAlongTheWalk) {
  ChainCurves curves;
  curves.Lines({{0, 0}, {10, 0}, {10, 10}});
  G2dCurveList list = curves.List();
  P foot{}, normal{};
  double d = 0;
  int status = -1;
  P above{5, 3};
  // The nearest point is (5, 0) on the first line. The walk runs along +x there, so its left
  // normal is (0, 1) and a point 3 above gets +3.
  G2dChainOffset(&list, &above, &foot, &normal, &d, &status);
  ASSERT_EQ(status, 0);
  EXPECT_TRUE(Near(foot, {5, 0}));
  EXPECT_TRUE(Near(normal, {0, 1}));
  EXPECT_NEAR(d, 3.0, 1e-12);
  P outside{13, 4};
  G2dChainOffset(&list, &outside, &foot, &normal, &d, &status);
  EXPECT_TRUE(Near(foot, {10, 4}));
  EXPECT_NEAR(d, -3.0, 1e-12);  // right of the walk up the second line
  G2dChainFree(&list, &status);

  ChainCurves apart;
  apart.Add(Line({0, 0}, {1, 0})).Add(Line({5, 0}, {6, 0}));
  list = apart.List();
  G2dChainOffset(&list, &above, &foot, &normal, &d, &status);
  EXPECT_EQ(status, G2D_BAD_ARGUMENT);
  G2dChainFree(&list, &status);
}

// Every result point at the distance from the source, on the side point's side; consecutive
// pieces (and last to first on a closed result) share their ends.
void CheckOffsetProperties(const OffsetCase& c) {
  SCOPED_TRACE(c.name);
  ChainCurves curves;
  c.build(curves);
  std::vector<G2dCurveRef> source = curves.Refs();
  G2dCurveList list = curves.List();
  G2dCurveList result{};
  // Each of n pieces may gain a corner arc, so 2n + 2 entries are enough for these cases; 99 is
  // neither -1 nor an index in use, so an entry left unwritten shows up below.
  std::vector<int> sourceIndex(2 * list.count + 2, 99);
  int closed = -1, status = -1;
  G2dOffsetCurveList(&list, &c.side, &c.distance, &closed, &result, sourceIndex.data(), &status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(KindsOf(result), c.kinds);
  const double sideSign = SignedSide(&list, c.side) < 0 ? -1.0 : 1.0;
  for (int i = 0; i < result.count; ++i) {
    SCOPED_TRACE("piece " + std::to_string(i));
    // At an outer corner the arc's samples lie at the distance from the corner point itself, so
    // the nearest source piece still gives c.distance. Inside a corner, a piece that was not cut
    // back would come closer than that and fail.
    for (const P& p : ChainSamples(result.curves[i])) {
      EXPECT_NEAR(DistanceToChain(source, p), c.distance, 1e-6);
      EXPECT_GT(sideSign * SignedSide(&list, p), 0.0);
    }
    if (i + 1 < result.count) {
      EXPECT_TRUE(EndsMeet(result.curves[i], result.curves[i + 1]));
    }
    // -1 marks a corner arc that comes from no single source piece.
    EXPECT_TRUE(sourceIndex[i] == -1 || (sourceIndex[i] >= 0 && sourceIndex[i] < list.count));
  }
  if (closed && result.count > 1) {
    EXPECT_TRUE(EndsMeet(result.curves[result.count - 1], result.curves[0]));
  }
  G2dChainFree(&result, &status);
  G2dChainFree(&list, &status);
}

TEST_F(PlanarChain, OffsetsLieAtTheDistanceOnTheSideAndJoinEndToEnd) {
  // On the outside of the corner at (4, 0) the two moved lines leave a gap, filled by an arc of
  // radius 0.5 about the corner (gtg); on the inside they cross at (3.5, 0.5) and are trimmed
  // there (gg). A line running smoothly into an arc leaves no gap, so gt has no extra piece.
  const OffsetCase cases[] = {
      {"one line", [](ChainCurves& c) { c.Lines({{0, 0}, {4, 0}}); }, {2, 1}, 0.5, "g"},
      {"corner outside gets an arc", [](ChainCurves& c) { c.Lines({{0, 0}, {4, 0}, {4, 4}}); }, {5, -1}, 0.5, "gtg"},
      {"corner inside is cut back", [](ChainCurves& c) { c.Lines({{0, 0}, {4, 0}, {4, 4}}); }, {2, 1}, 0.5, "gg"},
      {"square outward", [](ChainCurves& c) { c.Lines({{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}}); }, {2, -1}, 1.0,
       "gtgtgtgt"},
      {"square inward", [](ChainCurves& c) { c.Lines({{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}}); }, {2, 1}, 1.0, "gggg"},
      {"line and tangent arc", [](ChainCurves& c) { c.Add(Line({-4, 1}, {0, 1})).Add(ArcCSE({0, 0}, {1, 0}, {0, 1})); },
       {0, 3}, 0.5, "gt"},
      {"arc outward", [](ChainCurves& c) { c.Add(ArcCSE({0, 0}, {2, 0}, {0, 2})); }, {3, 3}, 0.5, "t"},
      {"arc inward", [](ChainCurves& c) { c.Add(ArcCSE({0, 0}, {2, 0}, {0, 2})); }, {0.5, 0.5}, 0.5, "t"},
      {"circle outward", [](ChainCurves& c) { c.Add(Circle({1, 1}, 2)); }, {5, 1}, 0.75, "s"},
      {"circle inward", [](ChainCurves& c) { c.Add(Circle({1, 1}, 2)); }, {1.5, 1}, 0.75, "s"},
      {"ellipse to a B-spline", [](ChainCurves& c) { c.Add(EllipseOf({0, 0}, 5, 2, 0.3)); }, {0, 9}, 0.5, "p"},
      {"ellipse inward", [](ChainCurves& c) { c.Add(EllipseOf({0, 0}, 5, 3)); }, {0, 0}, 0.5, "p"},
      {"elliptical arc to a B-spline",
       [](ChainCurves& c) {
         // Built on unequal axes, so it has the arc kind without being circular. A curve parallel
         // to such an ellipse is not itself an ellipse, which is why p is expected.
         G2dArc arc{EllipseOf({0, 0}, 4, 2), 0.0, 0.3};
         c.Add(arc);
       },
       {6, 6}, 0.4, "p"},
      {"open B-spline", [](ChainCurves& c) { c.Add(SplineThrough({{0, 0}, {2, 1}, {4, 0}, {6, -1}, {8, 0}})); }, {4, 3},
       0.3, "p"},
      {"B-spline after a line",
       [](ChainCurves& c) { c.Lines({{-3, 0}, {0, 0}}).Add(SplineThrough({{0, 0}, {2, 1}, {4, 0}, {6, 1}})); }, {2, 4},
       0.25, "gp"},
      {"B-spline after a line, outside",
       [](ChainCurves& c) { c.Lines({{-3, 0}, {0, 0}}).Add(SplineThrough({{0, 0}, {2, 1}, {4, 0}, {6, 1}})); }, {-1, -1},
       0.25, "gtp"},
  };
  for (const OffsetCase& c : cases) CheckOffsetProperties(c);
}

TEST_F(PlanarChain, ClosedSourceGivesClosedResultWithCornerSourceIndicesNegative) {
  ChainCurves curves;
  curves.Lines({{0, 0}, {4, 0}, {4, 4}, {0, 0}});
  G2dCurveList list = curves.List(), result{};
  std::vector<int> sourceIndex(8, 99);
  P outside{2, -3};
  double distance = 0.5;
  int closed = -1, status = -1;
  G2dOffsetCurveList(&list, &outside, &distance, &closed, &result, sourceIndex.data(), &status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(closed, 1);
  // Three lines with an arc after each: the entries are the source pieces 0, 1 and 2 with -1
  // between, and the last -1 is the arc at the closing corner (0, 0).
  EXPECT_EQ(std::vector<int>(sourceIndex.begin(), sourceIndex.begin() + result.count),
            (std::vector<int>{0, -1, 1, -1, 2, -1}));
  G2dChainFree(&result, &status);
  G2dChainFree(&list, &status);
}

TEST_F(PlanarChain, RectangleAndPolylineKeepTheirKindsWithSidesAtTheDistance) {
  ChainCurves rect;
  rect.Add(G2dRect{{1, 1}, 4, 2, 0.5});
  G2dCurveList list = rect.List(), result{};
  int index[4], closed = 0, status = -1;
  const double distance = 0.5;
  P outside{-5, -5};
  G2dOffsetCurveList(&list, &outside, &distance, &closed, &result, index, &status);
  ASSERT_EQ(status, 0);
  ASSERT_EQ(KindsOf(result), "i");
  const G2dRect& grown = result.curves[0].curve->rect;
  // Opposite sides both move out by 0.5, so 4 becomes 4 + 2 * 0.5 = 5 and 2 becomes 3, while the
  // angle stays.
  EXPECT_NEAR(grown.width, 5.0, 1e-12);
  EXPECT_NEAR(grown.height, 3.0, 1e-12);
  EXPECT_NEAR(grown.angle, 0.5, 1e-12);
  // The grown rectangle's origin lies half the distance's diagonal out from the source's.
  const P u{std::cos(0.5), std::sin(0.5)}, v{-u.y, u.x};
  EXPECT_TRUE(Near(grown.origin, {1 - 0.5 * (u.x + v.x), 1 - 0.5 * (u.y + v.y)}, 1e-12));
  G2dChainFree(&result, &status);
  P inside{1 + 2 * u.x + v.x, 1 + 2 * u.y + v.y};
  const double tooFar = 1.0;  // the 2-high rectangle shrinks to nothing
  // The height comes to 2 - 2 * 1 = 0 though the width would still be 2; one side reaching zero is
  // enough for a refusal.
  G2dOffsetCurveList(&list, &inside, &tooFar, &closed, &result, index, &status);
  EXPECT_EQ(status, G2D_NO_SUCH_CURVE);
  G2dChainFree(&list, &status);

  G2dPolyline zigzag{};
  G2dKindHAlloc(4, &zigzag, &status);
  const P points[4] = {{0, 0}, {4, 0}, {4, 3}, {8, 3}};
  std::copy(points, points + 4, zigzag.points);
  ChainCurves poly;
  poly.Add(zigzag);
  list = poly.List();
  P above{2, 1};
  G2dOffsetCurveList(&list, &above, &distance, &closed, &result, index, &status);
  ASSERT_EQ(status, 0);
  ASSERT_EQ(KindsOf(result), "h");
  const G2dPolyline& moved = result.curves[0].curve->polyline;
  ASSERT_EQ(moved.count, 4);
  // Going up the middle segment, left is -x, so x = 4 becomes 3.5. Corners are where neighbouring
  // moved segments cross, even on the outer side at (4, 3), so the polyline keeps 4 points and
  // gets no arc, unlike a chain of lines.
  const P expected[4] = {{0, 0.5}, {3.5, 0.5}, {3.5, 3.5}, {8, 3.5}};  // every segment moved by 0.5, mitred
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(Near(moved.points[i], expected[i], 1e-12)) << i;
  G2dChainFree(&result, &status);
  G2dChainFree(&list, &status);
}

TEST_F(PlanarChain, InwardCollapseAndZeroDistanceFailWithAStatusAndMakeNothing) {
  struct Case {
    const char* name;
    std::function<void(ChainCurves&)> build;
    P side;
    double distance;
    int status;
  } cases[] = {
      {"circle beyond its radius", [](ChainCurves& c) { c.Add(Circle({0, 0}, 1)); }, {0.1, 0}, 1.5, G2D_NO_SUCH_CURVE},
      {"arc beyond its radius", [](ChainCurves& c) { c.Add(ArcCSE({0, 0}, {1, 0}, {0, 1})); }, {0.2, 0.2}, 1.0,
       G2D_NO_SUCH_CURVE},
      {"square inward past its middle", [](ChainCurves& c) { c.Lines({{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}}); },
       {1, 0.5}, 1.5, G2D_NO_SUCH_CURVE},
      {"ellipse inside its tightest bend", [](ChainCurves& c) { c.Add(EllipseOf({0, 0}, 4, 1)); }, {0, 0}, 0.5,
       G2D_NO_SUCH_CURVE},
      {"short line inside a corner", [](ChainCurves& c) { c.Lines({{0, 0}, {4, 0}, {4, 0.2}, {0, 0.2}}); }, {2, 0.1},
       0.5, G2D_NO_SUCH_CURVE},
      {"zero distance", [](ChainCurves& c) { c.Lines({{0, 0}, {4, 0}}); }, {1, 1}, 0.0, G2D_DEGENERATE},
      {"not a chain", [](ChainCurves& c) { c.Lines({{0, 0}, {1, 0}}).Lines({{3, 0}, {4, 0}}); }, {1, 1}, 0.5,
       G2D_BAD_ARGUMENT},
  };
  // The limits behind the cases: a circle of radius 1 moved in by 1.5 and an arc of radius 1 moved
  // in by exactly 1 have no radius left; a square of side 2 closes up at 1; an ellipse with half
  // axes 4 and 1 bends at radius 1 * 1 / 4 = 0.25 at its long ends, tighter than 0.5.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChainCurves curves;
    c.build(curves);
    G2dCurveList list = curves.List();
    // Odd starting values show that a refused offset writes nothing; with curves null there is
    // nothing to free in the loop.
    G2dCurveList result{nullptr, 7, 7};
    std::vector<int> index(2 * list.count + 2);
    int closed = -1, status = -1;
    G2dOffsetCurveList(&list, &c.side, &c.distance, &closed, &result, index.data(), &status);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(result.count, 7);  // untouched
    EXPECT_EQ(closed, -1);
    G2dChainFree(&list, &status);
  }
}

TEST_F(PlanarChain, FailedAllocationsLeaveNothingBehind) {
  ChainCurves curves;
  curves.Lines({{0, 0}, {4, 0}, {4, 4}});
  std::vector<G2dCurveRef> refs = curves.Refs();
  G2dCurveList list{nullptr, 5, 5};
  int connected = -1, status = -1;
  G2dFailAllocationsAfter(1);  // the array, then no record
  G2dChainFromCurves(2, refs.data(), &connected, &list, &status);
  EXPECT_EQ(status, G2D_NO_MEMORY);
  EXPECT_EQ(list.count, 5);
  G2dFailAllocationsAfter(-1);
  list = curves.List();
  G2dCurveList result{nullptr, 5, 5};
  int index[6], closed = 0;
  P side{5, -1};
  double distance = 0.5;
  G2dFailAllocationsAfter(2);  // the result array and one record
  // The same corner and side give two lines and an arc when memory lasts, so one record is too few
  // and the call has to give up partway without touching result.
  G2dOffsetCurveList(&list, &side, &distance, &closed, &result, index, &status);
  EXPECT_EQ(status, G2D_NO_MEMORY);
  EXPECT_EQ(result.count, 5);
  G2dFailAllocationsAfter(-1);
  G2dChainFree(&list, &status);
}

TEST_F(PlanarChain, PrepareDropsPiecesTooShortAndCopiesAreDeep) {
  ChainCurves curves;
  // Runs from (1, 0) to (1 + 1e-9, 0), too short to keep, and its neighbours still meet at (1, 0)
  // once it is gone.
  G2dLine dot{{1, 0}, {1, 0}, 0.0, 1e-9};
  curves.Lines({{0, 0}, {1, 0}}).Add(dot).Add(SplineThrough({{1, 0}, {2, 1}, {3, 0}}));
  G2dCurveList list = curves.List(), copy{};
  int status = -1;
  G2dChainPrepare(&list, &status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(KindsOf(list), "gp");
  G2dChainFromComposite(&list, &copy, &status);
  ASSERT_EQ(status, 0);
  // Separate pole arrays are what let the list be freed first while the copy can still be read and
  // freed on its own.
  EXPECT_NE(copy.curves[1].curve->bspline.poles, list.curves[1].curve->bspline.poles);
  G2dChainFree(&list, &status);
  EXPECT_EQ(ChainState(&copy), 1);  // the copy lives on its own arrays
  G2dChainFree(&copy, &status);
}

TEST_F(PlanarChain, EndPointsCopiesAndCircularTests) {
  G2dBspline spline = SplineThrough({{0, 0}, {1, 2}, {3, 1}});
  P start{}, end{};
  int status = -1;
  G2dBsplineEndPoints(&spline, &start, &end, &status);
  ASSERT_EQ(status, 0);
  EXPECT_TRUE(Near(start, {0, 0}));
  EXPECT_TRUE(Near(end, {3, 1}));
  G2dBspline copy{};
  // The 1 asks the call to allocate the target's arrays; 0 copies into room already there, which
  // fails below because 5 poles do not fit in 2.
  G2dBsplineCopy(&spline, &copy, 1, &status);
  ASSERT_EQ(status, 0);
  EXPECT_NE(copy.poles, spline.poles);
  EXPECT_EQ(copy.poleCount, spline.poleCount);
  G2dBspline tooSmall{};
  G2dBsplineAlloc(2, 2, 0, &tooSmall, &status);
  G2dBsplineCopy(&spline, &tooSmall, 0, &status);
  EXPECT_EQ(status, G2D_BAD_ARGUMENT);
  EXPECT_EQ(tooSmall.poleCount, 2);
  G2dBsplineFreeArrays(&tooSmall, &status);
  G2dBsplineFreeArrays(&copy, &status);
  G2dBsplineFreeArrays(&spline, &status);

  int circular = -1;
  G2dArc round = ArcCSE({0, 0}, {1, 0}, {0, 1});
  G2dArcIsCircular(&round, &circular, &status);
  EXPECT_EQ(circular, 1);
  G2dArc oval{EllipseOf({0, 0}, 2, 1), 0.0, 0.25};
  G2dArcIsCircular(&oval, &circular, &status);
  EXPECT_EQ(circular, 0);

  tagGCurve2d rect = Buffer(G2dRect{{2, 3}, 1, 1, 0});
  G2dCurveRef ref{&rect, G2D_KIND_RECT};
  G2dEndPointPair(&ref, &start, &end, &status);
  ASSERT_EQ(status, 0);
  // A rectangle is closed, so its start and end are the same point, its origin.
  EXPECT_TRUE(Near(start, {2, 3}));
  EXPECT_TRUE(Near(end, {2, 3}));
}

}  // namespace
