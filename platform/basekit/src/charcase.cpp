#include "charcase.h"

namespace basekit {
namespace {

bool In(wchar_t c, wchar_t first, wchar_t last) { return c >= first && c <= last; }

// Latin Extended-A pairs upper/lower as even/odd code points, except in 0x0139..0x0148 and
// 0x0179..0x017E, where the upper case is odd; 0x0130, 0x0131, 0x0138, 0x0149 and 0x017F
// (and 0x0178, the partner of 0x00FF) have no partner here.
bool ExtendedAUpperIsOdd(wchar_t c) { return In(c, 0x0139, 0x0148) || In(c, 0x0179, 0x017E); }
bool ExtendedAPaired(wchar_t c) {
  return In(c, 0x0100, 0x017E) && c != 0x0130 && c != 0x0131 && c != 0x0138 && c != 0x0149 && c != 0x0178;
}
bool ExtendedAIsUpper(wchar_t c) { return ((c & 1) == 1) == ExtendedAUpperIsOdd(c); }

}  // namespace

wchar_t UpperChar(wchar_t c) {
  if (In(c, L'a', L'z')) return c - 32;
  if (In(c, 0x00E0, 0x00FE) && c != 0x00F7) return c - 32;
  if (c == 0x00FF) return 0x0178;
  if (ExtendedAPaired(c)) {
    return ExtendedAIsUpper(c) ? c : c - 1;
  }
  if (In(c, 0x03B1, 0x03C9) && c != 0x03C2) return c - 32;  // Greek, final sigma stays
  if (In(c, 0x0430, 0x044F)) return c - 32;                 // Cyrillic а..я
  if (In(c, 0x0450, 0x045F)) return c - 80;                 // Cyrillic ѐ..џ
  return c;
}

wchar_t LowerChar(wchar_t c) {
  if (In(c, L'A', L'Z')) return c + 32;
  if (In(c, 0x00C0, 0x00DE) && c != 0x00D7) return c + 32;
  if (c == 0x0178) return 0x00FF;
  if (ExtendedAPaired(c)) {
    return ExtendedAIsUpper(c) ? c + 1 : c;
  }
  if (In(c, 0x0391, 0x03A9) && c != 0x03A2) return c + 32;
  if (In(c, 0x0410, 0x042F)) return c + 32;
  if (In(c, 0x0400, 0x040F)) return c + 80;
  return c;
}

bool IsLetter(wchar_t c) {
  if (In(c, L'A', L'Z') || In(c, L'a', L'z')) return true;
  if (c == 0x00AA || c == 0x00B5 || c == 0x00BA) return true;
  if (In(c, 0x00C0, 0x00FF)) return c != 0x00D7 && c != 0x00F7;
  if (In(c, 0x0100, 0x024F)) return true;
  if (In(c, 0x0386, 0x03FF)) return c != 0x0387 && c != 0x03F6;
  if (In(c, 0x0400, 0x0481) || In(c, 0x048A, 0x052F)) return true;
  return In(c, 0x4E00, 0x9FFF);
}

}  // namespace basekit
