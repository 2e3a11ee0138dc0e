#include "drawcore/text/text_layout.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "render/text_measure.h"
#include "resfile/utf8.h"

namespace drawcore {

namespace {

render::FontFace FaceOf(const CharFormat& format) {
  return {resfile::WideToUtf8Lossy(format.fontName), format.bold, format.italic};
}

// The advance of each character of [start, end), measured run by run of one format.
std::vector<double> Advances(const TextContent& content, long start, long end) {
  std::vector<double> advances;
  advances.reserve(end - start);
  for (long runStart = start; runStart < end;) {
    long runEnd = runStart + 1;
    while (runEnd < end && content.FormatIdAt(runEnd) == content.FormatIdAt(runStart)) ++runEnd;
    const CharFormat& format = content.FormatAt(runStart);
    auto run = render::CharacterAdvances(FaceOf(format), std::wstring_view(content.Text()).substr(runStart, runEnd - runStart),
                                         format.size);
    advances.insert(advances.end(), run.begin(), run.end());
    runStart = runEnd;
  }
  return advances;
}

void MeasureLine(const TextContent& content, TextLine& line, const std::vector<double>& advances, long paragraphStart,
                 const CharFormat& emptyFormat, double lineSpacing) {
  line.carets.assign(1, 0.0);
  double ascent = 0.0, height = 0.0;
  auto take = [&](const CharFormat& format) {
    render::VerticalMetrics m = render::FaceMetrics(FaceOf(format), format.size);
    ascent = std::max(ascent, m.ascent);
    height = std::max(height, m.LineHeight());
  };
  for (long i = line.start; i < line.end; ++i) {
    line.carets.push_back(line.carets.back() + advances[i - paragraphStart]);
    if (i == line.start || content.FormatIdAt(i) != content.FormatIdAt(i - 1)) take(content.FormatAt(i));
  }
  if (line.start == line.end) take(emptyFormat);
  // Trailing spaces hang past the line's width so justification ignores them.
  long shown = line.end;
  while (shown > line.start && content.Text()[shown - 1] == L' ') --shown;
  line.width = line.carets[shown - line.start];
  line.ascent = ascent;
  line.height = height * lineSpacing;
}

}  // namespace

void TextLayout::Replaced(long first, long oldCount, long newCount) {
  if (first < 0 || first + oldCount > ParagraphCount()) return Reset();
  auto at = paragraphs_.erase(paragraphs_.begin() + first, paragraphs_.begin() + first + oldCount);
  paragraphs_.insert(at, newCount, ParagraphLines{});
  dirty_ = true;
}

void TextLayout::Update(const TextContent& content, double wrapWidth, const CharFormat& typing) {
  if (!dirty_ && wrapWidth == wrapWidth_ && ParagraphCount() == content.ParagraphCount()) return;
  dirty_ = false;
  if (wrapWidth != wrapWidth_ || ParagraphCount() != content.ParagraphCount()) {
    paragraphs_.assign(content.ParagraphCount(), ParagraphLines{});
    wrapWidth_ = wrapWidth;
  }
  for (long p = 0; p < ParagraphCount(); ++p) {
    if (!paragraphs_[p].valid) LayOutParagraph(content, p, wrapWidth, typing);
    Shift(paragraphs_[p], content.ParagraphStart(p));
  }
  width_ = 0.0;
  height_ = 0.0;
  tops_.resize(paragraphs_.size());
  for (size_t p = 0; p < paragraphs_.size(); ++p) {
    tops_[p] = height_;
    height_ += paragraphs_[p].height;
    width_ = std::max(width_, paragraphs_[p].width);
  }
  areaWidth_ = wrapWidth > 0 ? wrapWidth : width_;
  for (long p = 0; p < ParagraphCount(); ++p) Justify(paragraphs_[p], content.Paragraph(p).justification);
}

void TextLayout::LayOutParagraph(const TextContent& content, long p, double wrapWidth, const CharFormat& typing) {
  ParagraphLines& paragraph = paragraphs_[p];
  const ParagraphFormat& format = content.Paragraph(p);
  long start = content.ParagraphStart(p), end = content.ParagraphEnd(p);
  std::vector<double> advances = Advances(content, start, end);
  const CharFormat& emptyFormat =
      end < content.Length() ? content.FormatAt(end) : (start > 0 ? content.FormatAt(start - 1) : typing);
  paragraph = ParagraphLines{};
  paragraph.start = start;
  long lineStart = start;
  do {
    long lineEnd = lineStart, lastBreak = -1;
    double x = 0.0;
    while (lineEnd < end) {
      double next = x + advances[lineEnd - start];
      bool space = content.Text()[lineEnd] == L' ';
      if (wrapWidth > 0 && next > wrapWidth && !space && lineEnd > lineStart) break;
      x = next;
      ++lineEnd;
      if (space) lastBreak = lineEnd;
    }
    if (lineEnd < end && lastBreak > lineStart) lineEnd = lastBreak;
    TextLine line;
    line.start = lineStart;
    line.end = lineEnd;
    MeasureLine(content, line, advances, start, lineStart == end ? emptyFormat : content.FormatAt(lineStart),
                format.lineSpacing);
    line.top = format.spacingBefore + (paragraph.lines.empty() ? 0.0 : paragraph.lines.back().top + paragraph.lines.back().height);
    paragraph.width = std::max(paragraph.width, line.width);
    paragraph.lines.push_back(std::move(line));
    lineStart = lineEnd;
  } while (lineStart < end);
  paragraph.height = paragraph.lines.back().top + paragraph.lines.back().height + format.spacingAfter;
  paragraph.valid = true;
}

// A kept paragraph moves along when an edit before it changed the text's length.
void TextLayout::Shift(ParagraphLines& paragraph, long start) {
  long delta = start - paragraph.start;
  if (delta == 0) return;
  for (TextLine& line : paragraph.lines) {
    line.start += delta;
    line.end += delta;
  }
  paragraph.start = start;
}

void TextLayout::Justify(ParagraphLines& paragraph, int justification) const {
  for (TextLine& line : paragraph.lines) {
    double room = std::max(0.0, areaWidth_ - line.width);
    line.indent = justification == 1 ? room / 2 : justification == 2 ? room : 0.0;
  }
}

const TextLine& TextLayout::LineOf(long p, long position, size_t* index) const {
  const auto& lines = paragraphs_[p].lines;
  size_t i = 0;
  while (i + 1 < lines.size() && position >= lines[i + 1].start) ++i;
  if (index) *index = i;
  return lines[i];
}

void TextLayout::CaretAt(const TextContent& content, long position, double& x, double& top, double& height) const {
  position = std::clamp(position, 0L, content.Length());
  long p = std::min(content.ParagraphOf(position), ParagraphCount() - 1);
  const TextLine& line = LineOf(p, position);
  long offset = std::clamp(position - line.start, 0L, static_cast<long>(line.carets.size()) - 1);
  x = line.indent + line.carets[offset];
  top = tops_[p] + line.top;
  height = line.height;
}

long TextLayout::PositionAt(double x, double y) const {
  if (paragraphs_.empty()) return 0;
  long p = static_cast<long>(std::upper_bound(tops_.begin(), tops_.end(), y) - tops_.begin()) - 1;
  p = std::clamp(p, 0L, ParagraphCount() - 1);
  const auto& lines = paragraphs_[p].lines;
  double inParagraph = y - tops_[p];
  size_t i = 0;
  while (i + 1 < lines.size() && inParagraph >= lines[i + 1].top) ++i;
  const TextLine& line = lines[i];
  double along = x - line.indent;
  size_t best = 0;
  for (size_t c = 1; c < line.carets.size(); ++c)
    if (std::abs(line.carets[c] - along) < std::abs(line.carets[best] - along)) best = c;
  return line.start + static_cast<long>(best);
}

bool TextLayout::OnText(double x, double y) const {
  for (long p = 0; p < ParagraphCount(); ++p)
    for (const TextLine& line : paragraphs_[p].lines) {
      double top = tops_[p] + line.top;
      if (y >= top && y <= top + line.height && x >= line.indent && x <= line.indent + std::max(line.width, line.carets.back()))
        return true;
    }
  return false;
}

}  // namespace drawcore
