// The engine's pointer evaluation through the running drafting machine, seen in lines the
// line command places.
#include <gtest/gtest.h>

#include <cmath>

#include "drawcore/eng.h"
#include "locusmarkfixture.h"

namespace locusmark_testing {
namespace {

class locusmark_Evaluation : public LocusmarkTest {
 protected:
  // The machine installed, turned by 90 degrees typed, with a step of 0.5 m.
  void InstallMachine() {
    RunCreator();
    Type(IDC_KEYSPOT_ROTATION, "90 deg");
    Type(IDC_KEYSPOT_STEP, "0.5");
  }
  // Flattens the one placed line to start x, start y, end x, end y. A wrong count fails the test
  // but does not stop it, because gtest's ASSERT macros need a void function. With no line the
  // result is empty, so callers assert a size of 4 before they index.
  std::vector<double> LineEnds() {
    const nlohmann::json lines = Lines();
    EXPECT_EQ(lines.size(), 1u);
    if (lines.empty()) return {};
    const auto [x0, y0] = shell::testing::Start(lines[0]);
    const auto [x1, y1] = shell::testing::End(lines[0]);
    return {x0, y0, x1, y1};
  }
};

TEST_F(locusmark_Evaluation, ALinePlacedWhileTheMachineIsShownEndsOnItsStepGrid) {
  InstallMachine();
  StartCommand("Line_Command");
  Click(1.13, 2.31);
  Click(4.4, 0.9);
  const std::vector<double> ends = LineEnds();
  ASSERT_EQ(ends.size(), 4u);
  // std::remainder gives the signed distance to the nearest multiple of 0.5, so a value a hair
  // below a grid line passes as well as one just above. The first x, 1.13, lies 2.26 steps out and
  // goes to 1.0; the second y, 0.9, lies 1.8 steps out and goes to 1.0 too.
  for (double coordinate : ends) EXPECT_NEAR(std::remainder(coordinate, 0.5), 0, 1e-9) << coordinate;
  EXPECT_NEAR(ends[0], 1.0, 1e-9);
  EXPECT_NEAR(ends[3], 1.0, 1e-9);
}

TEST_F(locusmark_Evaluation, ALockedXDistanceHoldsTheEndForOnePoint) {
  RunCreator();
  Type(IDC_KEYSPOT_STEP, "0.5");
  Type(IDC_KEYSPOT_XLOCK, "3");
  StartCommand("Line_Command");
  Click(0.2, 0.2);
  Click(1.2, 1.6);
  const std::vector<double> ends = LineEnds();
  ASSERT_EQ(ends.size(), 4u);
  EXPECT_NEAR(ends[0], 3.0, 1e-9) << "the first point takes the lock";
  EXPECT_NEAR(ends[2], 1.0, 1e-9) << "the lock held for one point: the end is on the grid";
  EXPECT_NEAR(ends[3], 1.5, 1e-9);
}

// The clicks would move if the grid still applied: with a step of 0.5, x 1.1 would become 1.0 and
// y 2.3 would become 2.5.
TEST_F(locusmark_Evaluation, HiddenTheMachineLeavesThePointerWhereItIs) {
  InstallMachine();
  Press(IDC_KEYSPOT_HIDESHOW);
  StartCommand("Line_Command");
  Click(1.1, 2.3);  // on pixels
  Click(4.4, 0.9);
  const std::vector<double> ends = LineEnds();
  ASSERT_EQ(ends.size(), 4u);
  EXPECT_NEAR(ends[0], 1.1, 1e-9);
  EXPECT_NEAR(ends[1], 2.3, 1e-9);
  EXPECT_NEAR(ends[3], 0.9, 1e-9);
}

}  // namespace
}  // namespace locusmark_testing
