// The measuring service text layout and the window layer share: advances of a run of
// characters shaped in a face (kerning included), and the face's vertical metrics.
//
// Every length is in the unit of the size given: a run measured at size 12 (points) is in
// points, at size 0.005 (metres) in metres. Faces are the ones FontSet matches; the
// vertical metrics are FreeType's (ascender, descender, line gap of the face), the advances
// HarfBuzz's shaping of the run as one piece, so a pair that kerns measures narrower than
// its characters measured one by one.
#pragma once

#include <string_view>
#include <vector>

#include "render/font_set.h"

namespace render {

struct VerticalMetrics {
  double ascent = 0.0;   // above the baseline, positive
  double descent = 0.0;  // below the baseline, positive
  double lineGap = 0.0;  // extra space the face asks between lines
  double LineHeight() const { return ascent + descent + lineGap; }
};

// The advance of each character of text, in order; characters that shape into one glyph
// share its advance equally. The sum is the run's width.
std::vector<double> CharacterAdvances(const FontFace& face, std::wstring_view text, double size);
double RunWidth(const FontFace& face, std::wstring_view text, double size);
VerticalMetrics FaceMetrics(const FontFace& face, double size);

}  // namespace render
