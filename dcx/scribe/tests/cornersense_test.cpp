// Where a box goes and how it is laid out: its corners snap to the drawing as the pointer
// senses it (glyphs shown, no relationship kept), a view showing its sheet at a drawing
// scale makes the smallest box larger in the model, and a box whose text flows down lays
// its lines out down the box.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "com/ref.h"
#include "drawcore/view_interfaces.h"
#include "drawcore/views/view.h"
#include "scribefixture.h"
#include "verbframe/vexdisplaygtype2d.h"
#include "verbframe/vexribbon.h"

namespace scribe_testing {
namespace {


class scribe_Corners : public TextSession {
 protected:
  size_t ShownCurves() { return VexDisplayGType2d::ShownIn(session->DocumentView()->Identity()).size(); }
  static nlohmann::json Origin(const nlohmann::json& box) { return box["geometry"]["box"]["origin"]; }
};

TEST_F(scribe_Corners, ACornerSnapsToAnEndNearItShowsAGlyphAndKeepsNoRelationship) {
  AddLine(0, 20, 50, 20);
  Move(30, 50);
  EXPECT_EQ(ShownCurves(), 0u) << "nothing sensed away from the drawing";
  Move(50.1, 20.1);
  EXPECT_GT(ShownCurves(), 0u) << "the glyph of the sensed end shows under the pointer";
  Click(50.1, 20.1);
  Chars(L"End");
  RightClick(50.1, 20.1);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Origin(Boxes()[0]), nlohmann::json::parse("[50.0, 20.0]")) << "the click box hangs from the line's end";
  EXPECT_TRUE(Relationships().empty()) << "a text box keeps nothing it sensed";
  EXPECT_EQ(Elements("point").size(), 0u) << "the sensing point is never part of the drawing";
  EXPECT_EQ(Lines().size(), 1u);
}

TEST_F(scribe_Corners, BothCornersOfADragSnap) {
  AddLine(0, 20, 50, 20);
  AddLine(80, 0, 80, 60);
  Drag(50.1, 19.9, 79.9, 0.1);
  Chars(L"Between");
  RightClick(50, 20);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Origin(Boxes()[0]), nlohmann::json::parse("[50.0, 20.0]"));
  EXPECT_DOUBLE_EQ(BoxField(Boxes()[0], "width"), 30.0) << "the second corner on the other line's end";
  EXPECT_DOUBLE_EQ(BoxField(Boxes()[0], "height"), 20.0);
  EXPECT_TRUE(Relationships().empty());
}

// At a drawing scale of 1:2 a line of 5 on paper is 10 in the model: a drag shorter than
// that makes a click box, and a low drag makes a box 10 high.
TEST_F(scribe_Corners, TheViewsDrawingScaleSetsTheSmallestBoxInTheModel) {
  struct Case {
    double paperPerModel;
    int shortDragWidthMode;
    double lowDragHeight;
  } cases[] = {{1.0, 1, 5.0}, {0.5, 0, 10.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.paperPerModel);
    NewSession();
    auto scale = COM_QUERY_AS(IVexViewScale, session->DocumentView()->Identity());
    ASSERT_TRUE(scale);
    ASSERT_EQ(scale->SetDrawingScale(c.paperPerModel), S_OK);
    StartCommand("Text_Command");
    Type(IDC_TEXT_SIZE, "5 m");
    Drag(10, 50, 17, 43);
    Chars(L"a");
    RightClick(10, 50);
    Drag(10, 30, 40, 27);
    Chars(L"b");
    RightClick(10, 30);
    nlohmann::json boxes = Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0]["geometry"]["box"]["widthMode"], c.shortDragWidthMode);
    EXPECT_NEAR(BoxField(boxes[1], "height"), std::max(c.lowDragHeight, LineHeight()), 1e-9) << "it holds its line";
    EXPECT_NEAR(BoxField(boxes[1], "width"), 30.0, 1e-9);
  }
  auto scale = COM_QUERY_AS(IVexViewScale, session->DocumentView()->Identity());
  EXPECT_EQ(scale->SetDrawingScale(0.0), E_INVALIDARG);
  double kept = 0.0;
  ASSERT_EQ(scale->GetDrawingScale(&kept), S_OK);
  EXPECT_EQ(kept, 0.5) << "a refused scale leaves the one before";
}

// Flowing down, the line runs down the box from its top right and the box is one line wide.
TEST_F(scribe_Corners, TextFlowingDownRunsDownTheBoxAndIsHitThere) {
  std::string error;
  ASSERT_TRUE(session->PressRibbonButton(IDC_BOX_FLOW_DOWN, &error)) << error;
  Click(10, 40);
  Chars(L"Down");
  nlohmann::json box = Boxes()[0];
  EXPECT_EQ(box["geometry"]["box"]["flowOrientation"], 1);
  EXPECT_NEAR(BoxField(box, "width"), LineHeight(), 1e-9);
  EXPECT_NEAR(BoxField(box, "height"), Width(L"Down"), 1e-9);
  // Presses on the text select down the column: two on the first character select the word.
  double x = 10 + LineHeight() / 2;
  Click(x, 40 - Width(L"D") / 2);
  Click(x, 40 - Width(L"D") / 2);
  Chars(L"Up");
  EXPECT_EQ(Text(Boxes()[0]), "Up") << "the word under the presses was selected and replaced";
  Click(x + 3 * LineHeight(), 40 - Width(L"D") / 2);  // beside the column: off the text
  EXPECT_EQ(Prompt(), kTypingPrompt) << "the press off the text started the next box";
  ASSERT_EQ(Boxes().size(), 2u);
  EXPECT_NE(Svg().find("rotate(-90)"), std::string::npos) << "the line reads down the picture";
}

}  // namespace
}  // namespace scribe_testing
