/*
 * Keeps one keyboard language for the whole process and answers it as a layout handle or as a
 * layout name; reads and changes go through one accessor, which falls back to US English once the
 * host generation changes.
 */
#include "win/keyboard.h"

#include <cwchar>

#include "win/host.h"

namespace {

constexpr WORD kUsEnglish = 0x0409;

// The layout's language; a reset host starts again from English.
struct KeyboardLanguage {
  WORD language = kUsEnglish;
  unsigned long long generation = 0;
};

WORD& CurrentKeyboardLanguage() {
  static KeyboardLanguage keyboard;
  if (keyboard.generation != win::Host::Generation()) keyboard = {kUsEnglish, win::Host::Generation()};
  return keyboard.language;
}

}  // namespace

HKL GetKeyboardLayout(DWORD) {
  const UINT_PTR language = CurrentKeyboardLanguage();
  // The language fills both words: 0x0409 gives 0x04090409.
  return reinterpret_cast<HKL>((language << 16) | language);
}

BOOL GetKeyboardLayoutName(LPWSTR name) {
  if (!name) return FALSE;
  // Eight digits, padded with zeros: 0x0409 gives 00000409.
  std::swprintf(name, KL_NAMELENGTH, L"%08X", static_cast<unsigned>(CurrentKeyboardLanguage()));
  return TRUE;
}

namespace win {

void SetKeyboardLanguage(WORD language) { CurrentKeyboardLanguage() = language; }

}  // namespace win
