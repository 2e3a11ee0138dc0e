// Localized resource libraries: each module attaches the library of its texts, dialogs and
// menus by name at start-up, in the user's language when the modules folder has it.
#pragma once

#include "win/types.h"

using LANGID = WORD;
constexpr LANGID VEX_DEFAULT_LANGUAGE = 0x0409;

// The language whose resource libraries are looked for first; VEX_DEFAULT_LANGUAGE until set.
LANGID GetResourceLanguage();
void SetResourceLanguage(LANGID language);

// Finds the resource library libraryName in the modules folder
// (win::Host::Current().Options().modulesFolder): first in the subfolder of the resource
// language, named by the language id in four hexadecimal digits ("0409", "0407"), then in
// the folder itself. Names match without regard to case; a name that leads out of the
// folder is refused. Loads the library with LoadLibrary and answers its handle, or null
// when it is missing, refused or malformed; a null answer is recorded as an error event.
// module is the attaching module; the three numbers are the caller's options (3, 0, 1)
// and change nothing here.
HINSTANCE AttachLocaleResDLL(HINSTANCE module, LPCWSTR libraryName, int options1, int options2, int options3);
