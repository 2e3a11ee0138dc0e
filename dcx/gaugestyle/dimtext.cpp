/*
 * Converts between UTF-16 arrays of fixed size and wide text holding one code point per element.
 */
#include "dimtext.h"

std::wstring DimRecordText(const char16_t* text, size_t capacity) {
  std::wstring out;
  for (size_t i = 0; i < capacity && text[i]; ++i) {
    const char32_t unit = text[i];
    // A surrogate without its partner is not a pair and is copied as a single unit.
    const bool pair = unit >= 0xD800 && unit < 0xDC00 && i + 1 < capacity && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000;
    if (pair) {
      // For example D83D DE00 gives 10000 + F400 + 200 = 1F600, all in hex.
      out.push_back(static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00)));
      ++i;
    } else {
      out.push_back(static_cast<wchar_t>(unit));
    }
  }
  return out;
}

size_t DimRecordTextUnits(const wchar_t* text) {
  size_t units = 0;
  for (; text && *text; ++text) units += static_cast<char32_t>(*text) > 0xFFFF ? 2 : 1;
  return units;
}

void StoreDimRecordText(char16_t* array, size_t capacity, const wchar_t* text) {
  size_t used = 0;
  for (; text && *text; ++text) {
    const auto c = static_cast<char32_t>(*text);
    const size_t need = c > 0xFFFF ? 2 : 1;
    // One unit is kept for the terminator, so capacity must be at least 1.
    if (used + need > capacity - 1) break;
    if (need == 2) {
      array[used++] = static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      array[used++] = static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      array[used++] = static_cast<char16_t>(c);
    }
  }
  // Clears the old tail as well as ending the text.
  for (size_t i = used; i < capacity; ++i) array[i] = 0;
}
