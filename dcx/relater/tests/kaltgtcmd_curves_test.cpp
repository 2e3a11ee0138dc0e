// The tangent command on curves other than arcs: an ellipse picked first is the first curve,
// and after a line a B-spline curve is the second element; either pair is made tangent as one
// "Tangent" step.
#include <gtest/gtest.h>

#include "relaterfixture.h"

namespace relater_testing {
namespace {

class relater_TangentCurves : public RelaterSession {
 protected:
  // The relationships of the dump by kind and elements.
  std::vector<std::pair<std::string, nlohmann::json>> Related() {
    std::vector<std::pair<std::string, nlohmann::json>> related;
    for (const auto& r : Dump()["relationships"]) related.push_back({r["kind"], r["elements"]});
    return related;
  }
};

TEST_F(relater_TangentCurves, AnEllipsePickedFirstIsMadeTangentToTheLinePickedNext) {
  drawcore::Ellipse* ellipse = AddEllipse(30, 30, 10, 5);
  drawcore::Line* line = AddLine(10, 10, 50, 12);
  StartCommand("Tgt_Command");
  const std::wstring firstPrompt = Prompt();
  Move(40, 30);
  Click(40, 30);
  EXPECT_NE(Prompt(), firstPrompt) << "the second pick is asked for";
  Move(30, 11);
  Click(30, 11);
  ASSERT_EQ(Related().size(), 1u);
  EXPECT_EQ(Related()[0].first, "tangent");
  EXPECT_EQ(Related()[0].second, (nlohmann::json{ellipse->Id(), line->Id()})) << "the first curve, then the second";
  EXPECT_EQ(UndoNames().front(), L"Tangent");
  EXPECT_EQ(Prompt(), firstPrompt);
}

TEST_F(relater_TangentCurves, ALinePickedFirstIsMadeTangentToABsplineCurve) {
  drawcore::Line* line = AddLine(10, 10, 50, 10);
  drawcore::BsplineCurve* curve = AddCurve({{10, 30}, {20, 40}, {35, 40}, {45, 25}});
  StartCommand("Tgt_Command");
  Move(30, 10);
  Click(30, 10);
  drawcore::KeyPoint start;
  ASSERT_TRUE(curve->KeyPointAt(1, start));
  Move(start.x, start.y);
  Click(start.x, start.y);
  ASSERT_EQ(Related().size(), 1u);
  EXPECT_EQ(Related()[0].first, "tangent");
  EXPECT_EQ(Related()[0].second, (nlohmann::json{line->Id(), curve->Id()}));
  EXPECT_EQ(UndoNames().front(), L"Tangent");
}

}  // namespace
}  // namespace relater_testing
