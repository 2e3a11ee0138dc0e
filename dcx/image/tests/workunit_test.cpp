#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "imagefixture.h"

namespace image_testing {
namespace {

class image_WorkingUnits : public ImageSession {
 protected:
  // A picture with a world file beside it, chosen; the command waits for the placement.
  void StartWithWorldFile(const std::string& numbers) {
    const std::string path = WriteFile("world.png", PngHeader(96, 48));
    WriteFile("world.wld", numbers);
    StartWith(path);
  }
  void CtrlClick(double x, double y) {
    session->KeyDown(VK_CONTROL);
    Click(x, y);
    session->KeyUp(VK_CONTROL);
  }
};

// Without the drawing's working units the user is asked for them; a world file places the
// picture's reference corner on its world position, scaled and turned as its transform says:
// a pure scale and move, a quarter turn, and a skew (the skewed placement, which sets the
// picture's two flags).
TEST_F(image_WorkingUnits, AWorldFilePlacesThePictureOnItsWorldPosition) {
  struct Case {
    const char* name;
    std::string world;
    double x, y, scale, angle;
    size_t flags;
  };
  const double f = 0.096 / kInch, h = 0.5 * kInch * f;  // the picture is 0.096 x 0.048 in the world
  const Case cases[] = {
      {"scale and move", "0.001\n0\n0\n-0.001\n5\n7\n", 5, 7 - h, f, 0, 0},
      {"quarter turn", "0\n0.001\n0.001\n0\n5\n7\n", 5 + h, 7, f, std::numbers::pi / 2, 0},
      {"skew", "0.001\n0.0005\n0\n-0.001\n5\n7\n", 0, 0, 0, 0, 2},
  };
  for (const Case& c : cases) {
    Fresh();
    StartWithWorldFile(c.world);
    AnswerUnits(L"1", L"1", L"m", L"0", L"0");
    CtrlClick(0.1, 0.1);
    EXPECT_EQ(session->Events().OfType("dialog").size(), 2u) << c.name << ": the units were asked for";
    EXPECT_FALSE(CommandRuns()) << c.name;
    EXPECT_EQ(Errors(), 0u) << c.name;
    ASSERT_EQ(UndoSteps(), 1u) << c.name;
    const auto flags = session->Events().OfType("pictureFlag");
    EXPECT_EQ(flags.size(), c.flags) << c.name;
    if (c.flags) {
      EXPECT_EQ(flags[0].text, L"scaled");
      EXPECT_EQ(flags[1].text, L"shifted");
      continue;
    }
    const nlohmann::json frame = Frame();
    EXPECT_NEAR(frame["origin"][0].get<double>(), c.x, 1e-9) << c.name;
    EXPECT_NEAR(frame["origin"][1].get<double>(), c.y, 1e-9) << c.name;
    EXPECT_NEAR(frame["scale"].get<double>(), c.scale, 1e-9) << c.name;
    EXPECT_NEAR(std::fmod(frame["angle"].get<double>() + 2 * std::numbers::pi, 2 * std::numbers::pi), c.angle, 1e-9)
        << c.name;
  }
}

// The working-units dialog's three answers: OK places, back returns to placing, cancel ends
// the command with the picture where it was made.
TEST_F(image_WorkingUnits, TheUnitsDialogPlacesGoesBackOrEnds) {
  StartWithWorldFile("0.001\n0\n0\n-0.001\n5\n7\n");
  AnswerUnits(L"1", L"1", L"m", L"0", L"0", IDC_WU_BACK);
  CtrlClick(0.1, 0.1);
  EXPECT_TRUE(CommandRuns()) << "back to placing";
  EXPECT_EQ(UndoSteps(), 0u);
  AnswerUnits(L"1", L"1", L"m", L"0", L"0", IDCANCEL);
  CtrlClick(0.1, 0.1);
  EXPECT_FALSE(CommandRuns());
  ASSERT_EQ(Frames().size(), 1u);
  EXPECT_NEAR(Frame()["origin"][0].get<double>(), 0.2, 1e-12) << "where it was made";
  EXPECT_EQ(Errors(), 0u);
}

// Units of other lengths: millimetres with a global origin.
TEST_F(image_WorkingUnits, TheUnitsScaleThePlacementAndTheOriginMovesIt) {
  StartWithWorldFile("1\n0\n0\n-1\n5000\n7000\n");  // one pixel a unit
  AnswerUnits(L"1", L"1", L" MM ", L"1000", L"2000");
  CtrlClick(0.1, 0.1);
  const double f = 0.096 / kInch;
  EXPECT_NEAR(Frame()["origin"][0].get<double>(), 4.0, 1e-9);
  EXPECT_NEAR(Frame()["origin"][1].get<double>(), 5.0 - 0.5 * kInch * f, 1e-9);
  EXPECT_NEAR(Frame()["scale"].get<double>(), f, 1e-9);
}

}  // namespace
}  // namespace image_testing
