/*
 * Maps a language id to a Windows font character set and holds the user's default language. An id
 * carries the primary language in its low ten bits and the sublanguage above them; Chinese is
 * decided by the sublanguage, other languages by a table. The stored language belongs to one host
 * generation and falls back to US English once the generation differs.
 */
#include "basekit/fontcharset.h"

#include "win/host.h"

namespace {

constexpr LANGID kEnglishUnitedStates = 0x0409;
constexpr WORD kChineseSimplifiedSub = 0x02;

struct LanguageSetting {
  unsigned long long generation = 0;
  LANGID language = kEnglishUnitedStates;
};

// Getter and setter both come through here, so a setting from another generation is replaced
// before it is read or written.
LanguageSetting& UserLanguage() {
  static LanguageSetting setting;
  if (setting.generation != win::Host::Generation()) setting = {win::Host::Generation(), kEnglishUnitedStates};
  return setting;
}

struct CharSetOfLanguage {
  WORD primary;
  BYTE charSet;
};
constexpr CharSetOfLanguage kCharSets[] = {
    {0x11, 128},                                                    // Japanese: Shift JIS
    {0x12, 129},                                                    // Korean: Hangul
    {0x08, 161},                                                    // Greek
    {0x1F, 162},                                                    // Turkish
    {0x0D, 177},                                                    // Hebrew
    {0x01, 178},                                                    // Arabic
    {0x25, 186}, {0x26, 186}, {0x27, 186},                          // Estonian, Latvian, Lithuanian
    {0x19, 204}, {0x22, 204}, {0x23, 204}, {0x02, 204},             // Russian, Ukrainian, Belarusian, Bulgarian
    {0x1E, 222},                                                    // Thai
    {0x05, 238}, {0x0E, 238}, {0x15, 238}, {0x18, 238}, {0x1A, 238}, {0x1B, 238}, {0x24, 238},  // Central Europe
};

}  // namespace

BYTE LangIDToFontCharSet(LANGID language) {
  // 0x0411 gives primary 0x11 and so 128; 0x0804 gives primary 0x04 with sublanguage 2 and so 134.
  const WORD primary = language & 0x3FF;
  const WORD sub = language >> 10;
  if (primary == 0x04) return sub == kChineseSimplifiedSub ? 134 : 136;  // GB 2312 or Big5
  for (const CharSetOfLanguage& entry : kCharSets)
    if (entry.primary == primary) return entry.charSet;
  // Languages without an entry in the table get the ANSI set.
  return ANSI_CHARSET;
}

LANGID GetUserDefaultLangID() { return UserLanguage().language; }

void SetUserDefaultLangID(LANGID language) { UserLanguage().language = language; }
