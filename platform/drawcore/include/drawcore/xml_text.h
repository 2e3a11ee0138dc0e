// Text as it may stand inside an XML document such as the SVG picture: UTF-8, the markup
// characters escaped, and every character XML does not allow (controls other than tab and
// line breaks, U+FFFE, U+FFFF, lone surrogates, values beyond U+10FFFF) replaced by U+FFFD,
// so that one odd character never makes a reader refuse the whole file.
#pragma once

#include <string>
#include <string_view>

namespace drawcore {

std::string XmlText(std::wstring_view text);

}  // namespace drawcore
