/*
 * Pans the view by a drag and by two clicks, and checks that the model point under the pointer
 * travels with it. Model points are taken before the pan and looked up afterwards at the pixel
 * where they should have arrived. The redraw count, the remembered views and the active command
 * show how the pan ended.
 */
#include <gtest/gtest.h>

#include "panzoomfixture.h"

namespace panzoom_testing {
namespace {

constexpr char kPan[] = "Paper PanView Command";

class panzoom_Pan : public PanZoomTest {};

// A drag moves the view by exactly the pointer's vector, move by move; without Control no
// redraw follows, with Control the view is redrawn.
TEST_F(panzoom_Pan, ADragMovesTheViewWithThePointer) {
  for (int modifiers : {0, static_cast<int>(shell::kCtrl)}) {
    SCOPED_TRACE(modifiers);
    NewSession();
    StartCommand(kPan);
    const Point pressed = ModelAt(400, 300);
    Press(400, 300);
    // The wait and the two counting moves come first; only the third move pans.
    Wait(300);
    MoveTo(401, 301);
    MoveTo(402, 302);
    EXPECT_TRUE(Near(ModelAt(400, 300), pressed)) << "the first two moves only count";
    MoveTo(430, 290);
    EXPECT_TRUE(Near(ModelAt(430, 290), pressed)) << "the drawing follows the pointer";
    MoveTo(380, 320);
    EXPECT_TRUE(Near(ModelAt(380, 320), pressed));
    const int redraws = Redraws();
    Release(380, 320, modifiers);
    EXPECT_EQ(Redraws(), redraws + (modifiers ? 1 : 0));
    // Several moves panned the view, yet the whole drag leaves one view to go back to.
    EXPECT_EQ(Remembered(), 1);
    EXPECT_EQ(Active(), "");
  }
}

TEST_F(panzoom_Pan, TwoClicksPanByTheirVectorAfterTheRubberLineIsErased) {
  std::string error;
  ASSERT_TRUE(session->Start(kPan, "Continuous", &error)) << error;
  const Point first = ModelAt(100, 100);
  ClickAt(100, 100);
  EXPECT_EQ(StatusPrompts().back(), L"Click the point to pan to.");
  MoveTo(150, 120);
  ASSERT_EQ(Shapes(), (std::vector<win::GdiShape>{{"line", R2_NOT, {PS_SOLID, 0, 0}, "null", 150, 120, 100, 100, {}}}));
  Press(300, 300);  // a press while the first point is placed does nothing
  EXPECT_EQ(Remembered(), 1);
  // The vector runs from the first click at (100, 100) to this release, giving (100, 0); the press
  // at (300, 300) plays no part.
  Release(200, 100);
  EXPECT_TRUE(Shapes().empty()) << "the rubber line is gone";
  EXPECT_TRUE(Near(ModelAt(200, 100), first)) << "panned by (100, 0)";
  EXPECT_EQ(Active(), kPan);
  EXPECT_EQ(StatusPrompts().back(), L"Click the point to pan from, or drag the view.");
}

TEST_F(panzoom_Pan, AFailingPanIsReportedAndTheCommandStays) {
  StartCommand(kPan);
  const Point first = ModelAt(100, 100);
  ClickAt(100, 100);
  // Injected once the first point is placed, so the second click's pan fails.
  FailEngineCall("IVexViewManip2::Pan", kInjectedFailure);
  ClickAt(200, 100);
  EXPECT_EQ(ErrorsFrom("IVexViewManip2::Pan"), 1u);
  EXPECT_TRUE(Near(ModelAt(100, 100), first));
  EXPECT_EQ(Active(), kPan);
}

}  // namespace
}  // namespace panzoom_testing
