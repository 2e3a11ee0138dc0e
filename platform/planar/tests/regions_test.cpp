// The area of a region bounded by B-splines, against the shoelace area of a fine polygon
// along the same boundary.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "planar/bsplines.h"
#include "planar/regions.h"
#include "test_util.h"

namespace {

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
  G2dCurveRef Ref() { return {reinterpret_cast<tagGCurve2d*>(&record), G2D_KIND_BSPLINE}; }
  double PolygonArea(int samples) const {
    double from = record.knots[record.order - 1], to = record.knots[record.poleCount], sum = 0;
    tagGPosition2d previous{};
    for (int i = 0; i <= samples; ++i) {
      tagGPosition2d p{};
      int status = 0;
      G2dBsplinePointAtParam(&record, from + (to - from) * i / samples, &p, &status);
      if (i) sum += previous.x * p.y - p.x * previous.y;
      previous = p;
    }
    return std::fabs(sum) / 2;
  }
};

TEST(PlanarRegions, AClosedBsplineEnclosesItsAreaWhicheverWayItRuns) {
  RegionCurve square({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, 2);
  RegionCurve backwards({{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}}, 2);
  RegionCurve blob({{0, 0}, {8, -2}, {12, 5}, {6, 11}, {-3, 6}, {0, 0}}, 4);
  struct {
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
  G2dCurveRef line{ref.curve, G2D_KIND_LINE};
  G2dRegionArea(&line, 1, 1e-9, &area, &status);
  EXPECT_EQ(status, G2D_BAD_ARGUMENT);
  G2dRegionArea(&ref, 0, 1e-9, &area, &status);
  EXPECT_EQ(status, G2D_BAD_ARGUMENT);
  G2dRegionArea(&ref, 1, 0, &area, &status);
  EXPECT_EQ(status, G2D_BAD_ARGUMENT);
  EXPECT_EQ(area, -1);
}

}  // namespace
