/*
 * Checks the offset preferences by two routes, the KalPrefsOffset getters and setters and the
 * by-name SetPreference and GetPreference, and that both reach the same stored values. Getters
 * fill an out parameter and answer an HRESULT. A refused value gives E_INVALIDARG and a null
 * pointer E_POINTER.
 */
#include "prefkeeper/prefsoffset.h"

#include <gtest/gtest.h>

#include <limits>

#include "drawcore/testing/freshapplication.h"
#include "prefkeeper/preferences.h"
#include "win/windows.h"

namespace {

class PrefsOffset : public drawcore::testing::FreshApplicationTest {};

TEST_F(PrefsOffset, DefaultsAreChainOnAndAThousandthForStepAndDistance) {
  KalPrefsOffset prefs;
  // None of the defaults is -1, so a getter that answered S_OK without writing would be caught.
  int chain = -1, fromPrevious = -1;
  double step = -1, distance = -1;
  ASSERT_EQ(prefs.GetChainSetting(&chain), S_OK);
  ASSERT_EQ(prefs.GetFromPrevious(&fromPrevious), S_OK);
  ASSERT_EQ(prefs.GetStepDistance(&step), S_OK);
  ASSERT_EQ(prefs.GetDistance(&distance), S_OK);
  EXPECT_EQ(chain, 1);
  EXPECT_EQ(fromPrevious, 0);
  EXPECT_DOUBLE_EQ(step, 0.001);
  EXPECT_DOUBLE_EQ(distance, 0.001);
  EXPECT_EQ(prefs.GetChainSetting(nullptr), E_POINTER);
  EXPECT_EQ(prefs.GetDistance(nullptr), E_POINTER);
}

TEST_F(PrefsOffset, ValuesWrittenAreReadBackAndBadLengthsAreRefused) {
  KalPrefsOffset prefs;
  ASSERT_EQ(prefs.SetChainSetting(0), S_OK);
  ASSERT_EQ(prefs.SetStepDistance(0.25), S_OK);
  // The setter takes a nonzero number as a set flag: 7 goes in and 1 is read back below.
  ASSERT_EQ(prefs.SetFromPrevious(7), S_OK);
  // As a double this sum is 0.30000000000000004 and not 0.3, so the exact comparison below fails
  // if the stored text loses digits.
  ASSERT_EQ(prefs.SetDistance(0.1 + 0.2), S_OK);
  EXPECT_EQ(prefs.SetDistance(-1.0), E_INVALIDARG);
  EXPECT_EQ(prefs.SetStepDistance(std::numeric_limits<double>::infinity()), E_INVALIDARG);
  KalPrefsOffset later;  // stateless: a new object reads the registry
  int chain = -1, fromPrevious = -1;
  double step = 0, distance = 0;
  later.GetChainSetting(&chain);
  later.GetFromPrevious(&fromPrevious);
  later.GetStepDistance(&step);
  later.GetDistance(&distance);
  EXPECT_EQ(chain, 0);
  EXPECT_EQ(fromPrevious, 1);
  EXPECT_EQ(step, 0.25);
  EXPECT_EQ(distance, 0.1 + 0.2);  // written in full precision
}

TEST_F(PrefsOffset, ThePrefActionSetsThemByName) {
  ASSERT_EQ(prefkeeper::SetPreference("OffsetChainSetting", "0"), S_OK);
  ASSERT_EQ(prefkeeper::SetPreference("OffsetStepDistance", "0.5"), S_OK);
  ASSERT_EQ(prefkeeper::SetPreference("OffsetDistance", "2"), S_OK);
  EXPECT_EQ(prefkeeper::SetPreference("OffsetDistance", "-2"), E_INVALIDARG);
  // By name a flag is held to its range, so 2 is refused here although SetFromPrevious took 7 as
  // 1.
  EXPECT_EQ(prefkeeper::SetPreference("OffsetChainSetting", "2"), E_INVALIDARG);
  KalPrefsOffset prefs;
  int chain = -1;
  double step = 0, distance = 0;
  prefs.GetChainSetting(&chain);
  prefs.GetStepDistance(&step);
  prefs.GetDistance(&distance);
  EXPECT_EQ(chain, 0);
  EXPECT_EQ(step, 0.5);
  EXPECT_EQ(distance, 2.0);
  // Nothing in this test wrote it, so the default comes back, as text.
  EXPECT_EQ(prefkeeper::GetPreference("OffsetFromPrevious"), "0");
}

}  // namespace
