// The page a preference set keeps for a sheet: the first page until one is kept, then the page
// kept, read back through the set and, where the set has one, through its public name.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "prefkeeper/preferences.h"
#include "win/windows.h"

namespace prefkeeper_test {

// get and set are the set's members for the page; publicName is null for a set without one.
template <class Prefs>
void ExpectPageKept(Prefs& prefs, HRESULT (Prefs::*get)(int*) const, HRESULT (Prefs::*set)(int), int page,
                    const char* publicName = nullptr) {
  int read = -1;
  ASSERT_EQ((prefs.*get)(&read), S_OK);
  EXPECT_EQ(read, 0) << "the first page until one is kept";
  ASSERT_EQ((prefs.*set)(page), S_OK);
  ASSERT_EQ((prefs.*get)(&read), S_OK);
  EXPECT_EQ(read, page);
  if (publicName) {
    EXPECT_EQ(prefkeeper::GetPreference(publicName), std::to_string(page));
  }
}

}  // namespace prefkeeper_test
