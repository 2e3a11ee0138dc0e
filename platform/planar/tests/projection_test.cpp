// A point projected onto each kind of curve: the nearest point of the curve, refused (status 11)
// exactly where the point lies past an open curve's end. Checked over a grid of points around
// each curve against a dense sampling of it.
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "test_util.h"

using namespace planar_test;

namespace {

// Builds a table of lines, arcs, closed shapes, splines and polylines, then compares the library's
// projection with a brute-force search over sampled points. Each entry pairs a record with its
// kind tag, an open or closed flag and a sampler. The grid test treats the first and last samples
// as the curve's ends, so samplers must return points in curve order. Spline and polyline records
// hold heap arrays, so a test releases its curves through FreeProjectionCurve once, after their
// last use.
struct ProjectionCurve {
  const char* name;
  tagGCurve2d record;
  unsigned char kind;
  bool closed;
  std::function<std::vector<P>(const tagGCurve2d&)> sample;  // in order along the curve
};

constexpr int kProjectionSamples = 3000;

// Spreads the samples evenly over the segments by count, not by length: a rectangle's five corners
// make four segments of 750 steps each. At least two corners are needed, because the segment count
// is the divisor.
std::vector<P> SampleSegments(const std::vector<P>& corners) {
  std::vector<P> points;
  const int per = kProjectionSamples / static_cast<int>(corners.size() - 1);
  for (size_t i = 0; i + 1 < corners.size(); ++i)
    for (int k = 0; k < per; ++k) {
      const double f = static_cast<double>(k) / per;
      points.push_back({corners[i].x + f * (corners[i + 1].x - corners[i].x),
                        corners[i].y + f * (corners[i + 1].y - corners[i].y)});
    }
  // The inner loop stops short of fraction 1, so a shared corner appears once, as the start of the
  // next segment; only the final corner has to be added here.
  points.push_back(corners.back());
  return points;
}

std::vector<P> SampleArc(const tagGCurve2d& c) {
  std::vector<P> points;
  for (int k = 0; k <= kProjectionSamples; ++k) {
    P p{};
    int st = -1;
    G2dArcPointAtFraction(&c.arc, static_cast<double>(k) / kProjectionSamples, &p, &st);
    points.push_back(p);
  }
  return points;
}

std::vector<P> SampleEllipse(const tagGCurve2d& c) {
  std::vector<P> points;
  for (int k = 0; k <= kProjectionSamples; ++k) {
    P p{};
    int st = -1;
    G2dEllipsePointAtAngle(&c.ellipse, 2 * kPi * k / kProjectionSamples, &p, &st);
    points.push_back(p);
  }
  return points;
}

std::vector<P> SampleBspline(const tagGCurve2d& c) {
  std::vector<P> points;
  // The curve is defined between these two knots, not over the whole knot vector, so the samples
  // run exactly from one end of the curve to the other.
  const double lo = c.bspline.knots[c.bspline.order - 1], hi = c.bspline.knots[c.bspline.poleCount];
  for (int k = 0; k <= kProjectionSamples; ++k) {
    P p{};
    int st = -1;
    G2dBsplinePointAtParam(&c.bspline, lo + (hi - lo) * k / kProjectionSamples, &p, &st);
    points.push_back(p);
  }
  return points;
}

// Buffer copies the array pointers along with the record, so the returned value takes over the
// arrays and the local spline must not be freed here.
tagGCurve2d ProjectionSpline(std::vector<P> points) {
  G2dBspline spline{};
  int st = -1;
  G2dBsplineFromPoints(points.data(), static_cast<int>(points.size()), 4, &spline, &st);
  EXPECT_EQ(st, 0);
  return Buffer(spline);
}

tagGCurve2d ProjectionPolyline(const std::vector<P>& points, bool closed) {
  G2dPolyline polyline{};
  int st = -1;
  G2dKindHAlloc(static_cast<int>(points.size()), &polyline, &st);
  EXPECT_EQ(st, 0);
  // The allocation above has to come first: until then the zeroed record has no array to copy
  // into.
  std::copy(points.begin(), points.end(), polyline.points);
  polyline.closed = closed ? 1 : 0;
  return Buffer(polyline);
}

std::vector<P> PolylineCorners(const tagGCurve2d& c) {
  std::vector<P> corners(c.polyline.points, c.polyline.points + c.polyline.count);
  // Repeating the first corner makes the closing segment explicit. The three-point closed polyline
  // yields four corners and so three sampled segments.
  if (c.polyline.closed) corners.push_back(corners.front());
  return corners;
}

std::vector<ProjectionCurve> ProjectionCurves() {
  G2dRect rect{};
  const P origin{-1, -0.5};
  int st = -1;
  G2dRectFromOriginSize(&rect, &origin, 2.5, 1.5, 0.3, &st);
  G2dEllipse ellipse{};
  const P centre{0.2, -0.1};
  G2dEllipseFromCenterAxes(&centre, 3.0, 1.6, 0.4, &ellipse, &st);
  const G2dLine line = Line({-1, -0.5}, {1.2, 0.8});
  return {
      {"line", Buffer(line), G2D_KIND_LINE, false,
       [](const tagGCurve2d& c) {
         P a{}, b{};
         int s = -1;
         G2dLinePointAtParam(&c.line, c.line.t0, &a, &s);
         G2dLinePointAtParam(&c.line, c.line.t1, &b, &s);
         return SampleSegments({a, b});
       }},
      {"circular arc", Buffer(ArcCSE({0, 0}, {1, 0}, {-0.6, 0.8})), G2D_KIND_ARC, false, SampleArc},
      {"elliptical arc as kind 117",
       [&] {
         // Start and end are fractions of a full turn, so 0.1 to 0.6 covers half of the ellipse.
         G2dArc arc{ellipse, 0.1, 0.6};
         return Buffer(arc);
       }(),
       G2D_KIND_ELLIPTICAL_ARC, false, SampleArc},
      {"circle as kind 118", Buffer(Circle({0.3, 0.2}, 1.1)), G2D_KIND_CIRCLE, true, SampleEllipse},
      {"ellipse", Buffer(ellipse), G2D_KIND_ELLIPSE, true, SampleEllipse},
      {"rectangle", Buffer(rect), G2D_KIND_RECT, true,
       [](const tagGCurve2d& c) {
         const double ca = std::cos(c.rect.angle), sa = std::sin(c.rect.angle);
         // u and v are the width and height sides as vectors, v being u's direction turned by a
         // quarter turn. Listing o again as the last corner closes the sampled outline.
         const P o = c.rect.origin, u{c.rect.width * ca, c.rect.width * sa}, v{-c.rect.height * sa, c.rect.height * ca};
         return SampleSegments({o, {o.x + u.x, o.y + u.y}, {o.x + u.x + v.x, o.y + u.y + v.y}, {o.x + v.x, o.y + v.y}, o});
       }},
      {"open B-spline", ProjectionSpline({{-1.5, 0}, {-0.5, 1}, {0.5, -0.5}, {1.5, 0.4}}), G2D_KIND_BSPLINE, false,
       SampleBspline},
      {"closed B-spline", ProjectionSpline({{-1, 0}, {0, 1}, {1, 0}, {0, -1}, {-1, 0}}), G2D_KIND_BSPLINE, true,
       SampleBspline},
      {"open polyline", ProjectionPolyline({{-1.5, -0.5}, {-0.2, 0.9}, {0.4, -0.3}, {1.4, 0.6}}, false),
       G2D_KIND_POLYLINE, false, [](const tagGCurve2d& c) { return SampleSegments(PolylineCorners(c)); }},
      {"closed polyline", ProjectionPolyline({{-1, -1}, {1.2, -0.8}, {0.3, 1.1}}, true), G2D_KIND_POLYLINE, true,
       [](const tagGCurve2d& c) { return SampleSegments(PolylineCorners(c)); }},
  };
}

void FreeProjectionCurve(ProjectionCurve& curve) {
  int st = -1;
  // The kind tag decides which member of the record is valid, so it must be tested before either
  // free call touches the arrays.
  if (curve.kind == G2D_KIND_BSPLINE) G2dBsplineFreeArrays(&curve.record.bspline, &st);
  if (curve.kind == G2D_KIND_POLYLINE) G2dKindHFreeArrays(&curve.record.polyline, &st);
}

struct ProjectionAnswer {
  // Starts at a value that is neither success nor a refusal, so a call that never sets the status
  // cannot pass for either.
  int status = -1;
  P point{};
  double parameter = 0.0;
};

ProjectionAnswer Project(ProjectionCurve& curve, P point) {
  G2dCurveRef ref = Ref(&curve.record, curve.kind);
  ProjectionAnswer answer;
  G2dPointProjectOnCurve(point, &ref, &answer.point, &answer.parameter, &answer.status);
  return answer;
}

// How far point lies past the end of the samples at index `end` (0 or the last), along the
// direction the curve leaves there; negative when it lies before it.
double PastEndBy(const std::vector<P>& samples, size_t end, P point) {
  // The difference at - inner points outwards at either end, because inner is the neighbour on the
  // curve's side. With at (1, 0), inner (0.9, 0) and point (1.5, 2) the result is 0.05 / 0.1 =
  // 0.5; the sideways offset of 2 does not count.
  const P at = samples[end], inner = samples[end == 0 ? 1 : end - 1];
  const double length = Distance(at, inner);
  return ((point.x - at.x) * (at.x - inner.x) + (point.y - at.y) * (at.y - inner.y)) / length;
}

}  // namespace

TEST(PlanarProjection, EveryKindGivesItsNearestPointAndRefusesOnlyPastAnOpenCurvesEnds) {
  for (ProjectionCurve& curve : ProjectionCurves()) {
    const std::vector<P> samples = curve.sample(curve.record);
    int refused = 0, accepted = 0;
    for (int i = -8; i <= 8; ++i) {
      for (int j = -8; j <= 8; ++j) {
        // The 17 by 17 grid reaches about 2.5 in x and 2 in y. The small offsets move its middle
        // point to (0.013, -0.007), away from the circular arc's centre, where every point of the
        // arc would be equally near.
        const P point{0.31 * i + 0.013, 0.25 * j - 0.007};
        size_t nearestSample = 0;
        for (size_t k = 1; k < samples.size(); ++k)
          if (Distance(samples[k], point) < Distance(samples[nearestSample], point)) nearestSample = k;
        const ProjectionAnswer answer = Project(curve, point);
        SCOPED_TRACE(testing::Message() << curve.name << " at (" << point.x << ", " << point.y << ")");
        if (!curve.closed) {
          const size_t last = samples.size() - 1;
          const bool pastStart = nearestSample == 0 && PastEndBy(samples, 0, point) > 1e-3;
          const bool pastEnd = nearestSample == last && PastEndBy(samples, last, point) > 1e-3;
          // With 3001 samples this means indices 3 to 2997. Points that are neither clearly inside
          // nor more than 1e-3 past an end may be accepted or refused, since sampling cannot
          // settle such borderline cases.
          const bool clearlyInside = nearestSample > 2 && nearestSample + 2 < last;
          if (pastStart || pastEnd) {
            EXPECT_EQ(answer.status, G2D_BEYOND_END);
          }
          if (clearlyInside) {
            EXPECT_EQ(answer.status, 0);
          }
        }
        // A refusal has no nearest point to check, so the remaining steps are skipped. Any status
        // other than this one or 0 fails the assertion below.
        if (answer.status == G2D_BEYOND_END) {
          EXPECT_FALSE(curve.closed);
          ++refused;
          continue;
        }
        ASSERT_EQ(answer.status, 0);
        ++accepted;
        // On the curve, and no point of it nearer (up to the sampling's spacing).
        double onCurve = HUGE_VAL;
        for (const P& s : samples) onCurve = std::min(onCurve, Distance(s, answer.point));
        // The limit must exceed half the sample spacing. The rectangle's side of 2.5 is cut into
        // 750 steps of 0.0033, so a point on it can be 0.0017 from the closest sample.
        EXPECT_LT(onCurve, 2e-3);
        // The samples lie on the curve themselves, so the true nearest point can be no farther
        // away than the best of them; 1e-9 allows for rounding.
        EXPECT_LE(Distance(answer.point, point), Distance(samples[nearestSample], point) + 1e-9);
        // A point of the curve projects onto itself, with the same parameter.
        const ProjectionAnswer again = Project(curve, answer.point);
        ASSERT_EQ(again.status, 0);
        EXPECT_TRUE(Near(again.point, answer.point, 1e-7));
      }
    }
    // Guards against an empty pass: without these counts, a projection that refused every grid
    // point of an open curve, or never refused one, could skip half of the checks.
    EXPECT_GT(accepted, 0) << curve.name;
    if (!curve.closed) {
      EXPECT_GT(refused, 0) << curve.name;
    }
    FreeProjectionCurve(curve);
  }
}

TEST(PlanarProjection, ParametersFollowEachKindsConvention) {
  auto curves = ProjectionCurves();
  // Returns a reference into curves, so no record is duplicated and the cleanup loop at the end
  // still frees each one once. An unknown name throws instead of picking a wrong curve.
  auto find = [&](const char* name) -> ProjectionCurve& {
    for (ProjectionCurve& c : curves)
      if (std::string(c.name) == name) return c;
    throw std::logic_error(name);
  };
  // A polyline: segment index plus fraction.
  const ProjectionAnswer polyline = Project(find("open polyline"), {0.1, 0.3});
  ASSERT_EQ(polyline.status, 0);
  // The query point is the midpoint of the second segment, (-0.2, 0.9) to (0.4, -0.3), so the
  // expected value is 1.5.
  EXPECT_GT(polyline.parameter, 1.0);
  EXPECT_LT(polyline.parameter, 2.0);
  // A closed polyline's closing segment runs from count - 1 to count.
  const ProjectionAnswer closing = Project(find("closed polyline"), {-0.6, 0.3});
  ASSERT_EQ(closing.status, 0);
  // The closing segment runs from (0.3, 1.1) back to (-1, -1). The foot lies about 0.47 of the way
  // along it, giving roughly 2.47.
  EXPECT_GT(closing.parameter, 2.0);
  EXPECT_LT(closing.parameter, 3.0);
  // A circular arc: the polar angle about the centre.
  const ProjectionAnswer arc = Project(find("circular arc"), {0.0, 2.0});
  ASSERT_EQ(arc.status, 0);
  EXPECT_NEAR(arc.parameter, kPi / 2, 1e-9);
  EXPECT_TRUE(Near(arc.point, {0, 1}, 1e-9));
  for (ProjectionCurve& c : curves) FreeProjectionCurve(c);
}

TEST(PlanarProjection, MalformedInputIsRefusedWithStatusTwoAndNothingWritten) {
  G2dCurveRef none{nullptr, G2D_KIND_LINE};
  tagGCurve2d line = Buffer(Line({0, 0}, {1, 0}));
  G2dCurveRef unknown{&line, 99};
  G2dPolyline tooShort{};
  tagGCurve2d shortBuffer = Buffer(tooShort);
  G2dCurveRef emptyPolyline{&shortBuffer, G2D_KIND_POLYLINE};
  // Three ways to be malformed: no curve at all, a kind number that is not accepted, and a
  // polyline without points.
  for (G2dCurveRef* ref : {&none, &unknown, &emptyPolyline}) {
    // The sevens are markers: finding them unchanged afterwards shows that a refused call left its
    // outputs alone.
    P projected{7, 7};
    double parameter = 7;
    int status = -1;
    G2dPointProjectOnCurve({0.5, 0.5}, ref, &projected, &parameter, &status);
    EXPECT_EQ(status, G2D_BAD_ARGUMENT);
    EXPECT_TRUE(Near(projected, {7, 7}));
    EXPECT_EQ(parameter, 7);
  }
  G2dCurveRef good{&line, G2D_KIND_LINE};
  int status = -1;
  P projected{};
  // The line reference is valid here, so the refusal has to come from the other arguments.
  G2dPointProjectOnCurve({NAN, 0}, &good, &projected, nullptr, &status);
  EXPECT_EQ(status, G2D_BAD_ARGUMENT);
}
