// The keyboard of the session: its layout (the input language the user types in) and the
// messages of input methods and language changes that windows receive.
#pragma once

#include "win/types.h"

constexpr UINT WM_INPUTLANGCHANGEREQUEST = 0x0050;
constexpr UINT WM_IME_STARTCOMPOSITION = 0x010D;
constexpr UINT WM_IME_ENDCOMPOSITION = 0x010E;
constexpr UINT WM_IME_COMPOSITION = 0x010F;
constexpr UINT WM_IME_CHAR = 0x0286;
constexpr int KL_NAMELENGTH = 9;

// The layout: its language id in the low word (and again in the high word, the device).
// English (United States), 0x0409, until the session sets another.
HKL GetKeyboardLayout(DWORD thread);
// The layout's name: eight hex digits, as "00000409"; name holds KL_NAMELENGTH characters.
BOOL GetKeyboardLayoutName(LPWSTR name);

namespace win {
// The user switches the keyboard to the layout of a language (kept until the host resets).
void SetKeyboardLanguage(WORD language);
}  // namespace win
