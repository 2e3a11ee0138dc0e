#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "panzoomfixture.h"

namespace panzoom_testing {
namespace {

constexpr char kZoom[] = "Paper Zoom Command";

class panzoom_Zoom : public PanZoomTest {
 protected:
  void StartZoom(const std::string& argument) {
    std::string error;
    ASSERT_TRUE(session->Start(kZoom, argument, &error)) << error;
  }
  // Pixels per model unit: what zooming in makes larger.
  double Magnification() { return 1.0 / Scale(); }
  void SetMagnification(double magnification) { SetScale(1.0 / magnification); }
  // The length in view pixels of a line between two model points, as the window shows it.
  double PixelLength(Point a, Point b) {
    const POINT p = session->ToDevice(a.first, a.second), q = session->ToDevice(b.first, b.second);
    return std::hypot(static_cast<double>(q.x - p.x), static_cast<double>(q.y - p.y));
  }
};

// What the user sees: a line 100 pixels long at scale 1, clicked at its middle, is drawn
// twice as long after a zoom in and half as long after a zoom out, its middle at the
// window's centre; a drag zooms the same way with the pressed point staying under the
// pointer.
TEST_F(panzoom_Zoom, ZoomInDrawsTheDrawingLargerAndZoomOutSmaller) {
  struct Case {
    const char* argument;
    bool drag;
    double length;  // pixels, after the zoom
  };
  const Case cases[] = {
      {"ZoomIn", false, 200.0},
      {"ZoomOut", false, 50.0},
      {"CZoomIn", true, 100.0 * (1 + 0.02 * 50)},
      {"CZoomOut", true, 100.0 / (1 + 0.02 * 50)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.argument) + (c.drag ? " drag" : " click"));
    view = {400, 300, 1.0, 0.0, -150.0};  // the line across the middle
    NewSession();
    AddLine(0, 0, 100, 0);
    const Point start{0, 0}, end{100, 0}, middle{50, 0};
    ASSERT_DOUBLE_EQ(PixelLength(start, end), 100.0);
    StartZoom(c.argument);
    const POINT pressed = session->ToDevice(middle.first, middle.second);
    if (c.drag) {
      Press(pressed.x, pressed.y);
      Wait(300);
      MoveTo(pressed.x + 10, pressed.y - 10);
      MoveTo(pressed.x + 20, pressed.y - 20);
      MoveTo(pressed.x + 30, pressed.y - 40);  // 50 pixels away
      Release(pressed.x + 30, pressed.y - 40);
    } else {
      ClickAt(pressed.x, pressed.y);
    }
    EXPECT_NEAR(PixelLength(start, end), c.length, 1.0);
    const POINT after = session->ToDevice(middle.first, middle.second);
    const POINT expected = c.drag ? pressed : POINT{200, 150};
    EXPECT_EQ(after.x, expected.x) << (c.drag ? "the pressed point stays in place" : "the clicked point is the centre");
    EXPECT_EQ(after.y, expected.y);
  }
}

// The argument, compared exactly: the direction and whether the command stays.
TEST_F(panzoom_Zoom, AClickZoomsAboutTheClickedPointAsTheArgumentSays) {
  struct Case {
    const char* argument;
    double factor;
    bool stays;
    const wchar_t* prompt;
  };
  const Case cases[] = {
      {"ZoomOut", 0.5, false, L"Click the point to zoom out about, or drag away from it."},
      {"CZoomOut", 0.5, true, L"Click the point to zoom out about, or drag away from it."},
      {"ZoomIn", 2.0, false, L"Click the point to zoom in about, or drag away from it."},
      {"CZoomIn", 2.0, true, L"Click the point to zoom in about, or drag away from it."},
      {"zoomin", 0.5, false, L"Click the point to zoom out about, or drag away from it."},
      {"", 0.5, false, L"Click the point to zoom out about, or drag away from it."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argument);
    NewSession();
    StartZoom(c.argument);
    EXPECT_EQ(StatusPrompts().back(), c.prompt);
    const Point clicked = ModelAt(200, 150);
    ClickAt(200, 150);
    EXPECT_DOUBLE_EQ(Magnification(), 10 * c.factor);
    EXPECT_TRUE(Near(ModelAt(400, 300), clicked)) << "the clicked point is the window's centre";
    EXPECT_EQ(Remembered(), 1) << "the view before is remembered";
    EXPECT_EQ(Active(), c.stays ? kZoom : "");
    if (c.stays) {
      EXPECT_EQ(StatusPrompts().back(), c.prompt) << "prompt 1 again";
    }
  }
}

// A magnification beyond the command's limits (7500 and 1e-6 pixels per unit) shows the
// task-modal message, changes nothing and ends the command, the continuous one too.
TEST_F(panzoom_Zoom, TheScaleLimitsEndTheCommandWithTheirMessage) {
  struct Case {
    const char* argument;
    double magnification;
    bool drag;
    const wchar_t* message;
  };
  const Case cases[] = {
      {"CZoomIn", 3750, false, L"The view cannot be zoomed in any further."},
      {"CZoomOut", 2e-6, false, L"The view cannot be zoomed out any further."},
      {"CZoomIn", 4000, true, L"The view cannot be zoomed in any further."},
      {"CZoomOut", 1.5e-6, true, L"The view cannot be zoomed out any further."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.argument) + (c.drag ? " drag" : " click"));
    NewSession();
    SetMagnification(c.magnification);
    StartZoom(c.argument);
    const Point corner = ModelAt(0, 0);
    Press(100, 100);
    if (c.drag) {
      Wait(300);
      for (int i = 1; i <= 3; ++i) MoveTo(100 + 60 * i, 100 + 60 * i);
    }
    Release(280, 280);
    ASSERT_EQ(MessageBoxes().size(), 1u);
    EXPECT_EQ(MessageBoxes()[0].text, c.message);
    EXPECT_EQ(MessageBoxes()[0].flags, 0x2040u);
    EXPECT_DOUBLE_EQ(Magnification(), c.magnification);
    EXPECT_TRUE(Near(ModelAt(0, 0), corner, 1e-3 / c.magnification));
    EXPECT_EQ(Active(), "");
  }
}

// Moves after a press: the first two never drag; later ones drag once more than 0.2 s of the
// virtual clock passed, not at exactly 0.2 s; moves along the press point's row or column
// do not step.
TEST_F(panzoom_Zoom, TellsADragFromAClickByMovesAndTheClock) {
  StartZoom("CZoomIn");
  Press(400, 300);
  Wait(1000);
  MoveTo(410, 310);
  MoveTo(420, 320);
  EXPECT_DOUBLE_EQ(Magnification(), 10) << "the first two moves only count";
  MoveTo(400, 340);
  MoveTo(450, 300);
  EXPECT_DOUBLE_EQ(Magnification(), 10) << "moves along the press point's column and row";
  MoveTo(430, 340);
  EXPECT_DOUBLE_EQ(Magnification(), 10 * (1 + 0.02 * 50)) << "dragging, 50 pixels away";
  MoveTo(415, 320);
  EXPECT_DOUBLE_EQ(Magnification(), 10 * (1 + 0.02 * 25)) << "each step starts from the base magnification";
  EXPECT_EQ(Shapes().size(), 1u) << "the rubber line";
  EXPECT_EQ(Shapes()[0].rop, R2_NOT);
  Release(415, 320);
  EXPECT_TRUE(Shapes().empty()) << "erased at the release";
  EXPECT_DOUBLE_EQ(Magnification(), 15) << "a drag's release does not zoom again";
  EXPECT_EQ(Active(), kZoom);

  Press(100, 100);  // the move count stays used until the next wake-up
  Wait(200);
  MoveTo(130, 140);
  EXPECT_DOUBLE_EQ(Magnification(), 15) << "exactly 0.2 s after the press is no drag";
  Wait(1);
  MoveTo(130, 140 + 10);
  EXPECT_GT(Magnification(), 15);
}

TEST_F(panzoom_Zoom, TheRightButtonAndEscapeEndIt) {
  StartZoom("CZoomIn");
  session->RightClick(10, 10);
  EXPECT_EQ(Active(), "");
  StartZoom("CZoomIn");
  session->Key(VK_ESCAPE);
  EXPECT_EQ(Active(), "");
  EXPECT_EQ(StatusPrompts().back(), L"  ");
}

TEST_F(panzoom_Zoom, AFailingEngineCallIsReportedAndTheCommandStays) {
  StartZoom("CZoomIn");
  FailEngineCall("IVexViewManip2::SetScaleAbout", kInjectedFailure);
  ClickAt(200, 150);
  EXPECT_GE(ErrorsFrom("IVexViewManip2::SetScaleAbout"), 1u);
  EXPECT_DOUBLE_EQ(Magnification(), 10) << "the view did not change";
  EXPECT_EQ(Active(), kZoom);
  ClickAt(200, 150);
  EXPECT_DOUBLE_EQ(Magnification(), 20) << "and it goes on";
}

}  // namespace
}  // namespace panzoom_testing
