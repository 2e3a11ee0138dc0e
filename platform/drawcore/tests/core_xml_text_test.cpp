// Text written into XML: markup escaped, characters XML does not allow replaced by U+FFFD.
#include <gtest/gtest.h>

#include <string>

#include "drawcore/xml_text.h"

namespace drawcore {
namespace {

TEST(DrawcoreXmlText, KeepsWhatXmlAllowsAndReplacesTheRest) {
  // U+FFFD as UTF-8. Each refused character gives one replacement, so neighbours are not merged.
  const std::string replacement = "\xEF\xBF\xBD";
  // In the row of three, U+FFFF and U+FFFE are replaced while U+FFFD is allowed and passes as
  // itself. The last row has a lone surrogate and a value just past U+10FFFF, which needs a
  // wchar_t wider than 16 bits.
  const struct {
    std::wstring text;
    std::string xml;
  } cases[] = {
      {L"plain é ✓ \U0001F600", "plain \xC3\xA9 \xE2\x9C\x93 \xF0\x9F\x98\x80"},
      {L"<a & \"b\">", "&lt;a &amp; &quot;b&quot;&gt;"},
      {L"tab\tline\ncr\r", "tab\tline\ncr\r"},
      {std::wstring(L"nul") + L'\0' + L"bell\x07" + L"esc\x1B", "nul" + replacement + "bell" + replacement + "esc" + replacement},
      {L"\xFFFF\xFFFE\xFFFD", replacement + replacement + replacement},
      {std::wstring(1, static_cast<wchar_t>(0xD800)) + L"x" + std::wstring(1, static_cast<wchar_t>(0x110000)),
       replacement + "x" + replacement},
  };
  for (const auto& c : cases) EXPECT_EQ(XmlText(c.text), c.xml);
}

}  // namespace
}  // namespace drawcore
