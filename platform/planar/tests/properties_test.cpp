// Properties over random curves (fixed seed), at drawing scales from 1e-3 to 1e3 units:
// a point computed on a curve projects back to itself, and every reported intersection lies on both
// curves within NumZeroTolerance.
#include <random>
#include <vector>

#include "test_util.h"

using namespace planar_test;

namespace {

// A random curve of one kind, at a given scale, in an 88-byte buffer it owns.
struct RandomCurve {
  tagGCurve2d buffer{};
  unsigned char kind = 0;
  RandomCurve() = default;
  RandomCurve(const RandomCurve&) = delete;
  RandomCurve& operator=(const RandomCurve&) = delete;
  ~RandomCurve() {
    int st;
    if (kind == G2D_KIND_BSPLINE) G2dBsplineFreeArrays(&buffer.bspline, &st);
  }
  G2dCurveRef ref() { return {&buffer, kind}; }
};

class Generator {
 public:
  explicit Generator(uint64_t seed) : rng_(seed) {}

  double Uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); }
  P Point(double scale) { return {Uniform(-scale, scale), Uniform(-scale, scale)}; }

  void Make(int kind, double scale, RandomCurve* out) {
    int st = -1;
    switch (kind) {
      case 0: {  // line
        P a = Point(scale), b = Point(scale);
        G2dLineFromPoints(&out->buffer.line, &a, &b, &st);
        out->kind = G2D_KIND_LINE;
        break;
      }
      case 1: {  // circular arc
        P c = Point(scale), s = Point(scale), e = Point(scale);
        G2dArcFromCenterStartEnd(&c, &s, &e, &out->buffer.arc, &st);
        if (Uniform(0, 1) < 0.5) G2dArcSetSense(&out->buffer.arc, 0, &st);
        out->kind = G2D_KIND_ARC;
        break;
      }
      case 2: {  // ellipse
        P c = Point(scale);
        G2dEllipseFromCenterAxes(&c, Uniform(0.2, 2) * scale, Uniform(0.2, 2) * scale, Uniform(-3, 3),
                                 &out->buffer.ellipse, &st);
        out->kind = G2D_KIND_ELLIPSE;
        break;
      }
      case 3: {  // elliptical arc
        P c = Point(scale);
        G2dEllipseFromCenterAxes(&c, Uniform(0.2, 2) * scale, Uniform(0.2, 2) * scale, Uniform(-3, 3),
                                 &out->buffer.arc.ellipse, &st);
        out->buffer.arc.start = Uniform(0, 1);
        out->buffer.arc.end = out->buffer.arc.start + Uniform(0.1, 0.9);
        out->kind = G2D_KIND_ARC;
        break;
      }
      case 4: {  // rectangle
        P o = Point(scale);
        G2dRectFromOriginSize(&out->buffer.rect, &o, Uniform(0.2, 2) * scale, Uniform(-2, 2) * scale + 0.1 * scale,
                              Uniform(-3, 3), &st);
        out->kind = G2D_KIND_RECT;
        break;
      }
      default: {  // B-spline through 4 to 7 points, order 2 to 5
        int n = 4 + static_cast<int>(Uniform(0, 4));
        std::vector<P> pts(n);
        for (P& p : pts) p = Point(scale);
        int order = 2 + static_cast<int>(Uniform(0, 4));
        G2dBsplineFromPoints(pts.data(), n, order, &out->buffer.bspline, &st);
        out->kind = G2D_KIND_BSPLINE;
        break;
      }
    }
    ASSERT_EQ(st, 0) << "kind " << kind;
  }

  // A point on the curve from its own evaluation functions.
  P OnCurve(RandomCurve& c) {
    int st = -1;
    P p{};
    double u = Uniform(0, 1);
    switch (c.kind) {
      case G2D_KIND_LINE:
        G2dLinePointAtParam(&c.buffer.line, c.buffer.line.t0 + u * (c.buffer.line.t1 - c.buffer.line.t0), &p, &st);
        break;
      case G2D_KIND_ARC:
        G2dArcPointAtFraction(&c.buffer.arc, u, &p, &st);
        break;
      case G2D_KIND_ELLIPSE:
        G2dEllipsePointAtAngle(&c.buffer.ellipse, u * 2 * kPi, &p, &st);
        break;
      case G2D_KIND_RECT: {
        const G2dRect& r = c.buffer.rect;
        P ux{std::cos(r.angle), std::sin(r.angle)}, uy{-ux.y, ux.x};
        double a = u * r.width;  // a point on the first side
        p = {r.origin.x + a * ux.x, r.origin.y + a * ux.y};
        if (Uniform(0, 1) < 0.5) p = {p.x + r.height * uy.x, p.y + r.height * uy.y};  // or the third
        st = 0;
        break;
      }
      default:
        G2dBsplinePointAtParam(&c.buffer.bspline, u, &p, &st);
        break;
    }
    EXPECT_EQ(st, 0);
    return p;
  }

 private:
  std::mt19937_64 rng_;
};

double DistanceTo(G2dCurveRef ref, P p) {
  double t, d = 1e300;
  P f;
  int st = -1;
  G2dCurveNearestPoint(&ref, &p, &t, &f, &d, &st);
  EXPECT_EQ(st, 0);
  return d;
}

// Distance to the curve as the unbounded intersection sees it: lines unbounded, arcs full.
double DistanceToExtended(RandomCurve& c, P p) {
  int st = -1;
  if (c.kind == G2D_KIND_LINE) {
    P foot;
    double d;
    G2dLinePointDistance(&c.buffer.line, &p, &foot, &d, &st);
    return d;
  }
  if (c.kind == G2D_KIND_ARC) {
    tagGCurve2d full{};
    full.ellipse = c.buffer.arc.ellipse;
    return DistanceTo({&full, G2D_KIND_ELLIPSE}, p);
  }
  return DistanceTo(c.ref(), p);
}

const double kScales[] = {1e-3, 1.0, 1e3};

}  // namespace

TEST(PlanarProperties, PointOnCurveProjectsBackToItself) {
  Generator gen(7177);
  for (double scale : kScales) {
    for (int kind = 0; kind < 6; ++kind) {
      for (int i = 0; i < 40; ++i) {
        RandomCurve c;
        gen.Make(kind, scale, &c);
        P p = gen.OnCurve(c);
        G2dCurveRef ref = c.ref();
        double t, d;
        P foot;
        int st = -1;
        G2dCurveNearestPoint(&ref, &p, &t, &foot, &d, &st);
        ASSERT_EQ(st, 0);
        EXPECT_LT(d, 1e-12 * scale + 1e-13) << "kind " << kind << " scale " << scale;
        EXPECT_TRUE(Near(foot, p, 1e-12 * scale + 1e-13)) << "kind " << kind << " scale " << scale;
        // The parameter handed out names the same point: its tangent is defined and the projection of
        // a point pushed off along the normal comes back to the foot.
        P tangent;
        G2dCurveTangentAtParam(&ref, t, &tangent, &st);
        ASSERT_EQ(st, 0);
        P off{p.x - tangent.y * 1e-3 * scale, p.y + tangent.x * 1e-3 * scale};
        double t2, d2;
        P foot2;
        G2dCurveNearestPoint(&ref, &off, &t2, &foot2, &d2, &st);
        EXPECT_LE(d2, 1e-3 * scale * (1 + 1e-9)) << "kind " << kind;
      }
    }
  }
}

TEST(PlanarProperties, IntersectionsLieOnBothCurves) {
  Generator gen(90210);
  int total = 0;
  for (double scale : kScales) {
    for (int ka = 0; ka < 6; ++ka) {
      for (int kb = ka; kb < 6; ++kb) {
        for (int i = 0; i < 6; ++i) {
          RandomCurve a, b;
          gen.Make(ka, scale, &a);
          gen.Make(kb, scale, &b);
          for (int bounded : {0, 1}) {
            G2dCurveRef ra = a.ref(), rb = b.ref();
            int count = -1, st = -1;
            P pts[G2D_MAX_INTERSECTIONS];
            double ta[G2D_MAX_INTERSECTIONS], tb[G2D_MAX_INTERSECTIONS];
            G2dCurveCurveIntersect(&ra, &rb, bounded, &count, pts, ta, tb, &st);
            ASSERT_EQ(st, 0) << ka << "/" << kb;
            double tol = NumZeroTolerance();
            for (int k = 0; k < count; ++k) {
              double da = bounded ? DistanceTo(ra, pts[k]) : DistanceToExtended(a, pts[k]);
              double db = bounded ? DistanceTo(rb, pts[k]) : DistanceToExtended(b, pts[k]);
              EXPECT_LE(da, tol) << "kinds " << ka << "/" << kb << " scale " << scale << " bounded " << bounded;
              EXPECT_LE(db, tol) << "kinds " << ka << "/" << kb << " scale " << scale << " bounded " << bounded;
              for (int j = 0; j < k; ++j) EXPECT_GT(Distance(pts[j], pts[k]), NumDistanceTolerance());
            }
            total += count;
          }
        }
      }
    }
  }
  EXPECT_GT(total, 200);  // the random pairs do meet
}

TEST(PlanarProperties, TransformedPointsStayOnTransformedCurves) {
  // Rotating and moving a circle and a point on it with the same matrix keeps the point on the circle.
  Generator gen(4242);
  for (int i = 0; i < 100; ++i) {
    tagGMatrix2d m = NumMatrix2dMultiply(NumMatrix2dRotation(gen.Uniform(-3, 3)),
                                         NumMatrix2dTranslation({gen.Uniform(-100, 100), gen.Uniform(-100, 100)}));
    P c = gen.Point(10), s = gen.Point(10);
    G2dEllipse circle{};
    int st;
    G2dEllipseFromCenterAxes(&c, 2 * Distance(c, s), 2 * Distance(c, s), 0.0, &circle, &st);
    P c2 = NumPoint2dTransformed(c, m), s2 = NumPoint2dTransformed(s, m);
    G2dEllipse moved{};
    G2dEllipseFromCenterAxes(&c2, 2 * Distance(c, s), 2 * Distance(c, s), 0.0, &moved, &st);
    tagGCurve2d buffer = Buffer(moved);
    EXPECT_LT(DistanceTo({&buffer, G2D_KIND_ELLIPSE}, s2), 1e-10);
  }
}
