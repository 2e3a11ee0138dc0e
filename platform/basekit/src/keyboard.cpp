/*
 * Tells which code page and input method go with a keyboard language, and logs requests to place
 * the IME. Language ids are judged by the primary language in their low ten bits; the sublanguage
 * is looked at only for Chinese. The keyboard's language is the low word of the calling thread's
 * layout handle.
 */
#include "basekit/keyboard.h"

#include <string>

#include "win/host.h"
#include "win/keyboard.h"

namespace {

// The code page of a language by its primary language (the low ten bits).
UINT CodePageOfKeyboardLanguage(WORD language) {
  const WORD primary = language & 0x3FF;
  switch (primary) {
    case 0x11: return 932;                                    // Japanese
    // 0x0404 has sublanguage 1 and gives 950; 0x0804 has sublanguage 2 and gives 936.
    case 0x04: return (language >> 10) == 1 ? 950 : 936;      // Chinese: traditional, simplified
    case 0x12: return 949;                                    // Korean
    case 0x19: case 0x22: case 0x23: case 0x02: return 1251;  // Russian, Ukrainian, Belarusian, Bulgarian
    case 0x08: return 1253;                                   // Greek
    case 0x1F: return 1254;                                   // Turkish
    case 0x0D: return 1255;                                   // Hebrew
    case 0x01: return 1256;                                   // Arabic
    case 0x25: case 0x26: case 0x27: return 1257;             // Estonian, Latvian, Lithuanian
    case 0x2A: return 1258;                                   // Vietnamese
    case 0x1E: return 874;                                    // Thai
    case 0x05: case 0x15: case 0x0E: case 0x1B: case 0x24: case 0x1A: case 0x18: return 1250;  // central European
    // Languages not listed get the Western European page.
    default: return 1252;
  }
}

}  // namespace

HRESULT GetKeyboardCodePage(UINT* codePage) {
  if (!codePage) return E_POINTER;
  *codePage = CodePageOfKeyboardLanguage(LOWORD(reinterpret_cast<UINT_PTR>(GetKeyboardLayout(0))));
  return S_OK;
}

BOOL IsLangIDUsingIME(WORD language) {
  const WORD primary = language & 0x3FF;
  // Japanese, Chinese and Korean.
  return primary == 0x11 || primary == 0x04 || primary == 0x12 ? TRUE : FALSE;
}

// Moves nothing itself: the window's number and the position go into the event log as text, such
// as "42 10,20", and the result is S_OK each time.
HRESULT PositionIME(HWND window, int x, int y) {
  win::Event placed;
  placed.type = "positionIME";
  placed.text = std::to_wstring(reinterpret_cast<UINT_PTR>(window)) + L" " + std::to_wstring(x) + L"," + std::to_wstring(y);
  win::Host::Current().Events().Append(std::move(placed));
  return S_OK;
}
