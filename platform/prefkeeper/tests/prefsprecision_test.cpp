/*
 * Checks the precision input preferences: step, rotation, axis locks, origin and target points,
 * the show state and the start-of-command flag. Values go in through KalPrefsPrecision or by
 * preference name and are read back through the class. Two answers are worked out from stored
 * values: whether the display is shown, and the sine, cosine and side that belong to a rotation.
 * The last test makes a setter fail on purpose to show that nothing is stored then.
 */
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "drawcore/eng.h"
#include "prefkeeper/prefkeeper.h"
#include "win/windows.h"

namespace {

// The test framework constructs prefs before SetUp resets the host, so the object must not depend
// on values picked up in its constructor. Injected failures are cleared on both sides of a test,
// so one that was armed but not used up can not reach the next test.
class PrefkeeperPrecision : public ::testing::Test {
 protected:
  void SetUp() override {
    win::Host::Reset({});
    drawcore::ClearEngineFailures();
  }
  void TearDown() override { drawcore::ClearEngineFailures(); }
  KalPrefsPrecision prefs;
};

TEST_F(PrefkeeperPrecision, DefaultsAreAnInchStepNoLocksAndNothingInstalled) {
  // Each variable starts at something other than the default expected of it, so a getter that
  // leaves its argument alone is caught.
  double step = 0, rotation = 1, distance = 1;
  int installed = 1, locked = 1, initialize = 1;
  tagGPosition2d target{1, 1};
  EXPECT_EQ(prefs.GetStepValue(&step), S_OK);
  // The step is in metres: 0.0254 is one inch.
  EXPECT_DOUBLE_EQ(step, 0.0254);
  EXPECT_EQ(prefs.GetRotation(&rotation), S_OK);
  EXPECT_EQ(rotation, 0.0);
  EXPECT_EQ(prefs.GetXLockValue(&distance, &locked), S_OK);
  EXPECT_EQ(distance, 0.0);
  EXPECT_EQ(locked, 0);
  EXPECT_EQ(prefs.GetInstallFlag(&installed), S_OK);
  EXPECT_EQ(installed, 0);
  EXPECT_EQ(prefs.GetInitializeOriginAtCommandStart(&initialize), S_OK);
  EXPECT_EQ(initialize, 0);
  EXPECT_EQ(prefs.GetTargetPoint(&target), S_OK);
  EXPECT_EQ(target.x, 0.0);
  EXPECT_EQ(target.y, 0.0);
}

TEST_F(PrefkeeperPrecision, ValuesKeepEveryDigitAndRefuseWhatTheyCannotBe) {
  EXPECT_EQ(prefs.SetRotation(-7.123456789012345), S_OK);  // any rotation, unnormalised
  EXPECT_EQ(prefs.SetStepValue(0.1), S_OK);
  EXPECT_EQ(prefs.SetStepValue(0.0), E_INVALIDARG);
  EXPECT_EQ(prefs.SetStepValue(-1.0), E_INVALIDARG);
  EXPECT_EQ(prefs.SetYLockValue(0.25, 1), S_OK);
  // Refused for the negative distance. The lock flag of 1 passed with it must not be stored
  // either, which the later read of locked as 0 shows.
  EXPECT_EQ(prefs.SetXLockValue(-0.5, 1), E_INVALIDARG);
  EXPECT_EQ(prefs.SetOriginPoint({-1.5, 2.25}), S_OK);
  // One coordinate that is not a number is enough to refuse the whole point.
  EXPECT_EQ(prefs.SetTargetPoint({std::nan(""), 0}), E_INVALIDARG);
  double rotation = 0, step = 0, distance = 0;
  int locked = 0;
  tagGPosition2d origin{};
  ASSERT_EQ(prefs.GetRotation(&rotation), S_OK);
  // Compared exactly: the value has 16 significant digits, and text cut to six would read back as
  // -7.12346.
  EXPECT_EQ(rotation, -7.123456789012345);
  ASSERT_EQ(prefs.GetStepValue(&step), S_OK);
  EXPECT_EQ(step, 0.1);
  ASSERT_EQ(prefs.GetYLockValue(&distance, &locked), S_OK);
  EXPECT_EQ(distance, 0.25);
  EXPECT_EQ(locked, 1);
  ASSERT_EQ(prefs.GetXLockValue(&distance, &locked), S_OK);
  EXPECT_EQ(locked, 0) << "a refused lock changes nothing";
  ASSERT_EQ(prefs.GetOriginPoint(&origin), S_OK);
  EXPECT_EQ(origin.x, -1.5);
  EXPECT_EQ(origin.y, 2.25);
  EXPECT_EQ(prefs.GetStepValue(nullptr), E_POINTER);
}

TEST_F(PrefkeeperPrecision, ShownOnlyWhenTheUserAndTheStartBothSaySo) {
  struct Case {
    int user, start, shown;
  };
  // The two requests are stored apart and combined when read, as in user 1 and start 0 giving 0.
  // Both are set on each pass because the values of the pass before are still there.
  for (const Case& c : {Case{1, 1, 1}, Case{1, 0, 0}, Case{0, 1, 0}, Case{0, 0, 0}}) {
    ASSERT_EQ(prefs.SetShowState(KalPrefsPrecision::RequestorUser, c.user), S_OK);
    ASSERT_EQ(prefs.SetShowState(KalPrefsPrecision::RequestorStart, c.start), S_OK);
    int shown = -1;
    ASSERT_EQ(prefs.GetShowState(&shown), S_OK);
    EXPECT_EQ(shown, c.shown) << c.user << c.start;
  }
  // The number 1 stands for neither requestor, and it is refused rather than taken for one of
  // them.
  EXPECT_EQ(prefs.SetShowState(static_cast<KalPrefsPrecision::RequestorToShow>(1), 1), E_INVALIDARG);
}

TEST_F(PrefkeeperPrecision, AngleInfoGivesSineCosineAndTheSideOfTheXAxis) {
  struct Case {
    double angle;
    KalPrefsPrecision::X_orient_types side;
  };
  const double pi = std::numbers::pi;
  // A quarter turn apart, the first four cases give the four sides. The last is a full turn plus
  // 0.1 radian: it counts as right, like 0.1 itself, while the angle is handed back as stored and
  // not reduced.
  for (const Case& c : {Case{0.0, KalPrefsPrecision::XOrientRight}, Case{pi / 2, KalPrefsPrecision::XOrientUp},
                        Case{pi, KalPrefsPrecision::XOrientLeft}, Case{-pi / 2, KalPrefsPrecision::XOrientDown},
                        Case{2 * pi + 0.1, KalPrefsPrecision::XOrientRight}}) {
    ASSERT_EQ(prefs.SetRotation(c.angle), S_OK);
    double angle = 0, sine = 0, cosine = 0;
    KalPrefsPrecision::X_orient_types side{};
    ASSERT_EQ(prefs.GetAngleInfo(&angle, &sine, &cosine, &side), S_OK);
    EXPECT_EQ(angle, c.angle);
    EXPECT_DOUBLE_EQ(sine, std::sin(c.angle));
    // The expected value comes from std::cos and not from a written 0, because the cosine of the
    // double nearest to pi / 2 is about 6e-17.
    EXPECT_DOUBLE_EQ(cosine, std::cos(c.angle));
    EXPECT_EQ(side, c.side) << c.angle;
  }
}

TEST_F(PrefkeeperPrecision, ScriptsSetTheMachineByNameAndNoNumberIsRefused) {
  EXPECT_EQ(prefkeeper::SetPreference("DraftingMachineStep", "0.005"), S_OK);
  EXPECT_EQ(prefkeeper::SetPreference("DraftingMachineRotation", "-0.5"), S_OK);
  EXPECT_EQ(prefkeeper::SetPreference("DraftingMachineOriginX", "3"), S_OK);
  // Text that is no number and a step of 0 are both refused, and the 0.005 stored above has to
  // survive them, as the read below checks.
  EXPECT_EQ(prefkeeper::SetPreference("DraftingMachineStep", "abc"), E_INVALIDARG);
  EXPECT_EQ(prefkeeper::SetPreference("DraftingMachineStep", "0"), E_INVALIDARG);
  EXPECT_EQ(prefkeeper::SetPreference("InitializeOriginAtCommandStart", "1"), S_OK);
  double step = 0;
  tagGPosition2d origin{};
  int initialize = 0;
  ASSERT_EQ(prefs.GetStepValue(&step), S_OK);
  EXPECT_EQ(step, 0.005);
  ASSERT_EQ(prefs.GetOriginPoint(&origin), S_OK);
  EXPECT_EQ(origin.x, 3.0);
  ASSERT_EQ(prefs.GetInitializeOriginAtCommandStart(&initialize), S_OK);
  EXPECT_EQ(initialize, 1);
  EXPECT_EQ(prefkeeper::GetPreference("DraftingMachineRotation"), "-0.5");
}

TEST_F(PrefkeeperPrecision, AnInjectedFailureIsAnsweredAndWritesNothing) {
  // Arms one failure under the method's name. The first call answers it and stores nothing, so the
  // default step is still read; the second call finds it spent and succeeds.
  drawcore::FailEngineCall("KalPrefsPrecision::SetStepValue", E_ACCESSDENIED);
  EXPECT_EQ(prefs.SetStepValue(0.5), E_ACCESSDENIED);
  double step = 0;
  ASSERT_EQ(prefs.GetStepValue(&step), S_OK);
  EXPECT_DOUBLE_EQ(step, 0.0254);
  EXPECT_EQ(prefs.SetStepValue(0.5), S_OK) << "the failure is used up";
}

}  // namespace
