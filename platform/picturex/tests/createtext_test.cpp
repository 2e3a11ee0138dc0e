/*
 * Makes text boxes in both ways, at a clicked point or in a rectangle, and reads them back through
 * drawcore's TextBox. The last argument leaves the box free when it is 1 and puts it in the
 * document when it is 0. Refused calls must clear the result and add nothing.
 */
#include "drawcore/elements/text_box.h"
#include "picturex_fixture.h"

namespace picturex::testing {
namespace {

class PicturexCreateText : public PicturexFixture {};

TEST_F(PicturexCreateText, AClickBoxFitsItsTextAndARectBoxKeepsTheMagnitudesOfItsSize) {
  tagGPosition origin{0.5, 0.25, 0.0};
  IUnknown* click = nullptr;
  ASSERT_EQ(PixCreateTextBox(nullptr, &origin, 0, &click, 1), S_OK);
  auto* box = drawcore::TextBox::From(click);
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->IsFree());
  EXPECT_EQ(box->Fields().widthMode, 0);
  EXPECT_EQ(box->Fields().origin.x, 0.5);
  EXPECT_EQ(box->Fields().unitKind, drawcore::kTextSizePaper);
  click->Release();

  // The sign only tells which way the rectangle was drawn: -0.02 is kept as a height of 0.02.
  double height = -0.02, width = 0.06, angle = 0.5;  // a height measured downward
  IUnknown* sized = nullptr;
  ASSERT_EQ(PixCreateTextBoxInRect(nullptr, &origin, &height, &width, &angle, 12, 0, &sized, 0), S_OK);
  box = drawcore::TextBox::From(sized);
  EXPECT_FALSE(box->IsFree());  // free 0: in the document at once
  EXPECT_DOUBLE_EQ(box->BoxHeight(), 0.02);
  EXPECT_DOUBLE_EQ(box->BoxWidth(), 0.06);
  EXPECT_DOUBLE_EQ(box->Fields().angle, 0.5);
  EXPECT_EQ(Elements().size(), 1u);
  EXPECT_EQ(Elements()[0]["kind"], "textBox");
  sized->Release();
}

TEST_F(PicturexCreateText, BadArgumentsMakeNothing) {
  tagGPosition origin{0, 0, 0};
  double size = 0.01, zero = 0.0, angle = 0.0;
  // A non-null start value makes the null after the first call proof that the call cleared it.
  IUnknown* box = reinterpret_cast<IUnknown*>(1);
  EXPECT_EQ(PixCreateTextBox(nullptr, nullptr, 0, &box, 1), E_POINTER);
  EXPECT_EQ(box, nullptr);
  // The one difference from the accepted form above is 13 in place of 12, and the next call fails
  // for its zero height alone.
  EXPECT_EQ(PixCreateTextBoxInRect(nullptr, &origin, &size, &size, &angle, 13, 0, &box, 1), E_INVALIDARG);
  EXPECT_EQ(PixCreateTextBoxInRect(nullptr, &origin, &zero, &size, &angle, 12, 0, &box, 1), E_INVALIDARG);
  EXPECT_EQ(PixCreateTextBoxInRect(nullptr, &origin, &size, nullptr, &angle, 12, 0, &box, 1), E_POINTER);
  EXPECT_EQ(box, nullptr);
  EXPECT_TRUE(Elements().empty());
}

}  // namespace
}  // namespace picturex::testing
