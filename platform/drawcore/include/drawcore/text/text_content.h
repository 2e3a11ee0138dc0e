// The characters of a text box with their formatting.
//
// The text is wide characters; a carriage return (13) ends a paragraph, so a text of n
// returns has n + 1 paragraphs, each with its own ParagraphFormat. Every character has a
// CharFormat, kept as an index into a table of distinct formats (the table only grows
// while the content lives; a copy of the content keeps it). A paragraph's return carries
// the format of the character before it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "win/types.h"

#include "drawcore/content_stream.h"

namespace drawcore {

// Size units of a character size (IVexTextEdit::GetSizeAndUnit).
constexpr int kTextSizePaper = 11;   // a size on the sheet
constexpr int kTextSizeModel = 12;   // a size in model units
constexpr int kTextSizePoints = 13;  // typographic points shown; held in metres like the others

struct CharFormat {
  std::wstring fontName = L"DejaVu Sans";
  double size = 0.0035;  // metres (database units), whatever sizeUnit shows
  int sizeUnit = kTextSizePoints;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  COLORREF color = 0;
  std::uint16_t language = 0x0409;
  std::wstring styleName;  // the text style the character was given
  bool operator==(const CharFormat&) const = default;
};

struct ParagraphFormat {
  int justification = 0;         // 0 left, 1 centre, 2 right
  double spacingBefore = 0.0;    // metres
  double spacingAfter = 0.0;     // metres
  double lineSpacing = 1.0;      // a factor of the line height
  long styleKey = 0;             // the text style whose paragraph part the paragraph follows
  long flags = 0;
  bool operator==(const ParagraphFormat&) const = default;
};

// A character format in a document file (text_content_stream.cpp).
void WriteCharFormat(ContentWriter& out, const CharFormat& format);
CharFormat ReadCharFormat(ContentReader& in);

class TextContent {
 public:
  static constexpr wchar_t kParagraphEnd = 13;  // carriage return: ends a paragraph

  explicit TextContent(const CharFormat& typing = {}, const ParagraphFormat& paragraph = {});

  const std::wstring& Text() const { return text_; }
  long Length() const { return static_cast<long>(text_.size()); }
  const CharFormat& FormatAt(long index) const { return formats_[formatIds_[index]]; }
  std::uint16_t FormatIdAt(long index) const { return formatIds_[index]; }
  const CharFormat& FormatOf(std::uint16_t id) const { return formats_[id]; }
  std::uint16_t IdOf(const CharFormat& format);

  long ParagraphCount() const { return static_cast<long>(paragraphs_.size()); }
  // The paragraph that holds character position index (a return belongs to the paragraph
  // it ends; position Length() to the last one).
  long ParagraphOf(long index) const;
  // The first character of paragraph p and the position of its return (Length() for the last).
  long ParagraphStart(long p) const;
  long ParagraphEnd(long p) const;
  const ParagraphFormat& Paragraph(long p) const { return paragraphs_[p]; }
  void SetParagraph(long p, const ParagraphFormat& format) { paragraphs_[p] = format; }

  // Inserts text at position (clamped) in one format; returns paragraphs split in the text
  // start with the format of the paragraph they came from.
  void Insert(long position, std::wstring_view text, const CharFormat& format);
  // Inserts characters each with its own format (a paste of the native format).
  void Insert(long position, std::wstring_view text, const std::vector<CharFormat>& formats);
  // Erases [start, end) (clamped); paragraphs joined keep the first one's format.
  void Erase(long start, long end);
  // Applies change to the format of every character of [start, end).
  template <class Change>
  void ChangeFormats(long start, long end, Change&& change) {
    for (long i = std::max(0L, start); i < std::min(end, Length()); ++i) {
      CharFormat format = FormatAt(i);
      change(format);
      formatIds_[i] = IdOf(format);
    }
  }

  // Word bounds around position: a run of letters and digits, or of other non-space
  // characters, with the spaces after it.
  void WordAround(long position, long& start, long& end) const;

  // The content in a document file: its formats, its text with each character's format, its
  // paragraphs (text_content_stream.cpp). Read answers false, leaving the content as it
  // was, for bytes that hold no content (a format id or paragraph count out of range).
  void Write(ContentWriter& out) const;
  bool Read(ContentReader& in);

 private:
  std::wstring text_;
  std::vector<std::uint16_t> formatIds_;
  std::vector<CharFormat> formats_;
  std::vector<ParagraphFormat> paragraphs_;
  std::vector<long> returns_;  // positions of the carriage returns, ascending
  void IndexReturns();
};

}  // namespace drawcore
