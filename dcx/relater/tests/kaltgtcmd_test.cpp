// The tangent command on the relationship where two elements meet, acting as the user: a
// click at the meeting point offers the relationship in the pick list beside the elements it
// relates, and choosing it makes the two tangent at once.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "relaterfixture.h"
#include "solvekit/solvekit.h"

namespace relater_testing {
namespace {

class relater_Tangent : public RelaterSession {
 protected:
  // The end key point (1 or 2) of element that lies at (x, y); -1 when none does.
  static LONG EndKeyPointAt(drawcore::Element* element, double x, double y) {
    for (LONG index : {1L, 2L}) {
      drawcore::KeyPoint point;
      if (element->KeyPointAt(index, point) && std::hypot(point.x - x, point.y - y) < 1e-9) return index;
    }
    return -1;
  }
  // The two elements joined where they meet at (x, y), as the point-on command leaves them.
  void ConnectAt(drawcore::Element* a, LONG keyPointA, drawcore::Element* b, double x, double y) {
    ASSERT_EQ(RelAddConnectPoints(a->Identity(), keyPointA, b->Identity(), EndKeyPointAt(b, x, y), nullptr, nullptr, 0),
              S_OK);
  }
  std::vector<std::wstring> PickLists() {
    std::vector<std::wstring> entries;
    for (const win::Event& e : session->Events().OfType("pickList")) entries.push_back(e.text);
    return entries;
  }
};

TEST_F(relater_Tangent, ChoosingTheRelationshipWhereAnArcMeetsALineMakesThemTangentAtOnce) {
  drawcore::Line* line = AddLine(10, 30, 30, 30);
  // A quarter arc around (40, 30) from (40, 40) to (30, 30), where it meets the line's end
  // at a right angle.
  drawcore::Arc* arc = AddArc(40, 30, 10, std::numbers::pi / 2, std::numbers::pi / 2);
  const LONG arcEnd = EndKeyPointAt(arc, 30, 30);
  ConnectAt(line, 1, arc, 30, 30);
  const nlohmann::json before = Drawing();
  const size_t steps = UndoSteps();
  StartCommand("Tgt_Command");
  const std::wstring firstPrompt = Prompt();
  Click(30, 30);
  ASSERT_EQ(PickLists(), std::vector<std::wstring>{L"3"}) << "the line, the arc and their connect";
  std::string error;
  ASSERT_TRUE(session->Pick(3, &error)) << error;  // bottom-up: the relationship above both
  const nlohmann::json relationships = Relationships();
  ASSERT_EQ(relationships.size(), 2u);
  EXPECT_EQ(relationships[1]["kind"], "tangent");
  EXPECT_EQ(relationships[1]["elements"], (nlohmann::json{line->Id(), arc->Id()}));
  EXPECT_EQ(relationships[1]["satisfied"], true);
  const nlohmann::json solved = Dump()["elements"];
  auto [cx, cy] = shell::testing::At(solved[1]["geometry"]["center"]);
  auto [x0, y0] = Start(solved[0]);
  auto [x1, y1] = End(solved[0]);
  const double offCarrier = ((x1 - x0) * (cy - y0) - (y1 - y0) * (cx - x0)) / std::hypot(x1 - x0, y1 - y0);
  EXPECT_NEAR(std::abs(offCarrier), solved[1]["geometry"]["radius"].get<double>(), 1e-9);
  drawcore::KeyPoint meeting;
  ASSERT_TRUE(arc->KeyPointAt(arcEnd, meeting));
  EXPECT_NEAR(std::hypot(meeting.x - x1, meeting.y - y1), 0, 1e-9) << "the two still meet";
  EXPECT_EQ(UndoSteps(), steps + 1);
  EXPECT_EQ(UndoNames().front(), L"Tangent");
  EXPECT_EQ(Prompt(), firstPrompt) << "it waits for the next pair";
  EXPECT_EQ(Errors(), 0u);
  Undo();
  EXPECT_EQ(Drawing(), before);
}

TEST_F(relater_Tangent, WhereTwoLinesMeetOnlyTheLinesAreOffered) {
  drawcore::Line* a = AddLine(10, 30, 30, 30);
  drawcore::Line* b = AddLine(30, 30, 40, 50);
  ConnectAt(a, 1, b, 30, 30);
  StartCommand("Tgt_Command");
  Click(30, 30);
  EXPECT_EQ(PickLists(), std::vector<std::wstring>{L"2"}) << "a connect of two lines can not be made tangent";
  std::string error;
  EXPECT_FALSE(session->Pick(3, &error));
  EXPECT_EQ(Relationships().size(), 1u);
}

}  // namespace
}  // namespace relater_testing
