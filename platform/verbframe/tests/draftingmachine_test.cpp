#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "drawcore/eng.h"
#include "prefkeeper/prefschange.h"
#include "sensing_fixture.h"
#include "verbframe/kalconstrainthelper.h"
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
