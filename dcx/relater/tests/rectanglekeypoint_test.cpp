// The relationship commands on a rectangle's key points, acting as the user: a side's middle
// or a corner put on a line by the collinear command, a corner levelled with a line's start by
// the horizontal command. The key point is where the relationship says after the solve, and
// the rectangle stays one rectangle of its size.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "drawcore/elements/rectangle.h"
#include "drawcore/elements/rectangle_side.h"
#include "relaterfixture.h"
#include "relatergeometry.h"

namespace relater_testing {
namespace {

using relater_RectangleKeyPoint = RelaterSession;

// The key point index of the rectangle as the drawing now has it.
std::pair<double, double> RectangleKeyPoint(const nlohmann::json& rectangle, int index) {
  const nlohmann::json& g = rectangle["geometry"];
  drawcore::KeyPoint k;
  const G2dRect record{{g["origin"][0], g["origin"][1]}, g["width"], g["height"], g["angle"]};
  EXPECT_TRUE(drawcore::Rectangle::KeyPointOf(record, index, k));
  return {k.x, k.y};
}

// The rectangle's key point a relationship's first member names: a key point of a side, or of
// the rectangle itself.
int NamedKeyPoint(const nlohmann::json& relationship) {
  const int keyPoint = relationship["keyPoints"][0];
  const int side = relationship.contains("sides") ? relationship["sides"][0].get<int>() : -1;
  return side < 0 ? keyPoint : static_cast<int>(drawcore::RectangleSide::RectangleKeyPoint(side, keyPoint));
}

TEST_F(relater_RectangleKeyPoint, AKeyPointOfARectangleIsRelatedAndHoldsAfterTheSolve) {
  struct Row {
    const char* what;
    const char* command;
    std::vector<tagGPosition2d> clicks;  // the line's first, then the key point's, or the reverse
    const char* kind;
    int keyPoint;
    int lineKeyPoint;
  };
  // The rectangle's corners are (30, 30), (50, 30), (50, 40) and (30, 40); the line runs from
  // (0, 10) up to (80, 18), its start off the level of every corner.
  const Row rows[] = {
      {"a side's middle on the line", "Col_Command", {{20, 12}, {40, 30}}, "pointOn", 4, -1},
      {"a corner on the line", "Col_Command", {{20, 12}, {50, 30}}, "pointOn", 1, -1},
      {"a corner level with the line's start", "Hrz_Command", {{50, 40}, {0, 10}}, "horizontal", 2, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const long box = IdOf(PutDirectly(drawcore::Rectangle::Create(G2dRect{{30, 30}, 20, 10, 0})));
    const long line = IdOf(AddLine(0, 10, 80, 18));
    StartCommand(row.command);
    for (const tagGPosition2d& at : row.clicks) {
      Move(at.x, at.y);
      Click(at.x, at.y);
    }
    const nlohmann::json relationships = Relationships();
    ASSERT_EQ(relationships.size(), 1u) << relationships;
    const nlohmann::json& made = relationships[0];
    EXPECT_EQ(made["kind"], row.kind);
    EXPECT_TRUE(made["satisfied"].get<bool>());
    const nlohmann::json rectangles = Elements("rectangle");
    ASSERT_EQ(rectangles.size(), 1u) << "still one rectangle";
    EXPECT_GT(std::abs(rectangles[0]["geometry"]["width"].get<double>()), 1.0);
    EXPECT_GT(std::abs(rectangles[0]["geometry"]["height"].get<double>()), 1.0);
    const auto point = RectangleKeyPoint(rectangles[0], row.keyPoint);
    const nlohmann::json drawn = Lines()[0];
    EXPECT_EQ(made["elements"], (nlohmann::json{box, line}));
    EXPECT_EQ(NamedKeyPoint(made), row.keyPoint) << made;
    EXPECT_EQ(made["keyPoints"][1], row.lineKeyPoint);
    if (row.lineKeyPoint < 0) EXPECT_NEAR(OffCarrier(drawn, point), 0, 1e-9);
    else EXPECT_NEAR(point.second, Start(drawn).second, 1e-9);
    Fresh();
  }
}

}  // namespace
}  // namespace relater_testing
