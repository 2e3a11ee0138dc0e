/*
 * Turns a TextContent into lines with caret positions, and answers where a caret stands and what
 * lies under a point. Replaced and Edited only note what changed; Update then lays out the invalid
 * paragraphs, moves the indices of the others, stacks the paragraphs and sets the indents. After a
 * single edit it tries to keep the lines the edit did not reach. The queries at the end read these
 * results, so Update has to run before them.
 */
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

// Characters are measured word by word, each word with the spaces after it, and a run of
// one format apart from the next: no face shapes across a space, so a word measured again
// after an edit measures as it would within the whole paragraph.
bool StartsSegment(const TextContent& content, long index, long paragraphStart, long paragraphEnd) {
  // Both paragraph edges count as starts, which ends the scans of the callers and keeps index - 1
  // inside the paragraph. "ab  cd" in one format has starts at 0 and 4.
  return index <= paragraphStart || index >= paragraphEnd ||
         (content.Text()[index - 1] == L' ' && content.Text()[index] != L' ') ||
         content.FormatIdAt(index) != content.FormatIdAt(index - 1);
}

// The advances of [from, to) (both segment starts) into out, which holds those of the paragraph.
void Measure(const TextContent& content, long from, long to, long paragraphStart, long paragraphEnd,
             std::vector<double>& out) {
  const std::wstring_view text(content.Text());
  for (long segmentStart = from; segmentStart < to;) {
    long segmentEnd = segmentStart + 1;
    while (segmentEnd < to && !StartsSegment(content, segmentEnd, paragraphStart, paragraphEnd)) ++segmentEnd;
    const CharFormat& format = content.FormatAt(segmentStart);
    auto run = render::CharacterAdvances(FaceOf(format), text.substr(segmentStart, segmentEnd - segmentStart), format.size);
    // out begins at the paragraph's first character, not at the text's, hence the offset.
    std::copy(run.begin(), run.end(), out.begin() + (segmentStart - paragraphStart));
    segmentStart = segmentEnd;
  }
}

// The vertical metrics of the text's formats, looked up once per layout: a format's face is
// found by its name.
class FaceMetricsOf {
 public:
  explicit FaceMetricsOf(const TextContent& content) : content_(content) {}
  // The reference points into known_, which a later call with a higher id may reallocate, so use
  // the result before asking again.
  const render::VerticalMetrics& operator()(std::uint16_t id) {
    if (id >= known_.size()) known_.resize(id + 1);
    if (!known_[id]) known_[id] = Of(content_.FormatOf(id));
    return *known_[id];
  }
  // Serves the format of an empty line, which is passed as a format and not as an id.
  static render::VerticalMetrics Of(const CharFormat& format) { return render::FaceMetrics(FaceOf(format), format.size); }

 private:
  const TextContent& content_;
  std::vector<std::optional<render::VerticalMetrics>> known_;
};

// Fills in the carets, width, ascent and height of a line whose start and end are set. The top and
// the indent are left to the callers and to Justify.
void MeasureLine(const TextContent& content, TextLine& line, const std::vector<double>& advances, long paragraphStart,
                 const CharFormat& emptyFormat, double lineSpacing, FaceMetricsOf& metrics) {
  line.carets.clear();
  line.carets.reserve(line.end - line.start + 1);
  // A line of n characters has n + 1 carets, the first at 0: advances 5 and 6 give 0, 5, 11.
  line.carets.push_back(0.0);
  double ascent = 0.0, height = 0.0;
  auto take = [&](const render::VerticalMetrics& m) {
    ascent = std::max(ascent, m.ascent);
    height = std::max(height, m.LineHeight());
  };
  for (long i = line.start; i < line.end; ++i) {
    line.carets.push_back(line.carets.back() + advances[i - paragraphStart]);
    // Metrics are looked up where the format changes, not for each character.
    if (i == line.start || content.FormatIdAt(i) != content.FormatIdAt(i - 1)) take(metrics(content.FormatIdAt(i)));
  }
  // An empty line has no character to give it a height, so it takes that of the format passed in;
  // otherwise its caret would have no height.
  if (line.start == line.end) take(FaceMetricsOf::Of(emptyFormat));
  // Trailing spaces hang past the line's width so justification ignores them.
  long shown = line.end;
  while (shown > line.start && content.Text()[shown - 1] == L' ') --shown;
  // For "ab " with advances 5, 6 and 3 the carets are 0, 5, 11, 14 and the width is 11.
  line.width = line.carets[shown - line.start];
  line.ascent = ascent;
  line.height = height * lineSpacing;
}

}  // namespace

// Puts blank paragraphs in place of the old ones so that the count follows the content's; if the
// counts differ, Update discards everything. A range outside the layout resets it.
void TextLayout::Replaced(long first, long oldCount, long newCount) {
  if (first < 0 || first + oldCount > ParagraphCount()) return Reset();
  auto at = paragraphs_.erase(paragraphs_.begin() + first, paragraphs_.begin() + first + oldCount);
  paragraphs_.insert(at, newCount, ParagraphLines{});
  dirty_ = true;
}

void TextLayout::Edited(long p, long position, long removed, long inserted) {
  if (p < 0 || p >= ParagraphCount()) return Reset();
  ParagraphLines& paragraph = paragraphs_[p];
  dirty_ = true;
  // The old lines and advances stay for LayOutEdit to reuse, although the paragraph no longer
  // counts as valid.
  if (paragraph.valid && !paragraph.edit) paragraph.edit = ParagraphLines::Edit{position, removed, inserted};
  else paragraph = ParagraphLines{};  // a second edit before a layout: the whole paragraph again
  paragraph.valid = false;
}

void TextLayout::Update(const TextContent& content, double wrapWidth, const CharFormat& typing) {
  if (!dirty_ && wrapWidth == wrapWidth_ && ParagraphCount() == content.ParagraphCount()) return;
  dirty_ = false;
  // A new wrap width can move every line break, and a different paragraph count means the
  // paragraphs no longer match the content's, so all are laid out afresh.
  if (wrapWidth != wrapWidth_ || ParagraphCount() != content.ParagraphCount()) {
    paragraphs_.assign(content.ParagraphCount(), ParagraphLines{});
    wrapWidth_ = wrapWidth;
  }
  std::vector<long> laidOut;
  for (long p = 0; p < ParagraphCount(); ++p) {
    ParagraphLines& paragraph = paragraphs_[p];
    if (!paragraph.valid) {
      // LayOutEdit returns false when the recorded edit does not fit the paragraph, and then the
      // whole paragraph is laid out.
      if (!paragraph.edit || !LayOutEdit(content, p, wrapWidth)) LayOutParagraph(content, p, wrapWidth, typing);
      laidOut.push_back(p);
    }
    Shift(paragraph, content.ParagraphStart(p));
  }
  width_ = 0.0;
  height_ = 0.0;
  tops_.resize(paragraphs_.size());
  for (size_t p = 0; p < paragraphs_.size(); ++p) {
    // The tops come from running totals of the heights, in the order PositionAt searches them.
    tops_[p] = height_;
    height_ += paragraphs_[p].height;
    width_ = std::max(width_, paragraphs_[p].width);
  }
  // Without a wrap width the widest paragraph sets the area, so an edit in one paragraph can move
  // the indents of all the others. That is why a changed area justifies every paragraph and not
  // just those laid out now.
  const double areaWidth = wrapWidth > 0 ? wrapWidth : width_;
  if (!justified_ || areaWidth != areaWidth_) {
    areaWidth_ = areaWidth;
    justified_ = true;
    for (long p = 0; p < ParagraphCount(); ++p) Justify(paragraphs_[p], content.Paragraph(p).justification);
  } else {
    for (long p : laidOut) Justify(paragraphs_[p], content.Paragraph(p).justification);
  }
}

// Fills lines greedily from lineStart and hands each to take, which stops the breaking by
// returning false.
template <class Take>
void TextLayout::BreakLines(const TextContent& content, const ParagraphLines& paragraph, long lineStart, long end,
                            double wrapWidth, Take&& take) {
  const long start = paragraph.start;
  do {
    // The loop body runs before its test, so an empty paragraph still gets one line.
    long lineEnd = lineStart, lastBreak = -1;
    double x = 0.0;
    while (lineEnd < end) {
      double next = x + paragraph.advances[lineEnd - start];
      bool space = content.Text()[lineEnd] == L' ';
      // A space never starts a new line but hangs past the edge, and a line's first character is
      // taken however narrow the width, so the loop always advances. A wrap width of 0 or less
      // turns wrapping off.
      if (wrapWidth > 0 && next > wrapWidth && !space && lineEnd > lineStart) break;
      x = next;
      ++lineEnd;
      if (space) lastBreak = lineEnd;
    }
    // Goes back to just after the last space. With advances of 5 and a width of 22, "ab cd"
    // overflows at the d, so the line ends at 3 and "cd" starts the next one. A word with no space
    // before it on the line is split where it overflowed.
    if (lineEnd < end && lastBreak > lineStart) lineEnd = lastBreak;
    if (!take(lineStart, lineEnd)) return;
    lineStart = lineEnd;
  } while (lineStart < end);
}

void TextLayout::LayOutParagraph(const TextContent& content, long p, double wrapWidth, const CharFormat& typing) {
  ParagraphLines& paragraph = paragraphs_[p];
  const ParagraphFormat& format = content.Paragraph(p);
  long start = content.ParagraphStart(p), end = content.ParagraphEnd(p);
  // An empty paragraph takes the format of its own paragraph end, or of the character before it
  // when it is the last one, or the typing format when the text is empty.
  const CharFormat& emptyFormat =
      end < content.Length() ? content.FormatAt(end) : (start > 0 ? content.FormatAt(start - 1) : typing);
  paragraph = ParagraphLines{};
  paragraph.start = start;
  paragraph.advances.resize(end - start);
  Measure(content, start, end, start, end, paragraph.advances);
  FaceMetricsOf metrics(content);
  BreakLines(content, paragraph, start, end, wrapWidth, [&](long lineStart, long lineEnd) {
    TextLine line;
    line.start = lineStart;
    line.end = lineEnd;
    MeasureLine(content, line, paragraph.advances, start, lineStart == end ? emptyFormat : content.FormatAt(lineStart),
                format.lineSpacing, metrics);
    line.top = format.spacingBefore + (paragraph.lines.empty() ? 0.0 : paragraph.lines.back().top + paragraph.lines.back().height);
    paragraph.width = std::max(paragraph.width, line.width);
    paragraph.lines.push_back(std::move(line));
    return true;
  });
  // back() is valid because BreakLines hands over at least one line.
  paragraph.height = paragraph.lines.back().top + paragraph.lines.back().height + format.spacingAfter;
  paragraph.valid = true;
}

// Lays out again only the lines around one edit. It returns false, for a full layout, if the
// paragraph has moved, is or was empty, or its old length plus the edit's change does not give the
// new length.
bool TextLayout::LayOutEdit(const TextContent& content, long p, double wrapWidth) {
  ParagraphLines& paragraph = paragraphs_[p];
  const ParagraphLines::Edit edit = *paragraph.edit;
  // The edit is copied first and cleared before the checks, so it is used up whichever way this
  // ends.
  paragraph.edit.reset();
  const long start = content.ParagraphStart(p), end = content.ParagraphEnd(p);
  const long delta = edit.inserted - edit.removed;
  const long oldEnd = start + static_cast<long>(paragraph.advances.size());
  if (paragraph.start != start || start == end || oldEnd == start || oldEnd + delta != end ||
      edit.position < start || edit.position + edit.removed > oldEnd)
    return false;
  // The advances of the words the edit touched, measured again.
  auto& advances = paragraph.advances;
  const auto at = advances.begin() + (edit.position - start);
  // The removed advances go and zeros take the inserted characters' places, so the indices match
  // the new text before it is measured.
  advances.insert(advances.erase(at, at + edit.removed), edit.inserted, 0.0);
  long from = edit.position, to = edit.position + edit.inserted;
  // Steps back at least one character, since the edit may have changed the word it touches. With x
  // typed into "ab cd ef" to make "ab cxd ef", from goes to 3 and to goes to 7, so "cxd " is
  // measured again.
  if (from > start) --from;
  while (!StartsSegment(content, from, start, end)) --from;
  if (to < end) ++to;
  while (!StartsSegment(content, to, start, end)) ++to;
  Measure(content, from, to, start, end, advances);
  // Lines again from the one before the edit's (an edit can let a word move up), until a
  // line starts where an old one did after the words measured again.
  auto& lines = paragraph.lines;
  size_t first = 0;
  while (first + 1 < lines.size() && lines[first + 1].start <= edit.position) ++first;
  if (first > 0) --first;
  // Finds the first old line that, moved by delta, starts at or after the characters measured
  // again; earlier ones cannot be kept.
  size_t kept = first;
  while (kept < lines.size() && lines[kept].start + delta < to) ++kept;
  std::vector<TextLine> laid;
  const ParagraphFormat& format = content.Paragraph(p);
  bool met = false;
  FaceMetricsOf metrics(content);
  BreakLines(content, paragraph, lines[first].start, end, wrapWidth, [&](long lineStart, long lineEnd) {
    while (kept < lines.size() && lines[kept].start + delta < lineStart) ++kept;
    // A new line starting where a kept one does, with unchanged advances from there on, would
    // break just as the old lines did, so the rest can stay.
    met = kept < lines.size() && lines[kept].start + delta == lineStart && lineStart >= to;
    if (met) return false;
    TextLine line;
    line.start = lineStart;
    line.end = lineEnd;
    MeasureLine(content, line, advances, start, content.FormatAt(lineStart), format.lineSpacing, metrics);
    laid.push_back(std::move(line));
    return true;
  });
  // If no line met an old one, the new lines run to the paragraph's end and replace all the old
  // ones from first on.
  if (!met) kept = lines.size();
  // Kept lines are moved before the erase below, while kept still indexes the old list.
  for (size_t i = kept; i < lines.size(); ++i) {
    lines[i].start += delta;
    lines[i].end += delta;
  }
  lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(first), lines.begin() + static_cast<std::ptrdiff_t>(kept));
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(first), std::make_move_iterator(laid.begin()),
               std::make_move_iterator(laid.end()));
  // Tops and the widest line, from the first line laid out again.
  paragraph.width = 0.0;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i >= first) lines[i].top = format.spacingBefore + (i == 0 ? 0.0 : lines[i - 1].top + lines[i - 1].height);
    // Kept lines are looked at too, since the line that gave the old width may be gone.
    paragraph.width = std::max(paragraph.width, lines[i].width);
  }
  paragraph.height = lines.back().top + lines.back().height + format.spacingAfter;
  paragraph.valid = true;
  return true;
}

// A kept paragraph moves along when an edit before it changed the text's length.
void TextLayout::Shift(ParagraphLines& paragraph, long start) {
  // Only the indices change: advances and carets are relative to the paragraph and the line, so
  // nothing is measured again.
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
    // 1 centres, 2 sets to the right, anything else to the left: a width of 60 in an area of 100
    // gives 20, 40 or 0. A line wider than the area has no room and gets 0.
    line.indent = justification == 1 ? room / 2 : justification == 2 ? room : 0.0;
  }
}

// A position where one line ends and the next starts belongs to the later line. The paragraph must
// have been laid out, with at least one line.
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
  // Clamped so that a position past the line's last character gives its last caret.
  long offset = std::clamp(position - line.start, 0L, static_cast<long>(line.carets.size()) - 1);
  x = line.indent + line.carets[offset];
  top = tops_[p] + line.top;
  height = line.height;
}

long TextLayout::PositionAt(double x, double y) const {
  if (paragraphs_.empty()) return 0;
  // Picks the last paragraph whose top is at or above y: with tops 0, 20 and 50, y = 30 gives
  // paragraph 1. Above the first top this comes to -1, which the clamp turns into 0.
  long p = static_cast<long>(std::upper_bound(tops_.begin(), tops_.end(), y) - tops_.begin()) - 1;
  p = std::clamp(p, 0L, ParagraphCount() - 1);
  const auto& lines = paragraphs_[p].lines;
  double inParagraph = y - tops_[p];
  size_t i = 0;
  while (i + 1 < lines.size() && inParagraph >= lines[i + 1].top) ++i;
  const TextLine& line = lines[i];
  double along = x - line.indent;
  size_t best = 0;
  // Takes the nearest caret, so a point past the middle of a character falls behind it; on a tie
  // the earlier caret stays.
  for (size_t c = 1; c < line.carets.size(); ++c)
    if (std::abs(line.carets[c] - along) < std::abs(line.carets[best] - along)) best = c;
  return line.start + static_cast<long>(best);
}

bool TextLayout::OnText(double x, double y) const {
  for (long p = 0; p < ParagraphCount(); ++p)
    for (const TextLine& line : paragraphs_[p].lines) {
      double top = tops_[p] + line.top;
      // Spaces hanging past the line's width count as text here, and so do the edges themselves.
      if (y >= top && y <= top + line.height && x >= line.indent && x <= line.indent + std::max(line.width, line.carets.back()))
        return true;
    }
  return false;
}

}  // namespace drawcore
