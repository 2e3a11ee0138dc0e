/*
 * Checks how text labels are measured, shown in a view and taken down again. The measuring test
 * compares GetTextSize with the render library's own font metrics. The display tests put labels
 * into a view and read them back through the JSON dump, the SVG text and ShownIn. The static
 * lookups go by the view's identity, so a reader needs the view and not the object that displayed
 * the labels.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "commandfixture.h"
#include "render/text_measure.h"
#include "verbframe/displaydump.h"
#include "verbframe/vexdisplaytext.h"

namespace verbframe_testing {
namespace {

// Formats with %g so that a size reads as it does in the SVG: 12.0 becomes 12, without trailing
// zeros. The longest %g result is far shorter than the 32 characters.
std::string SvgNumber(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

class verbframe_DisplayText : public CommandFixture {
 protected:
  VexDisplayText labels;
};

TEST_F(verbframe_DisplayText, SizesComeFromTheFontMetricsInPixelsOfTheTypeSize) {
  ASSERT_EQ(labels.SetStyleUnits(13), S_OK);
  EXPECT_EQ(labels.SetStyleUnits(1), E_INVALIDARG);
  double height = 0, width = 0;
  ASSERT_EQ(labels.GetTextSize(L"12.50", {0, 0}, L"Arial", 9.0, 0.0, 0, 0, 0, 0, 1, &height, &width), S_OK);
  const render::FontFace face{"Arial"};
  // The type size 9.0 is in points: at 96 pixels to the inch, 9 * 96 / 72 gives the 12 pixels
  // measured here.
  EXPECT_DOUBLE_EQ(width, render::RunWidth(face, L"12.50", 12.0));
  EXPECT_DOUBLE_EQ(height, render::FaceMetrics(face, 12.0).LineHeight());
  double longer = 0;
  labels.GetTextSize(L"112.50", {0, 0}, L"Arial", 9.0, 0.0, 0, 0, 0, 0, 1, &height, &longer);
  EXPECT_GT(longer, width);
  EXPECT_EQ(labels.GetTextSize(L"x", {0, 0}, L"Arial", 0.0, 0.0, 0, 0, 0, 0, 1, &height, &width), E_INVALIDARG);
  EXPECT_EQ(labels.GetTextSize(nullptr, {0, 0}, L"Arial", 9.0, 0.0, 0, 0, 0, 0, 1, &height, &width), E_POINTER);
}

TEST_F(verbframe_DisplayText, LabelsShowInTheDumpAndTheSvgUntilCleared) {
  const wchar_t* texts[2] = {L"Distance:", L"3 < 4"};
  const wchar_t* fonts[2] = {L"Arial", L"Arial"};
  const tagGPosition2d at[2] = {{10, 20}, {70, 20}};
  const double heights[2] = {9.0, 9.0};
  const int codes1[2] = {0, 0}, codes2[2] = {1, 1};
  // COLORREF keeps red in its lowest byte, so RGB(0, 0, 255) is the number 0xFF0000, while the
  // dump writes red first and gives #0000FF. The second label passes the selection constant as
  // both text and background, and is expected as white on #3399FF.
  const COLORREF text[2] = {RGB(0, 0, 255), kVexSelectionColour};
  const COLORREF back[2] = {RGB(255, 255, 255), kVexSelectionColour};
  ASSERT_EQ(labels.DisplayStrings(view->Identity(), 1, 2, texts, fonts, at, heights, codes1, codes2, text, back), S_OK);
  nlohmann::json display = verbframe::DisplayJson(view->Identity());
  ASSERT_EQ(display["labels"].size(), 2u) << display.dump();
  EXPECT_EQ(display["labels"][1]["slot"], 1);
  EXPECT_EQ(display["labels"][1]["text"], "3 < 4");
  EXPECT_EQ(display["labels"][1]["x"], 70.0);
  EXPECT_EQ(display["labels"][0]["color"], "#0000FF");
  EXPECT_EQ(display["labels"][1]["color"], "#FFFFFF");
  EXPECT_EQ(display["labels"][1]["background"], "#3399FF");
  const std::string svg = VexDisplayText::SvgOfShown(view->Identity(), kScale);
  // The < of the label has to arrive escaped, or the SVG would not be well-formed XML.
  EXPECT_NE(svg.find(">3 &lt; 4</text>"), std::string::npos) << svg;
  EXPECT_NE(svg.find("fill=\"#3399FF\""), std::string::npos) << svg;
  // Written in the face that measured it (no other face takes part), at the measured size.
  EXPECT_EQ(svg.find("Arial"), std::string::npos) << svg;
  EXPECT_NE(svg.find("font-family=\"DejaVu Sans\" font-size=\"" + SvgNumber(12.0 * kScale) + "\""), std::string::npos)
      << svg;

  labels.ClearElements(view->Identity(), 1);
  EXPECT_TRUE(VexDisplayText::ShownIn(view->Identity()).empty());
  EXPECT_TRUE(verbframe::DisplayJson(view->Identity())["labels"].empty());
}

TEST_F(verbframe_DisplayText, BadArgumentsChangeNothingShown) {
  const wchar_t* texts[1] = {L"a"};
  const tagGPosition2d at[1] = {{1, 2}};
  const double heights[1] = {9.0}, zero[1] = {0.0};
  const COLORREF colours[1] = {0};
  // Leaves one label on show for the refused calls to disturb. A call that cleared the old labels
  // before checking its count or heights would bring the final size from 1 to 0. The fonts and
  // both code arrays may be null.
  ASSERT_EQ(labels.DisplayStrings(view->Identity(), 1, 1, texts, nullptr, at, heights, nullptr, nullptr, colours, colours),
            S_OK);
  EXPECT_EQ(labels.DisplayStrings(view->Identity(), 1, -1, texts, nullptr, at, heights, nullptr, nullptr, colours,
                                  colours),
            E_INVALIDARG);
  EXPECT_EQ(labels.DisplayStrings(view->Identity(), 1, 1, texts, nullptr, at, zero, nullptr, nullptr, colours, colours),
            E_INVALIDARG);
  EXPECT_EQ(labels.DisplayStrings(nullptr, 1, 1, texts, nullptr, at, heights, nullptr, nullptr, colours, colours),
            E_POINTER);
  EXPECT_EQ(VexDisplayText::ShownIn(view->Identity()).size(), 1u);
}

}  // namespace
}  // namespace verbframe_testing
