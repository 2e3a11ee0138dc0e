/*
 * Plays pointer input in device pixels against the area zoom and checks the bands drawn on the
 * window, then the scale and centre the zoom leaves. The expected numbers rest on a client area of
 * 800 x 600 and a starting scale of 0.1 model units per pixel, so a smaller scale means a closer
 * view. Steps inside a test depend on the ones before them, because the first corner and the view
 * carry over.
 */
#include <gtest/gtest.h>

#include "panzoomfixture.h"

namespace panzoom_testing {
namespace {

constexpr char kAreaZoom[] = "Paper AreaZoom Command";
const win::GdiPen kGrey{PS_SOLID, 0, 0xC8C8C8};
const win::GdiPen kDotted{PS_DOT, 0, 0};

// XOR drawing undoes itself when repeated, so a band can be removed without repainting the
// drawing.
win::GdiShape Box(win::GdiPen pen, LONG l, LONG t, LONG r, LONG b) {
  return {"rectangle", R2_XORPEN, pen, "null", l, t, r, b, {}};
}
win::GdiShape Line(LONG x1, LONG y1, LONG x2, LONG y2) { return {"line", R2_XORPEN, kGrey, "null", x1, y1, x2, y2, {}}; }

class panzoom_AreaZoom : public PanZoomTest {};

TEST_F(panzoom_AreaZoom, ShowsACrosshairThenTheDraggedAndTheFilledRectangles) {
  StartCommand(kAreaZoom);
  MoveTo(100, 80);
  EXPECT_EQ(Shapes(), (std::vector<win::GdiShape>{Line(0, 80, 800, 80), Line(100, 0, 100, 600)}))
      << "the crosshair spans the client area";
  ClickAt(100, 100);
  EXPECT_TRUE(Shapes().empty()) << "the crosshair goes with the first corner";
  MoveTo(140, 140);
  // 800 x 600: a 40 x 40 square widens to the window's aspect, (53 - 40) / 2 = 6 on each side.
  EXPECT_EQ(Shapes(), (std::vector<win::GdiShape>{Box(kGrey, 94, 100, 146, 140), Box(kDotted, 100, 100, 140, 140)}));
  MoveTo(200, 110);
  // A 100 x 10 strip heightens: (75 - 10) / 2 = 32 above and below.
  EXPECT_EQ(Shapes(), (std::vector<win::GdiShape>{Box(kGrey, 100, 68, 200, 142), Box(kDotted, 100, 100, 200, 110)}));
  // The pointer goes from (200, 110) to (210, 130), so the first corner shifts by (10, 20) to
  // (110, 120), and the next steps measure from there.
  MoveTo(210, 130, shell::kCtrl);
  EXPECT_EQ(Shapes()[1], Box(kDotted, 110, 120, 210, 130)) << "with Control the rectangle moves, its size kept";
  MoveTo(110, 180);
  EXPECT_TRUE(Shapes().empty()) << "a rectangle of zero width shows no band";
  const int redraws = Redraws();
  ClickAt(110, 180);
  EXPECT_DOUBLE_EQ(Scale(), 0.1 * 60 / 600) << "and still zooms, by its height alone";
  EXPECT_EQ(Redraws(), redraws + 1);
  EXPECT_EQ(Remembered(), 1);
  EXPECT_EQ(Active(), "");
}

TEST_F(panzoom_AreaZoom, ADragZoomsToTheRectangleAndContinuousStartsOver) {
  std::string error;
  ASSERT_TRUE(session->Start(kAreaZoom, "Continuous", &error)) << error;
  // Taken before the zoom, since ModelAt answers for the current view; (300, 200) is the middle of
  // (200, 100) to (400, 300).
  const Point centre = ModelAt(300, 200);
  Press(200, 100);
  Wait(300);
  MoveTo(210, 110);
  MoveTo(220, 120);
  MoveTo(300, 200);
  EXPECT_EQ(StatusPrompts().back(), L"Release at the second corner of the area.");
  MoveTo(400, 300);
  Release(400, 300);
  EXPECT_DOUBLE_EQ(Scale(), 0.1 / 3) << "the smaller ratio, the height's (600 / 200)";
  EXPECT_TRUE(Near(ModelAt(400, 300), centre)) << "the rectangle's centre at the window's centre";
  EXPECT_TRUE(Shapes().empty());
  EXPECT_EQ(Active(), kAreaZoom);
  EXPECT_EQ(StatusPrompts().back(), L"Click the first corner of the area to zoom to, or drag over it.");
  // From (0, 0) to (400, 300) both ratios are 2, which halves the scale again.
  ClickAt(0, 0);
  ClickAt(400, 300);
  EXPECT_DOUBLE_EQ(Scale(), 0.1 / 3 / 2) << "two clicks zoom too";
  EXPECT_EQ(Remembered(), 2);
}

TEST_F(panzoom_AreaZoom, AFailingZoomIsReportedAndTheCommandStays) {
  StartCommand(kAreaZoom);
  ClickAt(100, 100);
  // Injected after the first corner, so the failure meets the zoom at the second click.
  FailEngineCall("IVexViewManip2::ZoomToRect", kInjectedFailure);
  ClickAt(300, 300);
  EXPECT_EQ(ErrorsFrom("IVexViewManip2::ZoomToRect"), 1u);
  EXPECT_DOUBLE_EQ(Scale(), 0.1);
  EXPECT_EQ(Active(), kAreaZoom);
}

}  // namespace
}  // namespace panzoom_testing
