/*
 * Checks the placement preferences for reference files and symbols: their defaults, values read
 * back through a second object, and refused values. The setters check before they store, so after
 * a refusal the earlier value or the default is still read.
 */
#include "prefkeeper/prefsplacement.h"

#include <gtest/gtest.h>

#include <cmath>

#include "drawcore/testing/freshapplication.h"
#include "prefkeeper/preferences.h"

namespace {

class PrefsPlacement : public drawcore::testing::FreshApplicationTest {};

TEST_F(PrefsPlacement, DefaultsAndValuesWrittenReadBack) {
  KalPrefsReferenceFiles files;
  KalPrefsSymbolUsr symbols;
  int on = -1, mode = -1;
  double rotation = -1, factor = -1, custom = -1;
  ASSERT_EQ(files.IsCoincidentLocationSet(&on), S_OK);
  ASSERT_EQ(files.GetLocationScale(&mode), S_OK);
  ASSERT_EQ(symbols.GetRotation(&rotation), S_OK);
  ASSERT_EQ(symbols.GetScaleFactor(&factor), S_OK);
  EXPECT_EQ(on, 0);
  EXPECT_EQ(mode, 1);
  EXPECT_EQ(rotation, 0.0);
  EXPECT_EQ(factor, 1.0);
  // A nonzero number sets the flag and is read back as 1, not as 5.
  ASSERT_EQ(files.SetCoincidentLocation(5), S_OK);
  ASSERT_EQ(symbols.SetRotation(-0.5), S_OK);
  ASSERT_EQ(files.SetCustomScaleX(2.5), S_OK);
  ASSERT_EQ(files.SetScaleSelected(L"1:20"), S_OK);
  KalPrefsReferenceFiles later;
  ASSERT_EQ(later.IsCoincidentLocationSet(&on), S_OK);
  EXPECT_EQ(on, 1) << "a flag";
  ASSERT_EQ(KalPrefsSymbolUsr().GetRotation(&rotation), S_OK);
  EXPECT_EQ(rotation, -0.5);
  ASSERT_EQ(later.GetCustomScaleX(&custom), S_OK);
  EXPECT_EQ(custom, 2.5);
  // Room for two characters and the terminating null, so "1:20" comes back as "1:" and the call
  // still succeeds.
  wchar_t text[3];
  ASSERT_EQ(later.GetScaleSelected(text, 3), S_OK);
  EXPECT_STREQ(text, L"1:") << "cut to the buffer";
}

TEST_F(PrefsPlacement, BadValuesAreRefusedAndLeaveTheStoredOnes) {
  KalPrefsReferenceFiles files;
  KalPrefsSymbolUsr symbols;
  EXPECT_EQ(files.SetLocationScale(4), E_INVALIDARG);
  // A scale has to be above zero, so 0 is refused here and -1 just below. A rotation may be
  // negative, as the -0.5 above shows, but not NaN.
  EXPECT_EQ(files.SetCustomScaleY(0), E_INVALIDARG);
  EXPECT_EQ(symbols.SetScaleFactor(-1), E_INVALIDARG);
  EXPECT_EQ(symbols.SetRotation(std::nan("")), E_INVALIDARG);
  EXPECT_EQ(symbols.SetInsertionType(-2), E_INVALIDARG);
  EXPECT_EQ(files.IsCoincidentLocationSet(nullptr), E_POINTER);
  // Starts at 0, which is not the default, so reading 1.0 shows both that the getter wrote and
  // that the refused -1 was not stored.
  double factor = 0;
  symbols.GetScaleFactor(&factor);
  EXPECT_EQ(factor, 1.0);
}

}  // namespace
