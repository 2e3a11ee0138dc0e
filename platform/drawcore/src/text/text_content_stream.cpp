/*
 * Saves a TextContent to a stream and loads it back: the format table, the text, one format id per
 * character, then the paragraph formats. Reader and writer have to keep the same field order. Bad
 * values mark the reader as failed instead of stopping at once, and Read looks at that mark before
 * it replaces the content.
 */
#include <algorithm>
#include <cmath>

#include "drawcore/text/text_content.h"

namespace drawcore {

void WriteCharFormat(ContentWriter& out, const CharFormat& f) {
  out.Text(f.fontName);
  out.F64(f.size);
  out.I32(f.sizeUnit);
  out.Bool(f.bold);
  out.Bool(f.italic);
  out.Bool(f.underline);
  out.U32(f.color);
  out.U32(f.language);
  out.Text(f.styleName);
}

CharFormat ReadCharFormat(ContentReader& in) {
  CharFormat f;
  f.fontName = in.Text();
  f.size = in.F64();
  f.sizeUnit = in.I32();
  f.bold = in.Bool();
  f.italic = in.Bool();
  f.underline = in.Bool();
  f.color = in.U32();
  // The language is written as 32 bits and narrowed back to 16 here.
  f.language = static_cast<std::uint16_t>(in.U32());
  f.styleName = in.Text();
  if (!std::isfinite(f.size) || f.size < 0) in.Fail();
  return f;
}

namespace {

void WriteParagraph(ContentWriter& out, const ParagraphFormat& p) {
  out.I32(p.justification);
  out.F64(p.spacingBefore);
  out.F64(p.spacingAfter);
  out.F64(p.lineSpacing);
  out.I32(static_cast<std::int32_t>(p.styleKey));
  out.I32(static_cast<std::int32_t>(p.flags));
}

ParagraphFormat ReadParagraph(ContentReader& in) {
  ParagraphFormat p;
  p.justification = in.I32();
  p.spacingBefore = in.F64();
  p.spacingAfter = in.F64();
  p.lineSpacing = in.F64();
  p.styleKey = in.I32();
  p.flags = in.I32();
  // Negative spacings are let through; values that are not finite fail the read.
  if (!std::isfinite(p.spacingBefore) || !std::isfinite(p.spacingAfter) || !std::isfinite(p.lineSpacing)) in.Fail();
  return p;
}

}  // namespace

void TextContent::Write(ContentWriter& out) const {
  out.U32(static_cast<std::uint32_t>(formats_.size()));
  for (const CharFormat& format : formats_) WriteCharFormat(out, format);
  out.Text(text_);
  // No count is written for the ids, as there are as many as characters in the text. They go out
  // as two raw bytes each, in the machine's byte order.
  for (std::uint16_t id : formatIds_) out.Raw(&id, sizeof id);
  out.U32(static_cast<std::uint32_t>(paragraphs_.size()));
  for (const ParagraphFormat& paragraph : paragraphs_) WriteParagraph(out, paragraph);
}

bool TextContent::Read(ContentReader& in) {
  std::vector<CharFormat> formats(in.Count(30));
  for (CharFormat& format : formats) format = ReadCharFormat(in);
  std::wstring text = in.Text();
  // Allocates only when the stream still has enough bytes: 10 characters need 20. Otherwise the
  // vector stays empty and the next line fails the read.
  std::vector<std::uint16_t> ids(in.Left() / sizeof(std::uint16_t) >= text.size() ? text.size() : 0);
  if (ids.size() != text.size()) in.Fail();
  for (std::uint16_t& id : ids) {
    in.Raw(&id, sizeof id);
    // An id must index the table just read, or a later lookup would run past it.
    if (id >= formats.size()) in.Fail();
  }
  std::vector<ParagraphFormat> paragraphs(in.Count(40));
  for (ParagraphFormat& paragraph : paragraphs) paragraph = ReadParagraph(in);
  size_t returns = static_cast<size_t>(std::count(text.begin(), text.end(), kParagraphEnd));
  // A text with n paragraph ends has n + 1 paragraphs, so "a\rb" needs two.
  if (in.Failed() || formats.empty() || paragraphs.size() != returns + 1) {
    in.Fail();
    return false;
  }
  // Members change from here on, so a failed read leaves the old content whole.
  text_ = std::move(text);
  formatIds_ = std::move(ids);
  formats_ = std::move(formats);
  paragraphs_ = std::move(paragraphs);
  // The positions are not stored in the stream; they are found again from the new text_.
  IndexReturns();
  return true;
}

}  // namespace drawcore
