// The character set of fonts for a language, and the user's language.
#pragma once

#include "win/types.h"

using LANGID = WORD;
constexpr BYTE ANSI_CHARSET = 0;

// The font character set of the language's primary language (ANSI_CHARSET for the
// languages written in the Latin alphabet of Western Europe and any language not listed).
BYTE LangIDToFontCharSet(LANGID language);
// The user's language: English (United States), 0x0409, until a session sets another.
LANGID GetUserDefaultLangID();
void SetUserDefaultLangID(LANGID language);
