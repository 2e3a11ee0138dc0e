// The corner trim command as the user meets it: the first element follows the pointer
// until a click fixes it, the corner with a second element is shown and made by a click,
// and a stroke across exactly two elements makes their corner.
#include <gtest/gtest.h>

#include "clipperfixture.h"

namespace clipper_testing {
namespace {

constexpr const wchar_t* kFirstPrompt = L"Click the first element of the corner, or drag across two elements.";
constexpr const wchar_t* kSecondPrompt = L"Click the second element of the corner.";

class clipper_Corner : public ClipperSession {
 protected:
  // A floor from (10, 30) to (40, 30) and a wall from (50, 35) up to (50, 55).
  void FloorAndWall() {
    // The two do not touch: their lines meet at (50, 30), so a corner there must lengthen the
    // floor by 10 at its end and the wall by 5 at its start. One coordinate per line then tells
    // whether the right end moved.
    floor = AddLine(10, 30, 40, 30);
    wall = AddLine(50, 35, 50, 55);
  }
  drawcore::Line* floor = nullptr;
  drawcore::Line* wall = nullptr;
};

TEST_F(clipper_Corner, TwoClicksMakeTheShownCornerAsOneStepUndoneAndRedoneExactly) {
  FloorAndWall();
  nlohmann::json before = Drawing();
  Begin("Corner_Trim_Command");
  EXPECT_EQ(Prompt(), kFirstPrompt);
  Move(20, 30);
  Click(20, 30);
  EXPECT_EQ(Prompt(), kSecondPrompt);
  Move(50, 45);
  Click(50, 45);
  // The floor's end goes from x = 40 to 50 and the wall's start from y = 35 to 30; the far ends
  // must stay where they were.
  EXPECT_DOUBLE_EQ(floor->End().x, 50.0);
  EXPECT_DOUBLE_EQ(floor->Start().x, 10.0);
  EXPECT_DOUBLE_EQ(wall->Start().y, 30.0);
  EXPECT_DOUBLE_EQ(wall->End().y, 55.0);
  EXPECT_EQ(Prompt(), kFirstPrompt);
  // Taken before the undo, so that the redone drawing is compared as a whole and not only by its
  // two moved ends.
  nlohmann::json after = Drawing();
  ASSERT_EQ(UndoNames(), std::vector<std::wstring>{L"Corner Trim"});
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Drawing(), before);
  ASSERT_TRUE(Redo());
  EXPECT_EQ(Drawing(), after);
}

TEST_F(clipper_Corner, TheFirstElementFollowsThePointerUntilAClickFixesIt) {
  FloorAndWall();
  Begin("Corner_Trim_Command");
  auto highlighted = [&] {
    std::vector<LONG> ids;
    const nlohmann::json display = Display();
    for (const auto& h : display["highlights"])
      for (LONG id : h["elements"]) ids.push_back(id);
    return ids;
  };
  Move(20, 30);
  EXPECT_EQ(highlighted(), std::vector<LONG>{floor->Id()});
  Move(50, 45);
  EXPECT_EQ(highlighted(), std::vector<LONG>{wall->Id()}) << "the first element follows the pointer";
  Move(70, 10);
  EXPECT_TRUE(highlighted().empty()) << "nothing under the pointer";
  Move(20, 30);
  Click(20, 30);
  // The same empty spot that cleared the highlight before the click must leave it now.
  Move(70, 10);
  EXPECT_EQ(highlighted(), std::vector<LONG>{floor->Id()}) << "fixed by the click";
  Move(50, 45);
  EXPECT_EQ(Display()["segmentedHighlights"][0]["shown"][0]["element"], wall->Id()) << "the corner is shown";
  EXPECT_EQ(Display()["segmentedHighlights"][0]["mode"], 1);
}

TEST_F(clipper_Corner, NoCornerWithEmptySpaceOrAParallelElement) {
  FloorAndWall();
  AddLine(10, 40, 40, 40);  // parallel to the floor
  nlohmann::json before = Drawing();
  Begin("Corner_Trim_Command");
  Move(20, 30);
  Click(20, 30);
  // Neither this click nor the one on the parallel line may drop the floor as first pick, which
  // the second prompt at the end shows.
  Click(70, 10);  // empty space
  Move(25, 40);   // the parallel line: no corner shown
  Click(25, 40);
  EXPECT_EQ(Drawing(), before);
  EXPECT_EQ(UndoSteps(), 0u);
  EXPECT_EQ(Prompt(), kSecondPrompt);
}

TEST_F(clipper_Corner, AStrokeAcrossExactlyTwoElementsMakesTheirCorner) {
  struct Case {
    const char* name;
    double x1, y1, x2, y2;
    bool corner;
  };
  const Case cases[] = {
      {"across floor and wall", 30, 25, 55, 45, true},
      {"across the floor only", 20, 25, 20, 35, false},
      {"across nothing", 70, 5, 75, 10, false},
      {"across three elements", 30, 25, 55, 45, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewSession();
    FloorAndWall();
    // The stroke is that of the first case, which meets the floor at (36.25, 30) and the wall at
    // (50, 41). The added line is met between them at (45, 37), and that third element alone rules
    // out the corner.
    if (std::string(c.name) == "across three elements") AddLine(45, 20, 45, 45);
    nlohmann::json before = Drawing();
    Begin("Corner_Trim_Command");
    Stroke(c.x1, c.y1, c.x2, c.y2);
    if (!c.corner) {
      EXPECT_EQ(Drawing(), before);
      EXPECT_EQ(UndoSteps(), 0u);
      continue;
    }
    EXPECT_DOUBLE_EQ(floor->End().x, 50.0);
    EXPECT_DOUBLE_EQ(wall->Start().y, 30.0);
    EXPECT_EQ(UndoNames(), std::vector<std::wstring>{L"Corner Trim"});
  }
}

TEST_F(clipper_Corner, AStrokeCrossingOneElementTwiceMakesNoCorner) {
  FloorAndWall();
  nlohmann::json before = Drawing();
  Begin("Corner_Trim_Command");
  // The stroke meets the floor at x = 15 and again at x = 25, then the wall at about (50, 43.3):
  // two elements but three crossings, so a repeated crossing is not folded into one.
  StrokeThrough({{15, 35}, {15, 25}, {25, 25}, {25, 35}, {55, 45}});  // the floor twice, then the wall
  EXPECT_EQ(Drawing(), before);
  EXPECT_EQ(UndoSteps(), 0u);
  EXPECT_EQ(Prompt(), kFirstPrompt);
}

TEST_F(clipper_Corner, ARefusedCornerShowsTheMessageAndReleasesThePicks) {
  FloorAndWall();
  // Only the second element refuses, yet the floor must stay unchanged too, and its pick is
  // dropped along with the wall's.
  Protect(wall);
  nlohmann::json before = Drawing();
  Begin("Corner_Trim_Command");
  Move(20, 30);
  Click(20, 30);
  Move(50, 45);
  Click(50, 45);
  EXPECT_EQ(Drawing(), before);
  EXPECT_EQ(MessageBoxes(12033), 1u);
  EXPECT_EQ(Prompt(), kFirstPrompt);
}

}  // namespace
}  // namespace clipper_testing
