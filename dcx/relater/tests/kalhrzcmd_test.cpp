// The horizontal/vertical command, acting as the user: a whole line is kept horizontal or
// vertical by the |y| of its unit direction (on both sides of 0.707106781185), two key
// points by the line from the first click to the second.
#include <gtest/gtest.h>

#include "relaterfixture.h"
#include "relatergeometry.h"

namespace relater_testing {
namespace {

using relater_HorizontalVertical = RelaterSession;

// Each line is 20 long with dy = 20 * sine, so the sine is the y of its unit direction. At 45
// degrees that is 0.7071067811865, just over the threshold of 0.707106781185, hence vertical.
TEST_F(relater_HorizontalVertical, ALineGoesToTheNearerOfTheTwoByTheThreshold) {
  struct Case {
    const char* what;
    double sine;
    const char* kind;
  } cases[] = {{"just below the threshold", 0.70710678, "horizontal"},
               {"just above it", 0.70710679, "vertical"},
               {"at 45 degrees", std::sqrt(0.5), "vertical"},
               {"steep", 0.95, "vertical"},
               {"flat", 0.1, "horizontal"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const double dx = 20 * std::sqrt(1 - c.sine * c.sine), dy = 20 * c.sine;
    drawcore::Line* line = AddLine(20, 20, 20 + dx, 20 + dy);
    const nlohmann::json before = Drawing();
    StartCommand("Hrz_Command");
    // A quarter of the way along is 5 units from the start, clear of both ends, so the click takes
    // the whole line and not an end key point.
    Click(20 + dx / 4, 20 + dy / 4);
    ASSERT_TRUE(HoldsOnly(Relationships(), {{"kind", c.kind}, {"elements", {line->Id()}}}));
    const nlohmann::json drawn = Lines()[0];
    auto [x0, y0] = Start(drawn);
    auto [x1, y1] = End(drawn);
    EXPECT_NEAR(std::string(c.kind) == "vertical" ? x1 - x0 : y1 - y0, 0, 1e-9) << "the solve made it so";
    EXPECT_EQ(UndoNames().front(), L"Horizontal/Vertical");
    Undo();
    EXPECT_EQ(Drawing(), before);
    Fresh();
  }
}

// The clicks run from (10, 10) to (60, 35), a unit direction with y of about 0.45, below the
// threshold, so the points are made level. Key points 0 and 1 are the first line's start and the
// second line's end.
TEST_F(relater_HorizontalVertical, TwoKeyPointsAreLevelledAndTheSameKeyPointIsNotTakenTwice) {
  drawcore::Line* a = AddLine(10, 10, 30, 12);
  drawcore::Line* b = AddLine(40, 30, 60, 35);
  StartCommand("Hrz_Command");
  const std::wstring first = Prompt();
  Click(10, 10);
  const std::wstring second = Prompt();
  EXPECT_NE(second, first);
  // Neither click may fill the second pick: the first repeats the key point already held, the
  // second lies off both lines. The pick already made must survive them, as the next click
  // completes the pair.
  Click(10, 10);
  Click(50, 50);
  EXPECT_EQ(Prompt(), second) << "the same key point, then nothing sensed: still waiting";
  EXPECT_TRUE(Relationships().empty());
  Click(60, 35);
  ASSERT_TRUE(HoldsOnly(Relationships(), {{"elements", {a->Id(), b->Id()}}, {"keyPoints", {0, 1}}}));
  const nlohmann::json lines = Lines();
  EXPECT_NEAR(Start(lines[0]).second, End(lines[1]).second, 1e-9) << "level after the solve";
  EXPECT_EQ(Prompt(), first);
}

}  // namespace
}  // namespace relater_testing
