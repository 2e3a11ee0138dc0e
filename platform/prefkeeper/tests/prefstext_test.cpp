#include "prefkeeper/prefstext.h"

#include <gtest/gtest.h>

#include "drawcore/testing/freshapplication.h"
#include "prefkeeper/preferences.h"
#include "win/windows.h"

namespace {

class PrefsText : public drawcore::testing::FreshApplicationTest {};

TEST_F(PrefsText, TheLastPageIsKeptByItselfAndByItsPublicName) {
  KalPrefsText prefs;
  int page = -1;
  ASSERT_EQ(prefs.GetParameterPropertyPage(&page), S_OK);
  EXPECT_EQ(page, 0) << "the first page until one is kept";
  ASSERT_EQ(prefs.SetParameterPropertyPage(2), S_OK);
  ASSERT_EQ(prefs.GetParameterPropertyPage(&page), S_OK);
  EXPECT_EQ(page, 2);
  EXPECT_EQ(prefkeeper::GetPreference("TextParameterPropertyPage"), "2");
  ASSERT_EQ(prefkeeper::SetPreference("TextParameterPropertyPage", "3"), S_OK);
  ASSERT_EQ(prefs.GetParameterPropertyPage(&page), S_OK);
  EXPECT_EQ(page, 3);
  EXPECT_EQ(prefs.SetParameterPropertyPage(-1), E_INVALIDARG);
  EXPECT_EQ(prefs.GetParameterPropertyPage(nullptr), E_POINTER);
}

}  // namespace
