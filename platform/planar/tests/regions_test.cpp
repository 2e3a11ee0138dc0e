// The area of a region bounded by B-splines, against the shoelace area of a fine polygon
// along the same boundary.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "planar/bsplines.h"
#include "planar/regions.h"
#include "test_util.h"

namespace {

// Checks G2dRegionArea on closed splines, on chains of lines and arcs, and on single closed
// shapes, and checks that bad boundaries are refused. RegionCurve builds a spline, owns its arrays
// until destruction and lends it out through Ref, so a reference must not outlive its object.
// Where no simple exact area exists, PolygonArea supplies the expected value from points evaluated
// along the same spline.
struct RegionCurve {
  G2dBspline record{};
  RegionCurve(std::vector<tagGPosition2d> points, int order) {
    int status = 0;
    G2dBsplineFromPoints(points.data(), static_cast<int>(points.size()), order, &record, &status);
    EXPECT_EQ(status, 0);
  }
  ~RegionCurve() {
    int status = 0;
    G2dBsplineFreeArrays(&record, &status);
  }
  // Points straight at the member spline without copying it; the kind tag tells the library to
  // read the address as a B-spline.
  G2dCurveRef Ref() { return {reinterpret_cast<tagGCurve2d*>(&record), G2D_KIND_BSPLINE}; }
  double PolygonArea(int samples) const {
    double from = record.knots[record.order - 1], to = record.knots[record.poleCount], sum = 0;
    tagGPosition2d previous{};
    for (int i = 0; i <= samples; ++i) {
      tagGPosition2d p{};
      int status = 0;
      G2dBsplinePointAtParam(&record, from + (to - from) * i / samples, &p, &status);
      // Shoelace sum: the first pass only sets previous. There is no term from the last point back
      // to the first, which is right only for a closed curve, where that term is zero. A square of
      // side 10 from the origin sums to 200, halved to 100.
      if (i) sum += previous.x * p.y - p.x * previous.y;
      previous = p;
    }
    return std::fabs(sum) / 2;
  }
};

TEST(PlanarRegions, AClosedBsplineEnclosesItsAreaWhicheverWayItRuns) {
  // Order 2 joins the points with straight pieces, so the expected area is exactly 10 times 10 in
  // both directions.
  RegionCurve square({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, 2);
  RegionCurve backwards({{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}}, 2);
  RegionCurve blob({{0, 0}, {8, -2}, {12, 5}, {6, 11}, {-3, 6}, {0, 0}}, 4);
  struct {
    // Held by pointer because a copied RegionCurve would share its arrays with the original, and
    // both destructors would free them.
    RegionCurve* curve;
    double expected;
  } cases[] = {{&square, 100.0}, {&backwards, 100.0}, {&blob, blob.PolygonArea(100000)}};
  for (const auto& c : cases) {
    G2dCurveRef ref = c.curve->Ref();
    double area = 0;
    int status = -1;
    G2dRegionArea(&ref, 1, 1e-9, &area, &status);
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(area, c.expected, 1e-6);
  }
}

TEST(PlanarRegions, OpenBoundariesOtherKindsAndBadArgumentsAreRefused) {
  RegionCurve open({{0, 0}, {10, 0}, {10, 10}}, 3);
  G2dCurveRef ref = open.Ref();
  double area = -1;
  int status = 0;
  G2dRegionArea(&ref, 1, 1e-9, &area, &status);
  EXPECT_EQ(status, G2D_DEGENERATE);
  G2dCurveRef other{ref.curve, G2D_KIND_ARRAY_SET};
  G2dRegionArea(&other, 1, 1e-9, &area, &status);
  EXPECT_EQ(status, G2D_BAD_ARGUMENT);
  G2dRegionArea(&ref, 0, 1e-9, &area, &status);
  EXPECT_EQ(status, G2D_BAD_ARGUMENT);
  G2dRegionArea(&ref, 1, 0, &area, &status);
  EXPECT_EQ(status, G2D_BAD_ARGUMENT);
  // The marker set before the first call is still there, so none of the four refusals wrote an
  // area.
  EXPECT_EQ(area, -1);
}

TEST(PlanarRegions, LinesArcsAndClosedCurvesEncloseTheirAreaExactly) {
  constexpr double kPi = 3.141592653589793;
  auto line = [](double x1, double y1, double x2, double y2) {
    tagGCurve2d r{};
    double len = std::hypot(x2 - x1, y2 - y1);
    // The direction is divided by the length, so parameters 0 to len measure distance along the
    // line. The two endpoints must differ, or the division has no valid result.
    r.line = {{x1, y1}, {(x2 - x1) / len, (y2 - y1) / len}, 0.0, len};
    return r;
  };
  tagGCurve2d diameter = line(-3, 1, 3, 1), slope = line(1, 5, 1, 1), base = line(1, 1, 4, 1), back = line(4, 1, 1, 5);
  tagGCurve2d half{}, quarter{}, ellipse{}, rect{};
  half.arc = {{{0, 1}, {3, 0}, {0, 3}}, 0.0, 0.5};                   // upper half of r 3 about (0, 1)
  // Fraction 0.25 is the tip of the second axis, (-4, 0), and 0.5 is the point opposite the first
  // axis, (0, 2).
  quarter.arc = {{{0, 0}, {0, -2}, {-4, 0}}, 0.25, 0.5};             // a clockwise quarter of an ellipse
  ellipse.ellipse = {{5, 5}, {0, 2}, {-1, 0}};
  // The negative height puts the box on the other side of its base; the expected area is still 4
  // times 2 = 8.
  rect.rect = {{1, 1}, 4, -2, 0.5};
  G2dCurveRef halfDisc[] = {{&half, G2D_KIND_ARC}, {&diameter, G2D_KIND_LINE}};
  G2dCurveRef triangle[] = {{&slope, G2D_KIND_LINE}, {&base, G2D_KIND_LINE}, {&back, G2D_KIND_LINE}};
  G2dCurveRef whole[] = {{&ellipse, G2D_KIND_ELLIPSE}};
  G2dCurveRef box[] = {{&rect, G2D_KIND_RECT}};
  // The quarter from (-4, 0) to (0, 2), clockwise, closed by two lines through the centre.
  tagGCurve2d in = line(0, 2, 0, 0), out = line(0, 0, -4, 0);
  G2dCurveRef sector[] = {{&quarter, G2D_KIND_ARC}, {&in, G2D_KIND_LINE}, {&out, G2D_KIND_LINE}};
  struct {
    const char* name;
    G2dCurveRef* curves;
    int count;
    double area;
  } cases[] = {{"half disc", halfDisc, 2, 4.5 * kPi}, {"triangle", triangle, 3, 6.0},
               {"ellipse", whole, 1, 2 * kPi},       {"rectangle", box, 1, 8.0},
               {"elliptic sector", sector, 3, 2 * kPi}};
  for (const auto& c : cases) {
    double area = 0;
    int status = -1;
    G2dRegionArea(c.curves, c.count, 1e-9, &area, &status);
    EXPECT_EQ(status, 0) << c.name;
    // The tolerance is relative and only about 18 times the double rounding unit, so an area
    // approximated by coarse sampling would fail.
    EXPECT_NEAR(area, c.area, 4e-15 * c.area) << c.name;
  }
  G2dCurveList chain{halfDisc, 2, 2};
  double length = 0;
  int status = -1;
  G2dChainLength(&chain, &length, &status);
  EXPECT_EQ(status, 0);
  EXPECT_NEAR(length, 3 * kPi + 6, 1e-12);
  // The arc ends at (-3, 1) but the line starts at (1, 1), a gap of 4 against a tolerance of 1e-9.
  G2dCurveRef gap[] = {{&half, G2D_KIND_ARC}, {&base, G2D_KIND_LINE}};
  G2dRegionArea(gap, 2, 1e-9, &length, &status);
  EXPECT_EQ(status, G2D_DEGENERATE) << "the curves do not join";
}

}  // namespace
