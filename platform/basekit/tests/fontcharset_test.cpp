/*
 * Checks the mapping from language ids to font character sets, and that the user's default
 * language belongs to the session and returns to its default on a reset.
 */
#include "basekit/fontcharset.h"

#include <gtest/gtest.h>

#include "win/host.h"

namespace {

TEST(BasekitFontCharSet, EachLanguageGetsItsScriptsCharacterSet) {
  // 0x0804 and 0x0404 share a primary language but need 134 and 136, so the sublanguage counts
  // too. Language 0 falls back to ANSI_CHARSET.
  struct Case {
    LANGID language;
    BYTE charSet;
  } cases[] = {
      {0x0409, ANSI_CHARSET}, {0x0407, ANSI_CHARSET}, {0x0411, 128}, {0x0412, 129}, {0x0804, 134}, {0x0404, 136},
      {0x0408, 161},          {0x041F, 162},          {0x040D, 177}, {0x0401, 178}, {0x0426, 186}, {0x0419, 204},
      {0x0422, 204},          {0x041E, 222},          {0x0405, 238}, {0x0415, 238}, {0x0000, ANSI_CHARSET},
  };
  for (const Case& c : cases) EXPECT_EQ(LangIDToFontCharSet(c.language), c.charSet) << std::hex << c.language;
}

TEST(BasekitFontCharSet, TheUsersLanguageIsTheSessionsAndStartsAsUnitedStatesEnglish) {
  win::Host::Reset(win::HostOptions{});
  EXPECT_EQ(GetUserDefaultLangID(), 0x0409);
  SetUserDefaultLangID(0x0411);
  EXPECT_EQ(GetUserDefaultLangID(), 0x0411);
  win::Host::Reset(win::HostOptions{});
  EXPECT_EQ(GetUserDefaultLangID(), 0x0409) << "a new session starts afresh";
}

}  // namespace
