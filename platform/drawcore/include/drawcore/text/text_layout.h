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
// out only those again; the others keep their lines and only move up or down. An edit within
// one paragraph (typing, a deletion) keeps even that paragraph's measurements: the words it
// touched are measured again and its lines broken again from the line before the edit until
// a line starts where one started before; the lines after keep theirs.
#pragma once

#include <optional>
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
  std::vector<double> advances;  // of each character of the paragraph, its return not counted
  double height = 0.0;  // with the spacings
  double width = 0.0;   // widest line
  long start = 0;       // the paragraph's first character when its lines were last placed
  bool valid = false;
  // An edit since the lines were placed, within this paragraph: at position (in the text as
  // it was), removed characters replaced by inserted ones.
  struct Edit {
    long position = 0;
    long removed = 0;
    long inserted = 0;
  };
  std::optional<Edit> edit;
};

class TextLayout {
 public:
  // Everything is laid out again at the next Update (new content, new wrap width).
  void Reset() {
    paragraphs_.clear();
    dirty_ = true;
    justified_ = false;
  }
  // count old paragraphs from first became newCount paragraphs (an edit).
  void Replaced(long first, long oldCount, long newCount);
  // Within paragraph p, removed characters at position became inserted ones (no return
  // among either): only the lines around them are laid out again.
  void Edited(long p, long position, long removed, long inserted);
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
  // Lays out again the lines of paragraph p that its pending edit changed; false when the
  // edit needs the whole paragraph laid out.
  bool LayOutEdit(const TextContent& content, long p, double wrapWidth);
  // Breaks the paragraph's lines from lineStart on, each handed to take until take answers false.
  template <class Take>
  static void BreakLines(const TextContent& content, const ParagraphLines& paragraph, long lineStart, long end,
                         double wrapWidth, Take&& take);
  void Justify(ParagraphLines& paragraph, int justification) const;
  static void Shift(ParagraphLines& paragraph, long start);

  std::vector<ParagraphLines> paragraphs_;
  std::vector<double> tops_;
  double wrapWidth_ = -1.0;
  bool dirty_ = true;  // an edit since the last Update
  bool justified_ = false;  // every paragraph justified for areaWidth_
  double width_ = 0.0;
  double height_ = 0.0;
  double areaWidth_ = 0.0;
};

}  // namespace drawcore
