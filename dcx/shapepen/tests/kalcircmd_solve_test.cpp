// A circle through two points with a locked radius takes the centre on the third point's
// side of their chord, however close to the chord or far from it the third point is.
#include <gtest/gtest.h>

#include "shapepenfixture.h"

namespace shapepen_testing {
namespace {


class shapepen_CircleSide : public LineSession {
 protected:
  void SetUp() override { NewSession(); }
  // The centres of the circles in the drawing.
  std::vector<std::pair<double, double>> Centres() {
    std::vector<std::pair<double, double>> centres;
    const nlohmann::json dump = Dump();
    for (const auto& e : dump["elements"])
      if (e["kind"] == "circle") centres.push_back(At(e["geometry"]["center"]));
    return centres;
  }
};

TEST_F(shapepen_CircleSide, ALockedRadiusKeepsTheCentreOnTheThirdPointsSide) {
  struct Third {
    double x, offset;  // along the chord, and off it toward the side
  };
  for (double side : {+1.0, -1.0}) {
    for (Third third : {Third{13, 0.3}, Third{12.5, 0.05}, Third{13, 9}, Third{13, 25}, Third{40, 0.5}}) {
      SCOPED_TRACE(testing::Message() << "side " << side << ", third point " << third.x << ", " << third.offset);
      NewSession();
      std::string error;
      ASSERT_TRUE(session->Start("Circle_Command", "3PT", &error)) << error;
      Click(10, 10);
      Type(IDC_CIRCLE_RADIUS, "5");
      Click(16, 10);
      const double y = 10 + side * third.offset;
      MoveAndClick(third.x, y);
      const auto centres = Centres();
      ASSERT_EQ(centres.size(), 1u);
      EXPECT_NEAR(centres[0].first, 13, 1e-9);
      EXPECT_NEAR(centres[0].second, 10 + 4 * side, 1e-9) << "the centre on the third point's side";
      EXPECT_EQ(Errors(), 0u);
    }
  }
}

}  // namespace
}  // namespace shapepen_testing
