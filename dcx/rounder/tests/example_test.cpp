// The example session played by drawshell as a user runs it: right of the relationship
// scene, a box's left corner rounded with a typed radius and its right corner chamfered with
// typed setbacks.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "shell/moduletest.h"

namespace {

// Adds nothing to its base; the name serves as the test suite's name.
class rounder_Example : public shell::testing::ExampleSessionTest {};

TEST_F(rounder_Example, ATypedRadiusRoundsOneCornerAndTypedSetbacksChamferTheOther) {
  const nlohmann::json dump = PlayedDump("out/rounded.json");
  const nlohmann::json& elements = dump["elements"];
  ASSERT_GE(elements.size(), 5u);
  // Counted from the end, since the scene's earlier elements come first; the box's three lines are
  // followed by the arc and the chamfer.
  const nlohmann::json& floor = elements[elements.size() - 5];
  const nlohmann::json& leftWall = elements[elements.size() - 4];
  const nlohmann::json& rightWall = elements[elements.size() - 3];
  const nlohmann::json& arc = elements[elements.size() - 2];
  const nlohmann::json& chamfer = elements[elements.size() - 1];
  ASSERT_EQ(arc["kind"], "arc");
  EXPECT_NEAR(arc["geometry"]["radius"].get<double>(), 8.0, 1e-9);
  // A radius of 8 at the corner (310, 10) puts the centre 8 in from both sides, at (318, 18); the
  // floor and left wall must then start at the tangent points.
  EXPECT_NEAR(arc["geometry"]["center"][0].get<double>(), 318.0, 1e-9);
  EXPECT_NEAR(arc["geometry"]["center"][1].get<double>(), 18.0, 1e-9);
  ASSERT_EQ(chamfer["kind"], "line");
  EXPECT_NEAR(floor["geometry"]["start"][0].get<double>(), 318.0, 1e-9) << "trimmed to the arc";
  // The right corner is (370, 10): setbacks of 6 along the floor and 10 up the wall give 364 and
  // 20.
  EXPECT_NEAR(floor["geometry"]["end"][0].get<double>(), 364.0, 1e-9) << "trimmed to the chamfer";
  EXPECT_NEAR(leftWall["geometry"]["start"][1].get<double>(), 18.0, 1e-9);
  EXPECT_NEAR(rightWall["geometry"]["start"][1].get<double>(), 20.0, 1e-9);
  std::vector<std::string> kinds;
  for (const auto& r : dump["relationships"])
    if (r["kind"] == "fillet" || r["kind"] == "chamfer") {
      kinds.push_back(r["kind"]);
      EXPECT_TRUE(r["satisfied"].get<bool>()) << r;
    }
  // Compares the whole list, so an extra or missing relationship fails as well as a wrong order.
  EXPECT_EQ(kinds, (std::vector<std::string>{"fillet", "chamfer"}));
  const std::vector<std::string> names = shell::testing::StepNames(dump["undo"]);
  ASSERT_GE(names.size(), 2u);
  // The latest step comes first: the chamfer was made after the fillet.
  EXPECT_EQ(names[0], "Chamfer");
  EXPECT_EQ(names[1], "Fillet");
  const std::string svg = Read("out/rounded.svg");
  // Matches path text, so number formatting matters as well as position.
  EXPECT_NE(svg.find("M 318 10 L 364 10"), std::string::npos) << "the rounded outline's floor";
  EXPECT_NE(svg.find("M 364 10 L 370 20"), std::string::npos) << "the chamfer";
}

}  // namespace
