/*
 * Holds a text as parallel pieces: the characters, a format id for each character into a table of
 * distinct formats, a format per paragraph, and the sorted positions of the paragraph ends. Insert
 * and Erase change all of them together, and the paragraph lookups work from the positions alone.
 */
#include "drawcore/text/text_content.h"

#include <algorithm>
#include <cwctype>

namespace drawcore {

// Even an empty text has one format, with id 0, and one paragraph, so Insert has a paragraph
// format to copy.
TextContent::TextContent(const CharFormat& typing, const ParagraphFormat& paragraph)
    : formats_{typing}, paragraphs_{paragraph} {}

std::uint16_t TextContent::IdOf(const CharFormat& format) {
  auto found = std::find(formats_.begin(), formats_.end(), format);
  if (found != formats_.end()) return static_cast<std::uint16_t>(found - formats_.begin());
  formats_.push_back(format);
  return static_cast<std::uint16_t>(formats_.size() - 1);
}

// Counts the paragraph ends before index, so an end belongs to the paragraph it closes: with one
// at 3, index 3 is in paragraph 0 and index 4 in paragraph 1.
long TextContent::ParagraphOf(long index) const {
  return static_cast<long>(std::lower_bound(returns_.begin(), returns_.end(), index) - returns_.begin());
}

long TextContent::ParagraphStart(long p) const { return p == 0 ? 0 : returns_[p - 1] + 1; }

long TextContent::ParagraphEnd(long p) const { return p < static_cast<long>(returns_.size()) ? returns_[p] : Length(); }

void TextContent::Insert(long position, std::wstring_view text, const CharFormat& format) {
  Insert(position, text, std::vector<CharFormat>(text.size(), format));
}

// formats must hold one entry per character of text; otherwise the ids fall out of step with the
// characters.
void TextContent::Insert(long position, std::wstring_view text, const std::vector<CharFormat>& formats) {
  position = std::clamp(position, 0L, Length());
  std::vector<std::uint16_t> ids;
  ids.reserve(text.size());
  for (const CharFormat& format : formats) ids.push_back(IdOf(format));
  long paragraph = ParagraphOf(position);
  long newReturns = static_cast<long>(std::count(text.begin(), text.end(), kParagraphEnd));
  text_.insert(position, text);
  formatIds_.insert(formatIds_.begin() + position, ids.begin(), ids.end());
  // The paragraph split by the insertion passes its format on to each new one.
  paragraphs_.insert(paragraphs_.begin() + paragraph + 1, newReturns, paragraphs_[paragraph]);
  if (newReturns) {
    IndexReturns();
  } else {
    // Without new paragraph ends the old ones just move. An end exactly at position moves too,
    // since the text goes in before it.
    for (long& r : returns_)
      if (r >= position) r += static_cast<long>(text.size());
  }
}

void TextContent::Erase(long start, long end) {
  start = std::clamp(start, 0L, Length());
  end = std::clamp(end, start, Length());
  if (start == end) return;
  long first = ParagraphOf(start);
  long joined = static_cast<long>(std::count(text_.begin() + start, text_.begin() + end, kParagraphEnd));
  text_.erase(start, end - start);
  formatIds_.erase(formatIds_.begin() + start, formatIds_.begin() + end);
  // The joined paragraph keeps the format of the first one: erasing [1, 4) of "ab\rcd" leaves "ad"
  // and drops the second paragraph's format.
  paragraphs_.erase(paragraphs_.begin() + first + 1, paragraphs_.begin() + first + 1 + joined);
  if (joined) {
    IndexReturns();
  } else {
    for (long& r : returns_)
      if (r >= end) r -= end - start;
  }
}

// Scanning forward leaves the positions ascending, as ParagraphOf's binary search needs.
void TextContent::IndexReturns() {
  returns_.clear();
  for (size_t i = 0; i < text_.size(); ++i)
    if (text_[i] == kParagraphEnd) returns_.push_back(static_cast<long>(i));
}

// Takes in the spaces after a word: in "ab cd", position 1 gives [0, 3). At a paragraph end or the
// end of the text the range is empty.
void TextContent::WordAround(long position, long& start, long& end) const {
  auto kind = [&](long i) {
    wchar_t c = text_[i];
    if (c == kParagraphEnd) return 0;
    if (std::iswspace(c)) return 1;
    return std::iswalnum(c) ? 2 : 3;
  };
  start = end = std::clamp(position, 0L, Length());
  if (end == Length() || kind(end) == 0) return;
  int k = kind(end);
  while (start > 0 && kind(start - 1) == k) --start;
  while (end < Length() && kind(end) == k) ++end;
  while (k != 1 && end < Length() && kind(end) == 1) ++end;
}

}  // namespace drawcore
