// Where the sensing helper puts a label block beside the pointer.
#include <gtest/gtest.h>

#include "commandfixture.h"
#include "verbframe/vexsmhelper2d.h"
#include "win/api.h"

namespace verbframe_testing {
namespace {

class verbframe_LabelBlock : public CommandFixture {
 protected:
  RECT PlacedAt(LONG x, LONG y, LONG width, LONG height) {
    POINT screen{x, y};
    ClientToScreen(view->Window(), &screen);
    SetCursorPos(screen.x, screen.y);
    RECT block{0, 0, width, height};
    EXPECT_EQ(sensing.ShowConstraintBitmaps(view->Identity(), &block), S_OK);
    return block;
  }
  VexSMHelper2d sensing;
};

TEST_F(verbframe_LabelBlock, TheBlockGoesRightOfAndBelowThePointerAndStaysInsideTheView) {
  ASSERT_EQ(sensing.SetSensingZone(5), S_OK);
  struct Case {
    LONG x, y;
    RECT expected;
  } cases[] = {
      {100, 100, {105, 105, 185, 125}},  // room enough
      {380, 100, {320, 105, 400, 125}},  // moved left to the right edge
      {100, 290, {105, 280, 185, 300}},  // moved up to the bottom edge
      {395, 295, {320, 280, 400, 300}},  // the corner
  };
  for (const Case& c : cases) {
    const RECT block = PlacedAt(c.x, c.y, 80, 20);
    EXPECT_EQ(block.left, c.expected.left) << c.x << "," << c.y;
    EXPECT_EQ(block.top, c.expected.top) << c.x << "," << c.y;
    EXPECT_EQ(block.right, c.expected.right);
    EXPECT_EQ(block.bottom, c.expected.bottom);
  }
  // A block wider than the view keeps to its left edge.
  const RECT wide = PlacedAt(100, 100, 500, 20);
  EXPECT_EQ(wide.left, 0);
  EXPECT_EQ(wide.right, 500);
}

}  // namespace
}  // namespace verbframe_testing
