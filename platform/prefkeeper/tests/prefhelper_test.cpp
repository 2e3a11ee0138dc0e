#include "prefkeeper/prefhelper.h"

#include <gtest/gtest.h>

#include "prefkeeper/preferences.h"
#include "win/host.h"

namespace {

class PrefkeeperHelper : public ::testing::Test {
 protected:
  void SetUp() override { win::Host::Reset({}); }
};

TEST_F(PrefkeeperHelper, PaperUnitsIsReadOnlyOnceSetAndThroughTheApplicationStore) {
  KalPrefHelper helper;
  long value = -7;
  EXPECT_EQ(helper.GetPrefLong(nullptr, "PaperUnits", &value), E_UNEXPECTED) << "no association yet";
  EXPECT_EQ(helper.InitStorageAssociation(1, nullptr), E_INVALIDARG);
  ASSERT_EQ(helper.InitStorageAssociation(KalPrefHelper::kApplicationStore, nullptr), S_OK);
  EXPECT_EQ(helper.GetPrefLong(nullptr, "PaperUnits", &value), E_FAIL) << "an unset key is unreadable";
  EXPECT_EQ(value, -7);
  for (const char* stored : {"1", "2", "7"}) {
    ASSERT_EQ(prefkeeper::SetPreference("PaperUnits", stored), S_OK);
    ASSERT_EQ(helper.GetPrefLong(nullptr, "PaperUnits", &value), S_OK);
    EXPECT_EQ(value, std::stol(stored));
  }
  EXPECT_EQ(helper.GetPrefLong("Text", "PaperUnits", &value), E_FAIL) << "a section is a set of its own";
  EXPECT_EQ(helper.GetPrefLong(nullptr, nullptr, &value), E_POINTER);
}

TEST_F(PrefkeeperHelper, PaperUnitsPrecisionIsSettableBesidePaperUnits) {
  KalPrefHelper helper;
  ASSERT_EQ(helper.InitStorageAssociation(KalPrefHelper::kApplicationStore, nullptr), S_OK);
  long value = -7;
  EXPECT_EQ(helper.GetPrefLong(nullptr, "PaperUnitsPrecision", &value), E_FAIL) << "unset by default";
  ASSERT_EQ(prefkeeper::SetPreference("PaperUnitsPrecision", "12"), S_OK);
  ASSERT_EQ(helper.GetPrefLong(nullptr, "PaperUnitsPrecision", &value), S_OK);
  EXPECT_EQ(value, 12);
  ASSERT_EQ(helper.GetPrefLong(nullptr, "PaperUnits", &value), E_FAIL) << "a value of its own";
}

}  // namespace
