#include <gtest/gtest.h>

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
};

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
    EXPECT_DOUBLE_EQ(Scale(), 0.1 * c.factor);
    EXPECT_TRUE(Near(ModelAt(400, 300), clicked)) << "the clicked point is the window's centre";
    EXPECT_EQ(Remembered(), 1) << "the view before is remembered";
    EXPECT_EQ(Active(), c.stays ? kZoom : "");
    if (c.stays) EXPECT_EQ(StatusPrompts().back(), c.prompt) << "prompt 1 again";
  }
}

// A scale beyond the command's limits shows the task-modal message, changes nothing and
// ends the command, the continuous one too.
TEST_F(panzoom_Zoom, TheScaleLimitsEndTheCommandWithTheirMessage) {
  struct Case {
    const char* argument;
    double scale;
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
    SetScale(c.scale);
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
    EXPECT_DOUBLE_EQ(Scale(), c.scale);
    EXPECT_TRUE(Near(ModelAt(0, 0), corner, 1e-3 * c.scale));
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
  EXPECT_DOUBLE_EQ(Scale(), 0.1) << "the first two moves only count";
  MoveTo(400, 340);
  MoveTo(450, 300);
  EXPECT_DOUBLE_EQ(Scale(), 0.1) << "moves along the press point's column and row";
  MoveTo(430, 340);
  EXPECT_DOUBLE_EQ(Scale(), 0.1 * (1 + 0.02 * 50)) << "dragging, 50 pixels away";
  MoveTo(415, 320);
  EXPECT_DOUBLE_EQ(Scale(), 0.1 * (1 + 0.02 * 25)) << "each step starts from the base scale";
  EXPECT_EQ(Shapes().size(), 1u) << "the rubber line";
  EXPECT_EQ(Shapes()[0].rop, R2_NOT);
  Release(415, 320);
  EXPECT_TRUE(Shapes().empty()) << "erased at the release";
  EXPECT_DOUBLE_EQ(Scale(), 0.15) << "a drag's release does not zoom again";
  EXPECT_EQ(Active(), kZoom);

  Press(100, 100);  // the move count stays used until the next wake-up
  Wait(200);
  MoveTo(130, 140);
  EXPECT_DOUBLE_EQ(Scale(), 0.15) << "exactly 0.2 s after the press is no drag";
  Wait(1);
  MoveTo(130, 140 + 10);
  EXPECT_GT(Scale(), 0.15);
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
  EXPECT_DOUBLE_EQ(Scale(), 0.1) << "the scale did not change";
  EXPECT_EQ(Active(), kZoom);
  ClickAt(200, 150);
  EXPECT_DOUBLE_EQ(Scale(), 0.2) << "and it goes on";
}

}  // namespace
}  // namespace panzoom_testing
