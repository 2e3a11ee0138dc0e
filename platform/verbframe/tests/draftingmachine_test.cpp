#include <cmath>
#include <numbers>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "drawcore/eng.h"
#include "prefkeeper/prefschange.h"
#include "sensing_fixture.h"
#include "verbframe/kalconstrainthelper.h"
#include "verbframe/draftingmachine.h"
#include "verbframe/kalsmhelper.h"

namespace verbframe_testing {
namespace {

// An empty drawing (nothing to sense) and a drafting machine at (1, 1), steps of 2.
class verbframe_DraftingMachine : public SensingFixture {
 protected:
  void SetUp() override {
    SensingFixture::SetUp();
    sensing.ClearConstraintClasses();
    ASSERT_EQ(prefs.SetInstallFlag(1), S_OK);
    ASSERT_EQ(prefs.SetShowState(KalPrefsPrecision::RequestorUser, 1), S_OK);
    ASSERT_EQ(prefs.SetOriginPoint({1, 1}), S_OK);
    ASSERT_EQ(prefs.SetStepValue(2), S_OK);
  }
  void TearDown() override {
    sensing.Initialize();
    SensingFixture::TearDown();
  }
  tagGPosition2d Evaluated(tagGPosition2d point) {
    KalConstraintHelper holder;
    EXPECT_TRUE(SUCCEEDED(sensing.Evaluate(View(), Document(), &point, &holder, 0)));
    return point;
  }

  KalPrefsPrecision prefs;
  KalSMHelper sensing;
};

TEST_F(verbframe_DraftingMachine, PointsFallOnTheStepGridOfTheTurnedAxesAndLocksHoldTheirDistance) {
  const double r = std::numbers::pi / 4;
  const double h = 4 * std::sqrt(0.5);
  struct Case {
    double rotation;
    int xLocked, yLocked;
    tagGPosition2d in, out;
  };
  const Case cases[] = {
      {0, 0, 0, {3.9, -1.8}, {3, -1}},     // 1 + 2 steps, 1 - 1 step
      {r, 0, 0, {3.9, -1.8}, {1 + h, 1 - h}},  // in the turned axes: 0 steps along X, -2 along Y
      {0, 1, 0, {-4, 2.2}, {-2, 3}},       // X locked at 3 on the left of the origin
      {0, 0, 1, {8, -0.1}, {9, -2}},       // Y locked at 3 below it
  };
  for (const Case& c : cases) {
    ASSERT_EQ(prefs.SetRotation(c.rotation), S_OK);
    ASSERT_EQ(prefs.SetXLockValue(3, c.xLocked), S_OK);
    ASSERT_EQ(prefs.SetYLockValue(3, c.yLocked), S_OK);
    const tagGPosition2d out = Evaluated(c.in);
    EXPECT_NEAR(out.x, c.out.x, 1e-9) << c.in.x << "," << c.in.y;
    EXPECT_NEAR(out.y, c.out.y, 1e-9) << c.in.x << "," << c.in.y;
    tagGPosition2d kept{};
    ASSERT_EQ(prefs.GetEvaluatedPoint(&kept), S_OK);
    EXPECT_NEAR(kept.x, out.x, 1e-9) << "kept as the last evaluated point";
  }
}

// The picture's axes: through the machine's origin, turned by its rotation, each drawn from
// edge to edge of the view's rectangle where it crosses it (not at all where it misses), one
// pixel wide.
TEST_F(verbframe_DraftingMachine, ItsAxesCrossTheViewThroughItsOriginOnePixelWide) {
  struct Case {
    tagGPosition2d origin;
    double rotation;
    size_t axes;  // how many cross the view (1500, 0)-(1580, 60)
  };
  const Case cases[] = {
      {{1540, 30}, std::numbers::pi / 6, 2},
      {{1500, 0}, 0, 2},              // on the view's corner: along its edges
      {{1540, 90}, 0, 1},             // above the view: only the vertical axis crosses it
      {{0, 0}, std::numbers::pi / 6, 0},  // far away: neither does
  };
  const double x0 = 1500, y0 = 0, width = 80, height = 60, pixel = 0.1;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.origin.x) + ", " + std::to_string(c.origin.y));
    ASSERT_EQ(prefs.SetOriginPoint(c.origin), S_OK);
    ASSERT_EQ(prefs.SetRotation(c.rotation), S_OK);
    const std::string svg = verbframe::DraftingMachineSvg(x0, y0, width, height, pixel);
    const std::regex linePattern("<line class=\"draftingMachine\" x1=\"([^\"]+)\" y1=\"([^\"]+)\" x2=\"([^\"]+)\" "
                                 "y2=\"([^\"]+)\" stroke=\"[^\"]+\" stroke-width=\"([^\"]+)\"/>");
    size_t axes = 0;
    for (std::sregex_iterator line(svg.begin(), svg.end(), linePattern), end; line != end; ++line, ++axes) {
      const tagGPosition2d a{std::stod((*line)[1]), std::stod((*line)[2])}, b{std::stod((*line)[3]), std::stod((*line)[4])};
      EXPECT_DOUBLE_EQ(std::stod((*line)[5]), pixel);
      for (const tagGPosition2d& p : {a, b}) {
        EXPECT_TRUE(p.x >= x0 - 1e-6 && p.x <= x0 + width + 1e-6 && p.y >= y0 - 1e-6 && p.y <= y0 + height + 1e-6)
            << p.x << ", " << p.y << " within the view";
        const bool onEdge = std::abs(p.x - x0) < 1e-6 || std::abs(p.x - x0 - width) < 1e-6 || std::abs(p.y - y0) < 1e-6 ||
                            std::abs(p.y - y0 - height) < 1e-6;
        EXPECT_TRUE(onEdge) << p.x << ", " << p.y << " on the view's edge";
      }
      const double direction = std::atan2(b.y - a.y, b.x - a.x) - c.rotation;
      EXPECT_NEAR(std::remainder(direction, std::numbers::pi / 2), 0, 1e-7) << "along a turned axis";
      const double across = (b.x - a.x) * (c.origin.y - a.y) - (b.y - a.y) * (c.origin.x - a.x);
      EXPECT_NEAR(across, 0, 1e-6) << "through the origin";
    }
    EXPECT_EQ(axes, c.axes) << svg;
  }
}

TEST_F(verbframe_DraftingMachine, HiddenOrNotInstalledItChangesNothing) {
  struct Case {
    int installed, shown, hides;
  };
  for (const Case& c : {Case{0, 1, 0}, Case{1, 0, 0}, Case{1, 1, 1}}) {
    ASSERT_EQ(prefs.SetInstallFlag(c.installed), S_OK);
    ASSERT_EQ(prefs.SetShowState(KalPrefsPrecision::RequestorUser, c.shown), S_OK);
    KalSMHelper other;
    if (c.hides) other.IncrementHideKeyspotCount();
    const tagGPosition2d out = Evaluated({3.9, -1.8});
    EXPECT_EQ(out.x, 3.9) << c.installed << c.shown << c.hides;
    EXPECT_EQ(out.y, -1.8);
  }
  ASSERT_EQ(prefs.SetInstallFlag(1), S_OK);
  ASSERT_EQ(prefs.SetShowState(KalPrefsPrecision::RequestorUser, 1), S_OK);
  EXPECT_NEAR(Evaluated({3.9, -1.8}).x, 3, 1e-9) << "back in force once the count is down";
}

}  // namespace
}  // namespace verbframe_testing
