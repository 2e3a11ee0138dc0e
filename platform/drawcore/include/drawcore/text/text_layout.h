// The lines of a text box, laid out from the font engine's metrics.
//
// Coordinates are the text area's own: x to the right from its left edge, y downward from
// its top, in metres. A paragraph is broken into lines at the wrap width (none when the
// width is not positive): after the last space that fits, or after the last character
// that fits when a word alone is wider. A line is as high as its tallest face's line
// height times the paragraph's line spacing; a paragraph adds its spacing before and
// after. Lines are placed by the paragraph's justification inside the text area's width.
//
// Work is kept per paragraph: an edit marks the paragraphs it replaced, and Update lays
// out only those again; the others keep their lines and only move up or down.
#pragma once

#include <string>
#include <vector>

#include "drawcore/text/text_content.h"

namespace drawcore {

struct TextLine {
  long start = 0;  // first character
  long end = 0;    // one past the last character shown (a return is not shown)
  double top = 0.0;       // within the paragraph
  double ascent = 0.0;
  double height = 0.0;
  double width = 0.0;
  double indent = 0.0;    // set by the justification
  std::vector<double> carets;  // x of each position start..end, from the line's own start
};

struct ParagraphLines {
  std::vector<TextLine> lines;
  double height = 0.0;  // with the spacings
  double width = 0.0;   // widest line
  long start = 0;       // the paragraph's first character when its lines were last placed
  bool valid = false;
};

class TextLayout {
 public:
  // Everything is laid out again at the next Update (new content, new wrap width).
  void Reset() {
    paragraphs_.clear();
    dirty_ = true;
  }
  // count old paragraphs from first became newCount paragraphs (an edit).
  void Replaced(long first, long oldCount, long newCount);
  // Lays out what is out of date; typing is the format an empty text shows.
  void Update(const TextContent& content, double wrapWidth, const CharFormat& typing);

  double Width() const { return width_; }    // widest line
  double Height() const { return height_; }  // all paragraphs
  double AreaWidth() const { return areaWidth_; }
  long ParagraphCount() const { return static_cast<long>(paragraphs_.size()); }
  const ParagraphLines& Paragraph(long p) const { return paragraphs_[p]; }
  double ParagraphTop(long p) const { return tops_[p]; }
  // The line that shows position (in paragraph p), and its index there.
  const TextLine& LineOf(long p, long position, size_t* index = nullptr) const;

  // The caret of position: x and the top of its line, and the line's height.
  void CaretAt(const TextContent& content, long position, double& x, double& top, double& height) const;
  // The position nearest to (x, y); y outside the text takes the first or last line.
  long PositionAt(double x, double y) const;
  // Whether (x, y) lies on a laid-out line (within its height and width).
  bool OnText(double x, double y) const;

 private:
  void LayOutParagraph(const TextContent& content, long p, double wrapWidth, const CharFormat& typing);
  void Justify(ParagraphLines& paragraph, int justification) const;
  static void Shift(ParagraphLines& paragraph, long start);

  std::vector<ParagraphLines> paragraphs_;
  std::vector<double> tops_;
  double wrapWidth_ = -1.0;
  bool dirty_ = true;  // an edit since the last Update
  double width_ = 0.0;
  double height_ = 0.0;
  double areaWidth_ = 0.0;
};

}  // namespace drawcore
