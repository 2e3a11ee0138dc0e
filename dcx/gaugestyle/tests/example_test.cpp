// The example session's dimension parameter scene, played as drawshell plays it: the sheet's
// scripted answer gives the active style a larger text and the dot terminator, and the
// dimension drawn next shows both beside the older ones.
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "gaugestylefixture.h"
#include "shell/moduletest.h"
#include "shell/examplescenetest.h"

namespace gaugestyle_testing {
namespace {

using gaugestyle_Example = shell::testing::ExampleSceneTest<DimStyleSession>;

// The font sizes of the picture's texts.
std::set<double> FontSizes(const std::string& svg) {
  std::set<double> sizes;
  const std::regex size("font-size=\"([0-9.]+)\"");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), size); it != std::sregex_iterator(); ++it)
    sizes.insert(std::stod((*it)[1].str()));
  return sizes;
}

TEST_F(gaugestyle_Example, TheParameterSceneDrawsTheNextDimensionWithTheNewHeightAndTerminator) {
  const std::string whole = shell::testing::ReadFileText(VEX_EXAMPLE_SESSION);
  const size_t from = whole.find("# Right of the fillet scene, the dimension commands");
  const size_t to = whole.find("undo 3", from);
  ASSERT_NE(from, std::string::npos);
  ASSERT_NE(to, std::string::npos);
  ASSERT_NO_FATAL_FAILURE(PlayScene(whole.substr(from, to - from)));
  const nlohmann::json dump = nlohmann::json::parse(shell::testing::ReadFileText("out/parameters.json"));
  int dimensions = 0;
  for (const auto& e : dump["elements"]) dimensions += e["kind"] == "dimension";
  EXPECT_EQ(dimensions, 3) << "the floor's, the roof angle's and the new line's";
  const DimensionStyleData active = ActiveRecord();
  EXPECT_NEAR(active.textHeight, 0.006, 1e-12);
  EXPECT_EQ(active.terminatorType, 5);

  const std::string picture = shell::testing::ReadFileText("out/parameters.svg");
  const std::set<double> sizes = FontSizes(picture);
  ASSERT_GE(sizes.size(), 2u) << "the new dimension's text is larger than the older ones'";
  EXPECT_NEAR(*sizes.rbegin() / *sizes.begin(), 6.0 / 3.5, 1e-3);
  EXPECT_NE(picture.find("<circle"), std::string::npos) << "the dot terminator";
  const std::string before = shell::testing::ReadFileText("out/dimensioned.svg");
  EXPECT_EQ(before.find("<circle"), std::string::npos) << "the older dimensions had arrows";
}

}  // namespace
}  // namespace gaugestyle_testing
