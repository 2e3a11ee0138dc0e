// The example session played by drawshell as a user runs it: right of the manipulation
// scene, the relationship commands leave their relationships, held by the solve, in the
// related dump and picture.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "relaterfixture.h"
#include "relatergeometry.h"
#include "shell/moduletest.h"

namespace relater_testing {
namespace {

using relater_Example = shell::testing::ExampleSessionTest;

TEST_F(relater_Example, AFixAParallelPairEqualRoofLinesAndARoofTopOnTheBeamHoldInTheRelatedDrawing) {
  const nlohmann::json dump = PlayedDump("out/related.json");
  // The last four relationships are the commands' (the line command senses its own before).
  const nlohmann::json& all = dump["relationships"];
  ASSERT_GE(all.size(), 4u);
  const nlohmann::json relationships(all.end() - 4, all.end());
  EXPECT_EQ(relationships[0]["kind"], "fix");
  EXPECT_EQ(relationships[0]["keyPoints"], (nlohmann::json{0}));
  EXPECT_EQ(relationships[1]["kind"], "parallel");
  EXPECT_EQ(relationships[2]["kind"], "equal");
  EXPECT_EQ(relationships[3]["kind"], "pointOn");
  EXPECT_EQ(relationships[3]["keyPoints"], (nlohmann::json{1, -1}));
  for (const auto& r : all) EXPECT_EQ(r["satisfied"], true);
  // The scene's four lines are the last ones: floor, left roof, right roof, ridge beam.
  const nlohmann::json& elements = dump["elements"];
  ASSERT_GE(elements.size(), 4u);
  const nlohmann::json floor = elements[elements.size() - 4], left = elements[elements.size() - 3],
                       right = elements[elements.size() - 2], ridge = elements[elements.size() - 1];
  EXPECT_EQ(Start(floor), (std::pair<double, double>{210, 10})) << "the fixed key point stayed";
  EXPECT_NEAR(End(ridge).second - Start(ridge).second, End(floor).second - Start(floor).second, 1e-9);
  EXPECT_NEAR(LineLength(left), LineLength(right), 1e-9);
  EXPECT_EQ(relationships[3]["elements"], (nlohmann::json{left["id"], ridge["id"]}));
  const double cross = (End(ridge).first - Start(ridge).first) * (End(left).second - Start(ridge).second) -
                       (End(ridge).second - Start(ridge).second) * (End(left).first - Start(ridge).first);
  EXPECT_NEAR(cross, 0, 1e-6) << "the left roof's top lies on the ridge beam";
  const std::vector<std::string> names = shell::testing::StepNames(dump["undo"]);
  ASSERT_GE(names.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 4),
            (std::vector<std::string>{"Point On", "Equal", "Parallel", "Fix"}));
  EXPECT_NE(Read("out/related.svg").find("<svg"), std::string::npos);
}

}  // namespace
}  // namespace relater_testing
