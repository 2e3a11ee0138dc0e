// The tangent command on the relationship where two elements meet, acting as the user: a
// click at the meeting point offers the relationship in the pick list beside the elements it
// relates, and choosing it makes the two tangent at once.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "relaterfixture.h"
#include "relatergeometry.h"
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
  auto [x1, y1] = End(solved[0]);
  EXPECT_NEAR(std::abs(OffCarrier(solved[0], cx, cy)), solved[1]["geometry"]["radius"].get<double>(), 1e-9);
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

// How far a curve reaches either side of a line's carrier, from the dump: the largest and
// the smallest signed distance of its points. A curve touching the carrier from one side
// has one of them 0.
struct Reach {
  double high = -INFINITY, low = INFINITY;
};
double Signed(const nlohmann::json& line, double x, double y) {
  auto [x0, y0] = Start(line);
  auto [x1, y1] = End(line);
  return ((x1 - x0) * (y - y0) - (y1 - y0) * (x - x0)) / std::hypot(x1 - x0, y1 - y0);
}
// An ellipse reaches from its centre's distance out to its support along the carrier's normal.
Reach EllipseReach(const nlohmann::json& line, const nlohmann::json& ellipse) {
  auto [cx, cy] = shell::testing::At(ellipse["geometry"]["center"]);
  auto [ux, uy] = shell::testing::At(ellipse["geometry"]["majorAxis"]);
  const double ratio = ellipse["geometry"]["ratio"];
  auto [x0, y0] = Start(line);
  auto [x1, y1] = End(line);
  const double length = std::hypot(x1 - x0, y1 - y0), nx = -(y1 - y0) / length, ny = (x1 - x0) / length;
  const double support = std::hypot(nx * ux + ny * uy, ratio * (ny * ux - nx * uy));
  const double centre = Signed(line, cx, cy);
  return {centre + support, centre - support};
}
// A cubic Bezier piece (one span, four poles), sampled densely.
Reach CurveReach(const nlohmann::json& line, const nlohmann::json& curve) {
  const nlohmann::json& p = curve["geometry"]["poles"];
  Reach reach;
  for (int i = 0; i <= 20000; ++i) {
    const double t = i / 20000.0, s = 1 - t;
    const double w[4] = {s * s * s, 3 * s * s * t, 3 * s * t * t, t * t * t};
    double x = 0, y = 0;
    for (int k = 0; k < 4; ++k) x += w[k] * p[k][0].get<double>(), y += w[k] * p[k][1].get<double>();
    const double d = Signed(line, x, y);
    reach.high = std::max(reach.high, d), reach.low = std::min(reach.low, d);
  }
  return reach;
}

// A line picked first and then a curve it does not touch: the tangent relationship ties
// them, the solve brings the line onto the curve, touching it from one side, and one undo
// step named Tangent takes it all back.
TEST_F(relater_Tangent, ALineAndAnEllipseOrCurveAreMadeTangentAndTheLineMovesToTouchIt) {
  struct Case {
    const char* what;
    std::function<void()> place;  // the line first, then the curve
    double lineX, lineY, curveX, curveY;  // where each is clicked
    std::function<Reach(const nlohmann::json&, const nlohmann::json&)> reach;
  } cases[] = {
      {"an ellipse above the line", [this] { AddLine(10, 10, 50, 10), AddEllipse(30, 35, 8, 4); }, 30, 10, 38, 35,
       EllipseReach},
      {"a B-spline curve below the line",
       [this] { AddLine(10, 50, 50, 50), AddCurve({{20, 30}, {25, 45}, {35, 45}, {40, 30}}); }, 30, 50, 30, 41.25,
       CurveReach},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.place();
    const nlohmann::json before = Drawing();
    const size_t steps = UndoSteps();
    StartCommand("Tgt_Command");
    const std::wstring firstPrompt = Prompt();
    Click(c.lineX, c.lineY);
    EXPECT_NE(Prompt(), firstPrompt) << "the line is taken";
    Click(c.curveX, c.curveY);
    ASSERT_TRUE(HoldsOnly(Relationships(),
                          {{"kind", "tangent"},
                           {"elements", {before["elements"][0]["id"], before["elements"][1]["id"]}},
                           {"satisfied", true}}));
    const nlohmann::json solved = Dump()["elements"];
    EXPECT_NE(solved[0]["geometry"], before["elements"][0]["geometry"]) << "the line moved";
    const Reach reach = c.reach(solved[0], solved[1]);
    const bool above = reach.high > -reach.low;  // the side of the line the curve lies on
    EXPECT_NEAR(above ? reach.low : reach.high, 0, 1e-6) << "the curve touches the carrier";
    EXPECT_GT(above ? reach.high : -reach.low, 1) << "and lies on one side of it";
    EXPECT_EQ(UndoSteps(), steps + 1);
    EXPECT_EQ(UndoNames().front(), L"Tangent");
    EXPECT_EQ(Prompt(), firstPrompt) << "it waits for the next pair";
    EXPECT_EQ(Errors(), 0u);
    EXPECT_TRUE(MessageBoxes().empty());
    Undo();
    EXPECT_EQ(Drawing(), before);
    Fresh();
  }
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
