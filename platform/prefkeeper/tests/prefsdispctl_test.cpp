// The display control sheet's page memory: kept in the registry, read back by scripts and
// the class alike, and only the sheet's two pages accepted.
#include <gtest/gtest.h>

#include "pagememory.h"
#include "prefkeeper/prefkeeper.h"
#include "win/windows.h"

namespace {

// Must be the key KalPrefsDisplayControl reads; with another one the raw value planted below would
// go unseen and the getter would still answer 1.
const wchar_t kDisplayControlKey[] = L"Software\\Norvel\\Applications\\Draft2D\\PrefSets\\DisplayControl";

class PrefkeeperDisplayControl : public ::testing::Test {
 protected:
  void SetUp() override { win::Host::Reset({}); }
  // Stores a number without going through SetLastActivePage, so that a page the setter refuses can
  // still be in the registry. A failed ASSERT here leaves this helper but not the test that called
  // it.
  static void WriteRaw(DWORD value) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, kDisplayControlKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueEx(key, L"LastActivePage", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
    RegCloseKey(key);
  }
};

TEST_F(PrefkeeperDisplayControl, TheLastPageIsKeptInTheRegistryAndReadByItsPublicName) {
  KalPrefsDisplayControl prefs;
  prefkeeper_test::ExpectPageKept(prefs, &KalPrefsDisplayControl::GetLastActivePage,
                                  &KalPrefsDisplayControl::SetLastActivePage, 1, "DisplayControlLastActivePage");
  ASSERT_EQ(prefkeeper::SetPreference("DisplayControlLastActivePage", "0"), S_OK);
  int page = -1;
  ASSERT_EQ(prefs.GetLastActivePage(&page), S_OK);
  EXPECT_EQ(page, 0);
}

TEST_F(PrefkeeperDisplayControl, PagesOutsideTheSheetAreRefusedAndReadAsTheFirst) {
  KalPrefsDisplayControl prefs;
  ASSERT_EQ(prefs.SetLastActivePage(1), S_OK);
  // Pages count from 0, so 1 is the last one accepted and 2 the first one past the end.
  EXPECT_EQ(prefs.SetLastActivePage(2), E_INVALIDARG);
  EXPECT_EQ(prefs.SetLastActivePage(-1), E_INVALIDARG);
  int page = -1;
  ASSERT_EQ(prefs.GetLastActivePage(&page), S_OK);
  EXPECT_EQ(page, 1) << "a refused page leaves the stored one";
  // The getter has to check what it reads too: 7 is stored, yet the answer is S_OK with page 0.
  WriteRaw(7);
  ASSERT_EQ(prefs.GetLastActivePage(&page), S_OK);
  EXPECT_EQ(page, 0);
  EXPECT_EQ(prefs.GetLastActivePage(nullptr), E_POINTER);
}

}  // namespace
