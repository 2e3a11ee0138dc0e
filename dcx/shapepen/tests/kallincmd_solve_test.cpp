// What moves while a line is placed on the end of an element already drawn: the new line
// meets what sensing found at its start; the elements already drawn keep every coordinate.
#include <gtest/gtest.h>

#include "shapepenfixture.h"

namespace shapepen_testing {
namespace {

class shapepen_LineSolve : public LineSession {
 protected:
  // The dump entries of the elements, in the order they were placed.
  nlohmann::json Elements() { return Dump()["elements"]; }
  // Every element's geometry but the last's.
  nlohmann::json PlacedBefore(size_t count) {
    nlohmann::json geometry = nlohmann::json::array();
    const nlohmann::json elements = Elements();
    for (size_t i = 0; i < count && i < elements.size(); ++i) geometry.push_back(elements[i]["geometry"]);
    return geometry;
  }
};

TEST_F(shapepen_LineSolve, ALineStartedOnAPlacedLinesEndLeavesThatLineWhereItWas) {
  // Ends off the first line's direction, near its perpendicular, near its carrier.
  for (Point end : {Point(38, 13), Point(30.4, 25), Point(45, 10.3), Point(22, 14)}) {
    SCOPED_TRACE(testing::Message() << end.first << ", " << end.second);
    NewSession();
    StartLine();
    Click(10, 10);
    Click(30, 10);
    RightClick(50, 50);
    const nlohmann::json first = PlacedBefore(1);
    Click(30, 10);
    EXPECT_EQ(PlacedBefore(1), first) << "the dynamics move nothing placed";
    Move(end.first, end.second);
    EXPECT_EQ(PlacedBefore(1), first) << "the dynamics move nothing placed";
    Click(end.first, end.second);
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(PlacedBefore(1), first) << "the first line keeps every coordinate";
    EXPECT_EQ(Start(lines[1]), Point(30, 10)) << "the new line starts at the click";
    EXPECT_EQ(Errors(), 0u);
  }
}

class shapepen_LineArcSolve : public shapepen_LineSolve {
 protected:
  void SetUp() override {
    NewSession();
    std::string error;
    ASSERT_TRUE(session->Start("Line_Arc_Command", "", &error)) << error;
  }
};

TEST_F(shapepen_LineArcSolve, ALineAfterATangentArcEndedOffTheTangentLeavesTheArcAndTheLineBefore) {
  Click(0, 0);
  Click(20, 0);
  Type(IDC_LINE_LENGTH, "A");
  Move(20.05, 0.1);  // inside the zone around the start
  Move(22, 0.2);     // out along the line: tangent
  MoveAndClick(30, 10);
  const nlohmann::json placed = PlacedBefore(2);
  ASSERT_EQ(Elements().size(), 2u) << "a line and a tangent arc";
  for (Point p : {Point(25, 18), Point(36, 14), Point(31, 22)}) {
    Move(p.first, p.second);
    EXPECT_EQ(PlacedBefore(2), placed) << "the dynamics move nothing placed";
  }
  Click(31, 22);
  const nlohmann::json elements = Elements();
  ASSERT_EQ(elements.size(), 3u);
  EXPECT_EQ(PlacedBefore(2), placed) << "the arc and the first line keep every coordinate";
  const auto [x, y] = At(elements[2]["geometry"]["start"]);
  const auto [arcX, arcY] = At(placed[1]["end"]);
  EXPECT_NEAR(x, arcX, 1e-9) << "the line starts at the arc's end";
  EXPECT_NEAR(y, arcY, 1e-9);
  EXPECT_EQ(Errors(), 0u);
}

}  // namespace
}  // namespace shapepen_testing
