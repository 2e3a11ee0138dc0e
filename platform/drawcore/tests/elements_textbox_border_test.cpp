// A text box's border in the picture: its width a paper width drawn at the sheet's scale, its
// outline the form of its type.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>

#include "core_fixture.h"
#include "drawcore/elements/text_box.h"
#include "drawcore/sheet.h"
#include "text_metrics.h"

namespace drawcore {
namespace {

class ElementsTextBoxBorder : public testing::CoreFixture {
 protected:
  void SetUp() override {
    CoreFixture::SetUp();
    CharFormat format;
    format.size = testing::kTextSize;
    box = TextBox::Create({0.1, 0.2}, format);
    ASSERT_EQ(document->AddMember(document->Root(), box), S_OK);
    box->Release();
    for (wchar_t c : std::wstring(L"Title")) ASSERT_EQ(box->InsertChar(c, 0), S_OK);
    ASSERT_EQ(box->SetBorder(VARIANT_TRUE), S_OK);
  }
  // The border's path data: the only stroked path of the picture.
  std::string BorderPath() {
    const std::string svg = document->SvgDrawing();
    std::smatch match;
    if (!std::regex_search(svg, match, std::regex("<path d=\"([^\"]*)\"[^>]*stroke=\"#"))) return std::string();
    return match[1].str();
  }
  TextBox* box = nullptr;
};

TEST_F(ElementsTextBoxBorder, TheLineWidthIsAPaperWidthAtTheSheetsScale) {
  ASSERT_EQ(box->SetBorderLineWidth(0.00035), S_OK);
  ASSERT_EQ(document->RootSheet()->SetScale(0.01), S_OK);
  const std::string svg = document->SvgDrawing();
  std::smatch width;
  ASSERT_TRUE(std::regex_search(svg, width, std::regex("stroke-width=\"([0-9.e-]+)\""))) << svg;
  EXPECT_NEAR(std::stod(width[1].str()), 0.035, 1e-12) << "0.35 mm at 1:100";
}

TEST_F(ElementsTextBoxBorder, TheOutlineFollowsTheType) {
  struct Case {
    int type;
    bool curved;
    size_t straightPieces;  // line commands after the first point
  };
  const Case cases[] = {{1, false, 3}, {2, true, 4}, {3, true, 0}, {4, true, 0}, {21, true, 4},
                        {8, false, 7}, {9, false, 5}, {10, false, 3}, {23, false, 7}, {14, false, 3}};
  for (const Case& c : cases) {
    ASSERT_EQ(box->SetBorderType(c.type), S_OK);
    const std::string d = BorderPath();
    ASSERT_FALSE(d.empty()) << "type " << c.type;
    EXPECT_EQ(d.find('A') != std::string::npos, c.curved) << "type " << c.type << ": " << d;
    EXPECT_EQ(static_cast<size_t>(std::count(d.begin(), d.end(), 'L')), c.straightPieces) << "type " << c.type << ": " << d;
  }
}

}  // namespace
}  // namespace drawcore
