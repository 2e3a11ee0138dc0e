// A dimension's text and terminators are sized by its style at the sheet's scale: what else the
// drawing holds, however far away, changes nothing of its picture.
#include <gtest/gtest.h>

#include <string>

#include "drawcore/sheet.h"
#include "gaugingfixture.h"

namespace gauging_testing {
namespace {

class gauging_TextSize : public DimensionSession {
 protected:
  // The picture of the 50-unit floor's dimension, placed below it.
  std::string FloorDimension(bool farLine) {
    Fresh();
    if (farLine) AddLine(400, 10, 401, 10);
    AddLine(10, 10, 60, 10);
    StartCommand("Dim_Smart_Command");
    Move(30, 10);
    Click(30, 10);
    Move(30, 4);
    Click(30, 4);
    const std::string svg = Doc()->SvgDrawing();
    const size_t from = svg.find("<g class=\"dimension\">");
    const size_t to = svg.find("</g>", from);
    if (from == std::string::npos || to == std::string::npos) return std::string();
    return svg.substr(from, to - from);
  }
  static double FontSize(const std::string& picture) {
    const size_t at = picture.find("font-size=\"");
    return at == std::string::npos ? -1.0 : std::stod(picture.substr(at + 11));
  }
};

TEST_F(gauging_TextSize, AFarLineLeavesTheDimensionsPictureAsItIs) {
  const std::string alone = FloorDimension(false);
  const std::string beside = FloorDimension(true);
  ASSERT_FALSE(alone.empty());
  EXPECT_EQ(beside, alone) << "text, terminators and lines drawn the same";
}

TEST_F(gauging_TextSize, TheTextHeightIsTheStylesPaperHeightOverTheSheetsScale) {
  const double atOwnScale = FontSize(FloorDimension(false));
  EXPECT_NEAR(atOwnScale, 0.0035, 1e-9) << "3.5 mm of paper on a sheet at 1:1";
  ASSERT_EQ(Doc()->RootSheet()->SetScale(0.002), S_OK);
  EXPECT_NEAR(FontSize(Doc()->SvgDrawing()), 1.75, 1e-9) << "the same 3.5 mm on a sheet at 1:500";
}

}  // namespace
}  // namespace gauging_testing
