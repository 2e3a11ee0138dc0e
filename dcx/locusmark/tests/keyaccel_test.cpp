/*
 * Drives the running drafting machine through the accelerator command, one text argument per
 * action, and reads the effect back from the precision preferences and the ribbon. The tests write
 * the evaluated point into the preferences themselves, since the lock and target actions work from
 * that stored point. The machine has to be installed first; without it a lock toggle changes
 * nothing and reports no error.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "locusmarkfixture.h"

namespace locusmark_testing {
namespace {

class locusmark_Accelerator : public LocusmarkTest {};

TEST_F(locusmark_Accelerator, LockTogglesTakeTheDistanceFromTheTargetAlongTheMachinesAxes) {
  struct Case {
    double rotation;
    double x, y;
  };
  // The evaluated point lies at (3, -4) from the target. Unturned, the axes give 3 and -4, kept as
  // the sizes 3 and 4. Turned by a quarter, the machine's x axis runs along (0, 1) and its y axis
  // along (-1, 0), so the distances swap to 4 and 3.
  for (const Case& c : {Case{0, 3, 4}, Case{std::numbers::pi / 2, 4, 3}}) {
    NewSession();
    // The rotation can be set before the creator because waking up keeps it; a step or a lock
    // would be reset.
    ASSERT_EQ(KalPrefsPrecision().SetRotation(c.rotation), S_OK);
    RunCreator();
    ASSERT_EQ(KalPrefsPrecision().SetTargetPoint({0, 0}), S_OK);
    ASSERT_EQ(KalPrefsPrecision().SetEvaluatedPoint({3, -4}), S_OK);
    Accelerate("KeyspotLockX");
    Accelerate("KeyspotLockY");
    EXPECT_NEAR(StoredXLock().first, c.x, 1e-12) << c.rotation;
    EXPECT_EQ(StoredXLock().second, 1);
    EXPECT_NEAR(StoredYLock().first, c.y, 1e-12) << c.rotation;
    BOOL locked = FALSE;
    EXPECT_NEAR(Field(IDC_KEYSPOT_XLOCK, &locked), c.x, 1e-12);
    EXPECT_TRUE(locked);
    Accelerate("KeyspotLockX");
    EXPECT_EQ(StoredXLock(), std::make_pair(0.0, 0)) << "toggled off";
    EXPECT_EQ(FieldText(IDC_KEYSPOT_XLOCK), L"");
    EXPECT_TRUE(ServiceCalls().empty()) << "toggles push nothing";
  }
}

TEST_F(locusmark_Accelerator, SetsTheTargetAndHidesOrShowsTheMachine) {
  RunCreator();
  ASSERT_EQ(KalPrefsPrecision().SetEvaluatedPoint({7, 8}), S_OK);
  Accelerate("KeyspotSetOrigin");
  EXPECT_EQ(StoredTarget().x, 7.0);
  EXPECT_EQ(StoredTarget().y, 8.0);
  int shown = -1;
  Accelerate("KeyspotHideShow");
  ASSERT_EQ(KalPrefsPrecision().GetShowState(&shown), S_OK);
  EXPECT_EQ(shown, 0);
  EXPECT_FALSE(ButtonDown(IDC_KEYSPOT_HIDESHOW));
  Accelerate("KeyspotHideShow");
  ASSERT_EQ(KalPrefsPrecision().GetShowState(&shown), S_OK);
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(ButtonDown(IDC_KEYSPOT_HIDESHOW));
}

TEST_F(locusmark_Accelerator, ArgumentsAreComparedExactlyAndNothingHappensWithoutAMachine) {
  RunCreator();
  ASSERT_EQ(KalPrefsPrecision().SetEvaluatedPoint({1, 1}), S_OK);
  std::string error;
  EXPECT_FALSE(session->Start("KeyspotAcceleratorHandler", "keyspotlockx", &error)) << "another case is refused";
  EXPECT_EQ(ErrorsWith(E_FAIL), 1u);
  EXPECT_EQ(StoredXLock().second, 0);

  NewSession();
  ASSERT_EQ(KalPrefsPrecision().SetEvaluatedPoint({1, 1}), S_OK);
  Accelerate("KeyspotLockX");
  EXPECT_EQ(StoredXLock().second, 0) << "no running machine";
  EXPECT_EQ(Errors(), 0u);
}

}  // namespace
}  // namespace locusmark_testing
