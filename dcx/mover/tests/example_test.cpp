// The example session played by drawshell as a user runs it: to the right of the trim scene,
// the manipulation commands leave the drawing the script describes, in the manipulated dump
// and picture.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include <nlohmann/json.hpp>

#include "moverfixture.h"
#include "shell/moduletest.h"

namespace mover_testing {
namespace {

class mover_Example : public shell::testing::ExampleSessionTest {};

TEST_F(mover_Example, MoveRotateMirrorAndATakenBackDeletionLeaveTheDrawingTheScriptDescribes) {
  const nlohmann::json dump = PlayedDump("out/manipulated.json");
  const nlohmann::json& elements = dump["elements"];
  ASSERT_EQ(elements.size(), 20u) << elements.dump();
  // After the trim scene: the floor, post and beam stay; the copy of the post and the beam,
  // moved 40 to the right, turned a quarter turn about its foot (152, 31) and mirrored about
  // the floor; its beam deleted and taken back, in its place.
  const std::array<std::array<double, 4>, 5> expected = {{{110, 30, 130, 30},
                                                          {112, 31, 118, 43},
                                                          {118, 43, 128, 38},
                                                          {152, 29, 140, 23},
                                                          {140, 23, 145, 13}}};
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    const nlohmann::json& line = elements[i + 15];
    EXPECT_NEAR(Start(line).first, expected[i][0], 1e-6);
    EXPECT_NEAR(Start(line).second, expected[i][1], 1e-6);
    EXPECT_NEAR(End(line).first, expected[i][2], 1e-6);
    EXPECT_NEAR(End(line).second, expected[i][3], 1e-6);
  }
  const std::vector<std::string> names = shell::testing::StepNames(dump["undo"]);
  ASSERT_GE(names.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 3),
            (std::vector<std::string>{"Mirror", "Rotate", "Move"}));
  ASSERT_EQ(dump["redo"].size(), 1u);
  EXPECT_EQ(dump["redo"][0]["name"], "Delete") << "the deletion was taken back";
  const std::string svg = Read("out/manipulated.svg");
  EXPECT_NE(svg.find("M 140 23 L 145 13"), std::string::npos) << svg;
}

}  // namespace
}  // namespace mover_testing
