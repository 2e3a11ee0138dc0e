/*
 * Checks text measuring by relations between results, such as doubling, ordering and sums, rather
 * than by fixed widths.
 */
#include "render/text_measure.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

using render::FontFace;

const FontFace kSans{"DejaVu Sans"};

TEST(render_TextMeasure, WidthsScaleWithTheSizeAndGrowWithTheText) {
  double w12 = render::RunWidth(kSans, L"Drawing", 12);
  EXPECT_GT(w12, 0);
  // Advances are shaped once in design units and then multiplied by the size, so doubling the size
  // doubles the width up to floating-point error.
  EXPECT_NEAR(render::RunWidth(kSans, L"Drawing", 24), 2 * w12, 1e-9);
  EXPECT_GT(render::RunWidth(kSans, L"Drawings", 12), w12);
  EXPECT_EQ(render::RunWidth(kSans, L"", 12), 0.0);
}

TEST(render_TextMeasure, FacesDiffer) {
  double regular = render::RunWidth(kSans, L"Title", 10);
  EXPECT_GT(render::RunWidth({"DejaVu Sans", true}, L"Title", 10), regular);
  // Mono: every character has the same advance.
  auto mono = render::CharacterAdvances({"DejaVu Sans Mono"}, L"iW.", 10);
  ASSERT_EQ(mono.size(), 3u);
  EXPECT_DOUBLE_EQ(mono[0], mono[1]);
  EXPECT_DOUBLE_EQ(mono[1], mono[2]);
  // An unknown family measures as the default one.
  EXPECT_DOUBLE_EQ(render::RunWidth({"No Such Font"}, L"Title", 10), regular);
}

TEST(render_TextMeasure, ShapingKernsPairsAndAdvancesSumToTheRunWidth) {
  // Kerning draws A and V together, so the pair must be narrower than the two measured alone.
  auto separately = render::RunWidth(kSans, L"A", 100) + render::RunWidth(kSans, L"V", 100);
  EXPECT_LT(render::RunWidth(kSans, L"AV", 100), separately);
  auto advances = render::CharacterAdvances(kSans, L"To be, or", 7);
  // Spaces and the comma count too: one advance for each of the nine characters.
  ASSERT_EQ(advances.size(), 9u);
  EXPECT_DOUBLE_EQ(std::accumulate(advances.begin(), advances.end(), 0.0), render::RunWidth(kSans, L"To be, or", 7));
  for (double a : advances) EXPECT_GT(a, 0.0);
}

TEST(render_TextMeasure, VerticalMetricsComeFromTheFace) {
  auto m = render::FaceMetrics(kSans, 10);
  // At size 10 those proportions give about 9.28 and 2.36, inside the bounds below.
  EXPECT_GT(m.ascent, 7);  // DejaVu Sans: ascender 0.928 em, descender 0.236 em
  EXPECT_LT(m.ascent, 10);
  EXPECT_GT(m.descent, 1);
  EXPECT_GE(m.lineGap, 0);
  EXPECT_NEAR(render::FaceMetrics(kSans, 20).LineHeight(), 2 * m.LineHeight(), 1e-9);
}

}  // namespace
