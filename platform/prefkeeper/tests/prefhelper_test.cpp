/*
 * Checks KalPrefHelper, which reads and writes single values by section and key, against the same
 * values set through prefkeeper::SetPreference. A helper has to be associated with the application
 * store first; until then reads and writes answer E_UNEXPECTED. Typed values are written and read
 * back, and unset keys, null arguments and unusable numbers have to give their own error codes.
 */
#include "prefkeeper/prefhelper.h"

#include <gtest/gtest.h>

#include <cmath>

#include "prefkeeper/preferences.h"
#include "win/host.h"

namespace {

class PrefkeeperHelper : public ::testing::Test {
 protected:
  // The tests count on keys being unset at the start, so the host is reset before each one.
  void SetUp() override { win::Host::Reset({}); }
};

TEST_F(PrefkeeperHelper, PaperUnitsIsReadOnlyOnceSetAndThroughTheApplicationStore) {
  KalPrefHelper helper;
  // An unlikely start value shows below that a failed read leaves the caller's variable alone.
  long value = -7;
  EXPECT_EQ(helper.GetPrefLong(nullptr, "PaperUnits", &value), E_UNEXPECTED) << "no association yet";
  EXPECT_EQ(helper.InitStorageAssociation(1, nullptr), E_INVALIDARG);
  ASSERT_EQ(helper.InitStorageAssociation(KalPrefHelper::kApplicationStore, nullptr), S_OK);
  EXPECT_EQ(helper.GetPrefLong(nullptr, "PaperUnits", &value), E_FAIL) << "an unset key is unreadable";
  EXPECT_EQ(value, -7);
  // 7 is read back like 1 and 2: the helper passes the number through without mapping it.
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
  // The precision was stored just above, so a success here would mean that the two keys share a
  // value.
  ASSERT_EQ(helper.GetPrefLong(nullptr, "PaperUnits", &value), E_FAIL) << "a value of its own";
}

TEST_F(PrefkeeperHelper, TypedWritesByKeyReadBackAsWritten) {
  KalPrefHelper helper;
  EXPECT_EQ(helper.SetPrefLong(nullptr, "PaperUnits", 1), E_UNEXPECTED) << "no association yet";
  ASSERT_EQ(helper.InitStorageAssociation(KalPrefHelper::kApplicationStore, nullptr), S_OK);
  ASSERT_EQ(helper.SetPrefLong(nullptr, "PaperUnits", 2), S_OK);
  // -1 has to keep its sign when a short is stored and then read as a long.
  ASSERT_EQ(helper.SetPrefShort(nullptr, "SheetScaleHasAlternateMeaning", -1), S_OK);
  ASSERT_EQ(helper.SetPrefBool(nullptr, "SheetBackgroundVisible", true), S_OK);
  ASSERT_EQ(helper.SetPrefDouble(nullptr, "SheetWidth", 0.2159), S_OK);
  ASSERT_EQ(helper.SetPrefString(nullptr, "SheetBackgroundName", L"Border"), S_OK);
  long number = 0;
  ASSERT_EQ(helper.GetPrefLong(nullptr, "PaperUnits", &number), S_OK);
  EXPECT_EQ(number, 2);
  ASSERT_EQ(helper.GetPrefLong(nullptr, "SheetScaleHasAlternateMeaning", &number), S_OK);
  EXPECT_EQ(number, -1);
  // A bool has no getter of its own here; true reads back as the long 1.
  ASSERT_EQ(helper.GetPrefLong(nullptr, "SheetBackgroundVisible", &number), S_OK);
  EXPECT_EQ(number, 1);
  double width = 0;
  ASSERT_EQ(helper.GetPrefDouble(nullptr, "SheetWidth", &width), S_OK);
  EXPECT_EQ(width, 0.2159) << "a double comes back exactly";
  std::wstring name;
  ASSERT_EQ(helper.GetPrefString(nullptr, "SheetBackgroundName", &name), S_OK);
  EXPECT_EQ(name, L"Border");
  EXPECT_EQ(helper.GetPrefDouble(nullptr, "SheetBackgroundName", &width), E_FAIL) << "a text that is no number";
  // NaN is refused on writing, and a null string gives E_POINTER rather than being stored as
  // empty.
  EXPECT_EQ(helper.SetPrefDouble(nullptr, "SheetHeight", std::nan("")), E_INVALIDARG);
  EXPECT_EQ(helper.SetPrefString(nullptr, "SheetBackgroundName", nullptr), E_POINTER);
}

}  // namespace
