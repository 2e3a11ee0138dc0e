// What the sheet's values change beyond the sheet: a paper size is drawn at the new scale,
// and a visible background sheet's elements are drawn behind the sheet's.
#include <fstream>
#include <sstream>

#include "pagesetupfixture.h"

#include "drawcore/elements/text_box.h"
#include "shell/moduletest.h"

namespace pagesetup_testing {
namespace {

using pagesetup_Values = PageSetupSession;

TEST_F(pagesetup_Values, TheNewScaleChangesTheSizeAtWhichANewTextsPaperWidthsAreDrawn) {
  Run({Tick(IDC_SCALE_CUSTOM, true), TypeIn(IDC_PAPER_SCALE, L"1"), TypeIn(IDC_MODEL_SCALE, L"10"), Press(IDOK)});
  drawcore::TextBox* box = PutDirectly(drawcore::TextBox::CreateSized({0, 0}, 2, 1, 0));
  ASSERT_EQ(box->SetBorder(VARIANT_TRUE), S_OK);
  ASSERT_EQ(box->SetBorderLineWidth(0.0005), S_OK);
  EXPECT_NE(Svg().find("stroke-width=\"0.005\""), std::string::npos) << "half a millimetre of paper at 1:10";
}

TEST_F(pagesetup_Values, AVisibleBackgroundSheetsElementsShowInTheSvgBehindTheSheets) {
  AddSheet(L"Title", true);
  ShowSheet(L"Title");
  std::string error;
  ASSERT_TRUE(session->MakeLineString({0, 0, 0.2, 0}, false, &error)) << error;
  ShowSheet(L"Sheet1");
  ASSERT_TRUE(session->MakeLineString({0, 0.1, 0.1, 0.1}, false, &error)) << error;
  EXPECT_EQ(Svg().find("<g id=\"background\""), std::string::npos);
  Run({Page(1), Choose(IDC_BACKGROUND_SHEET, L"Title"), Press(IDOK)});
  const std::string svg = Svg();
  const size_t background = svg.find("<g id=\"background\""), drawing = svg.find("<g id=\"drawing\"");
  ASSERT_NE(background, std::string::npos);
  EXPECT_LT(background, drawing) << "behind the sheet's own elements";
}

}  // namespace
}  // namespace pagesetup_testing
