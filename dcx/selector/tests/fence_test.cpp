#include <gmock/gmock.h>

#include "prefkeeper/preferences.h"
#include "prefkeeper/prefslocate.h"
#include "selectorfixture.h"
#include "verbframe/vexdisplaygtype2d.h"

namespace selector_testing {
namespace {

// Line a lies inside the fence from (50, 50) to (450, 350); line b crosses its right side.
struct FenceScene {
  long inside;
  long crossing;
};

class FenceFixture : public SelectorSession {
 protected:
  FenceScene Scene() { return {AddLine(100, 100, 300, 100), AddLine(400, 200, 600, 200)}; }
};
using selector_FenceType = FenceFixture;

TEST_F(selector_FenceType, InsideTakesOnlyWhatLiesWhollyInside) {
  const FenceScene scene = Scene();
  session->Drag(50, 50, 450, 350, 4);
  EXPECT_EQ(Selected(), Ids{scene.inside});
}

// With the grid on, a press on empty space starts the fence at the nearest grid point: a
// line left of the press but right of that grid point lies inside.
TEST_F(selector_FenceType, WithTheGridOnTheFenceStartsAtTheGridPoint) {
  for (bool grid : {false, true}) {
    NewSession(false);
    ASSERT_EQ(prefkeeper::SetPreference("GridOn", grid ? "1" : "0"), S_OK);
    ASSERT_EQ(prefkeeper::SetPreference("GridSpacing", "50000000"), S_OK);  // 50 units
    StartTool();
    const long line = AddLine(105, 400, 200, 400);
    session->Drag(123, 477, 260, 340, 4);
    EXPECT_EQ(Selected(), grid ? Ids{line} : Ids{}) << grid;
  }
}

TEST_F(selector_FenceType, OverlapFromTheRibbonAlsoTakesWhatCrosses) {
  const FenceScene scene = Scene();
  std::string error;
  ASSERT_TRUE(session->PressRibbonButton(IDC_NW_OVERLAP, &error)) << error;
  session->Drag(50, 50, 450, 350, 4);
  EXPECT_THAT(Selected(), ::testing::UnorderedElementsAre(scene.inside, scene.crossing));
  int inside = -1;
  KalPrefsLocate().GetFenceInside(&inside);
  EXPECT_EQ(inside, 0) << "the choice is kept as the preference";
}

TEST_F(selector_Fence, CornersInAnyOrderFenceTheSameRectangle) {
  long a = AddLine(100, 100, 300, 100);
  session->Drag(450, 350, 50, 50, 4);
  EXPECT_EQ(Selected(), Ids{a});
  session->Click(700, 500);
  session->Drag(450, 50, 50, 350, 4);
  EXPECT_EQ(Selected(), Ids{a});
}

// With Shift or Ctrl a fence toggles: selected elements inside leave, unselected ones join;
// selected elements outside stay.
TEST_F(selector_Fence, ModifiedFenceTogglesWhatItTakes) {
  long a = AddLine(100, 100, 300, 100);
  long b = AddLine(100, 200, 300, 200);
  long outside = AddLine(600, 500, 700, 500);
  ClickToSelect({{200, 100}, {650, 500}});
  ASSERT_EQ(Selected(), (Ids{a, outside}));
  session->Drag(50, 50, 450, 350, 4, shell::kCtrl);
  EXPECT_EQ(Selected(), (Ids{outside, b}));
}

// A fence without height takes nothing, even across an element.
TEST_F(selector_Fence, FenceWithoutAreaTakesNothing) {
  AddLine(600, 100, 600, 300);
  std::string error;
  ASSERT_TRUE(session->PressRibbonButton(IDC_NW_OVERLAP, &error)) << error;
  session->Drag(550, 200, 650, 200, 4);
  EXPECT_EQ(Selected(), Ids{});
  EXPECT_EQ(Errors(), 0u);
}

// The fence starts only when the pointer has gone farther than the drag threshold from the
// press, which grows with the screen: 3 pixels below 480,000 screen pixels, 4 below
// 1,228,800, 5 below 1,920,000, else 6.
struct ThresholdCase {
  int screenWidth, screenHeight;
  int dx, dy;  // pixels from the press
  bool fence;
};

class selector_DragThreshold : public SelectorSession, public ::testing::WithParamInterface<ThresholdCase> {};

TEST_P(selector_DragThreshold, FenceStartsBeyondIt) {
  const ThresholdCase& c = GetParam();
  NewSession(false);
  win::Host::Current().Input().screenWidth = c.screenWidth;
  win::Host::Current().Input().screenHeight = c.screenHeight;
  StartTool();
  session->Press(500, 500);
  session->Move(500 + c.dx, 500 - c.dy);
  const auto shown = VexDisplayGType2d::ShownIn(nullptr);
  EXPECT_EQ(!shown.empty(), c.fence);
  if (!shown.empty()) {
    EXPECT_EQ(shown.front()->kind, G2D_KIND_RECT);
  }
  session->Release(500 + c.dx, 500 - c.dy);
  EXPECT_TRUE(VexDisplayGType2d::ShownIn(nullptr).empty()) << "the fence goes with the release";
}

INSTANTIATE_TEST_SUITE_P(Screens, selector_DragThreshold,
                         ::testing::Values(ThresholdCase{799, 600, 2, 2, false}, ThresholdCase{799, 600, 2, 3, true},
                                           ThresholdCase{800, 600, 2, 3, false}, ThresholdCase{800, 600, 3, 3, true},
                                           ThresholdCase{1280, 960, 3, 4, false},
                                           ThresholdCase{1280, 960, 3, 5, true},
                                           ThresholdCase{1600, 1200, 4, 4, false},
                                           ThresholdCase{1600, 1200, 4, 5, true}),
                         [](const auto& info) {
                           const ThresholdCase& c = info.param;
                           return std::to_string(c.screenWidth) + "x" + std::to_string(c.screenHeight) + "_by_" +
                                  std::to_string(c.dx) + "_" + std::to_string(c.dy);
                         });

}  // namespace
}  // namespace selector_testing

namespace selector_testing {
namespace {

TEST_F(selector_Fence, FenceUnderWayGoesWhenAnotherCommandStarts) {
  session->Press(500, 500);
  session->Move(400, 400);
  ASSERT_FALSE(VexDisplayGType2d::ShownIn(nullptr).empty());
  std::string error;
  ASSERT_TRUE(session->Start("KALNWArrow_Command", "", &error)) << error;
  EXPECT_TRUE(VexDisplayGType2d::ShownIn(nullptr).empty());
  EXPECT_EQ(Errors(), 0u);
}

}  // namespace
}  // namespace selector_testing
