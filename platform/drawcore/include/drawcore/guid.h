// Interface and class ids of the engine written in their usual text form:
//   VEX_IID(IID_IVexThing, 12345678-9ABC-DEF0-1234-56789ABCDEF0);
// The text is checked and converted at compile time. VEX_RESERVED(n) declares slot n of an
// interface whose meaning this engine does not offer: it answers E_NOTIMPL and keeps the
// later slots in place.
#pragma once

#include "com/unknown.h"

namespace drawcore::detail {

consteval unsigned HexDigit(char c) {
  if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0');
  if (c >= 'A' && c <= 'F') return static_cast<unsigned>(c - 'A' + 10);
  if (c >= 'a' && c <= 'f') return static_cast<unsigned>(c - 'a' + 10);
  throw "not a hexadecimal digit";
}

consteval unsigned long long HexValue(const char* text, int from, int digits) {
  unsigned long long value = 0;
  for (int i = 0; i < digits; ++i) value = value * 16 + HexDigit(text[from + i]);
  return value;
}

// "8-4-4-4-12" without braces.
consteval GUID ParseGuid(const char (&text)[37]) {
  if (text[8] != '-' || text[13] != '-' || text[18] != '-' || text[23] != '-') throw "malformed GUID";
  GUID g{};
  g.Data1 = static_cast<std::uint32_t>(HexValue(text, 0, 8));
  g.Data2 = static_cast<std::uint16_t>(HexValue(text, 9, 4));
  g.Data3 = static_cast<std::uint16_t>(HexValue(text, 14, 4));
  g.Data4[0] = static_cast<std::uint8_t>(HexValue(text, 19, 2));
  g.Data4[1] = static_cast<std::uint8_t>(HexValue(text, 21, 2));
  for (int i = 0; i < 6; ++i) g.Data4[2 + i] = static_cast<std::uint8_t>(HexValue(text, 24 + 2 * i, 2));
  return g;
}

}  // namespace drawcore::detail

#define VEX_IID(name, text) inline constexpr GUID name = ::drawcore::detail::ParseGuid(#text)

#define VEX_RESERVED(n) \
  virtual HRESULT Reserved##n() { return E_NOTIMPL; }
