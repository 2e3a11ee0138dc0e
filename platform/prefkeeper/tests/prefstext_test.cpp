/*
 * Checks that the text parameter page is one stored value whether reached through KalPrefsText or
 * by its public name, and that a negative page or a null pointer is refused.
 */
#include "prefkeeper/prefstext.h"

#include <gtest/gtest.h>

#include "drawcore/testing/freshapplication.h"
#include "pagememory.h"
#include "prefkeeper/preferences.h"
#include "win/windows.h"

namespace {

class PrefsText : public drawcore::testing::FreshApplicationTest {};

TEST_F(PrefsText, TheLastPageIsKeptByItselfAndByItsPublicName) {
  KalPrefsText prefs;
  prefkeeper_test::ExpectPageKept(prefs, &KalPrefsText::GetParameterPropertyPage, &KalPrefsText::SetParameterPropertyPage, 2,
                                  "TextParameterPropertyPage");
  // Replaces the page stored before it, so reading 3 shows that the object follows a write made by
  // name.
  ASSERT_EQ(prefkeeper::SetPreference("TextParameterPropertyPage", "3"), S_OK);
  int page = -1;
  ASSERT_EQ(prefs.GetParameterPropertyPage(&page), S_OK);
  EXPECT_EQ(page, 3);
  EXPECT_EQ(prefs.SetParameterPropertyPage(-1), E_INVALIDARG);
  EXPECT_EQ(prefs.GetParameterPropertyPage(nullptr), E_POINTER);
}

}  // namespace
