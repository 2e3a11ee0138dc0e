// Text on the clipboard: the plain text (CF_UNICODETEXT, paragraphs ended by "\r\n") and
// a native format, "Marlo2DText", that keeps each character's formatting.
#pragma once

#include <string>
#include <vector>

#include "drawcore/text/text_content.h"

namespace drawcore::text_clipboard {

// Puts [start, end) of content on the clipboard; false when the clipboard refused.
bool Put(const TextContent& content, long start, long end);
// What the clipboard holds as text, with the formats of the native format when it holds
// one (formats empty when only plain text is there). False when it holds no text.
bool Take(std::wstring& text, std::vector<CharFormat>& formats);

}  // namespace drawcore::text_clipboard
