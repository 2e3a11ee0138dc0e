// The minor semi-axis of the ellipse through the user's third point, case by case.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "geomspt/kalelpbuild.h"

namespace {


// Major semi-axis 2 about (1, 1), the axis along the angle; the point given in the axes'
// frame (x along the major axis) and turned into place.
TEST(geomspt_EllipseBuild, MinorThroughThePoint) {
  struct Case {
    const char* name;
    double angle, x, y;
    double minor;  // 0: no ellipse
  } cases[] = {
      {"on the minor axis", 0.0, 0.0, 1.5, 1.5},
      {"on the minor axis below", 0.0, 0.0, -0.5, 0.5},
      {"off the axes", 0.0, std::sqrt(3.0), 0.5, 1.0},
      {"turned a quarter", std::numbers::pi / 2, std::sqrt(3.0), 0.5, 1.0},
      {"turned 30 degrees", std::numbers::pi / 6, -std::sqrt(2.0), std::sqrt(2.0), 2.0},
      {"on the axis line", 0.0, 1.0, 0.0, 0.0},
      {"beyond the axis end", 0.0, 3.0, 1.0, 0.0},
  };
  for (const Case& c : cases) {
    const tagGPosition2d point{1 + c.x * std::cos(c.angle) - c.y * std::sin(c.angle),
                               1 + c.x * std::sin(c.angle) + c.y * std::cos(c.angle)};
    EXPECT_NEAR(EllipseMinorThroughPoint({1, 1}, 2.0, c.angle, point), c.minor, 1e-9) << c.name;
  }
}

}  // namespace
