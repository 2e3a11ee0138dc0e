// The example session played by drawshell as a user runs it: beside the house, the trim
// commands leave the drawing the script describes, in the trimmed dump and picture.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include <nlohmann/json.hpp>

#include "clipperfixture.h"
#include "shell/moduletest.h"

namespace clipper_testing {
namespace {

class clipper_Example : public shell::testing::ExampleSessionTest {};

TEST_F(clipper_Example, TrimExtendCornerAndStrokeLeaveTheDrawingTheScriptDescribes) {
  const nlohmann::json dump = PlayedDump("out/trimmed.json");
  const nlohmann::json& elements = dump["elements"];
  ASSERT_EQ(elements.size(), 15u) << elements.dump();
  EXPECT_EQ(elements[0]["kind"], "textBox") << "the house's title";
  // After the title and the house's five lines: the crossing pair trimmed to an L, the
  // extended line ending on its wall, the corner, and the two lines the stroke cut back to the
  // post.
  const std::array<std::array<double, 4>, 9> expected = {{{59, 44, 70, 44},
                                                          {70, 44, 70, 38},
                                                          {77, 30, 77, 42},
                                                          {58, 36, 77, 36},
                                                          {58, 24, 72, 24},
                                                          {72, 24, 72, 18},
                                                          {58, 12, 68, 12},
                                                          {58, 6, 68, 6},
                                                          {68, 3, 68, 15}}};
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    const nlohmann::json& line = elements[i + 6];
    EXPECT_EQ(Start(line), std::make_pair(expected[i][0], expected[i][1]));
    EXPECT_EQ(End(line), std::make_pair(expected[i][2], expected[i][3]));
  }
  const std::vector<std::string> names = shell::testing::StepNames(dump["undo"]);
  ASSERT_GE(names.size(), 4u);
  EXPECT_EQ(names[0], "Trim") << "the stroke is one step";
  const std::string svg = Read("out/trimmed.svg");
  EXPECT_NE(svg.find("M 58 36 L 77 36"), std::string::npos) << svg;
  EXPECT_NE(svg.find("M 58 24 L 72 24"), std::string::npos) << svg;
}

}  // namespace
}  // namespace clipper_testing
