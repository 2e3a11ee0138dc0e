/*
 * Turns wide text into UTF-8 for XML: characters outside the XML range are replaced first, then
 * markup characters are escaped.
 */
#include "drawcore/xml_text.h"

#include <cstdint>

#include "resfile/utf8.h"

namespace drawcore {

namespace {

bool IsXmlCharacter(std::uint32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0x10FFFF);
}

}  // namespace

std::string XmlText(std::wstring_view text) {
  std::wstring allowed(text);
  for (wchar_t& w : allowed)
    if (!IsXmlCharacter(static_cast<std::uint32_t>(w))) w = L'\xFFFD';
  std::string out;
  // Bytes of multi-byte UTF-8 sequences are 0x80 or higher, so none can match a markup character.
  for (char c : resfile::WideToUtf8Lossy(allowed)) {
    if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else if (c == '&') out += "&amp;";
    else if (c == '"') out += "&quot;";
    else out += c;
  }
  return out;
}

}  // namespace drawcore
