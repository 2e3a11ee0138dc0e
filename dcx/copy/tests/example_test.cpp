// The example session played by drawshell as a user runs it: right of the variables' house,
// two lines copied, pasted and the copies moved; three steps undone at once through the
// drop-down list and one redone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "copyfixture.h"
#include "shell/moduletest.h"

namespace copy_testing {
namespace {

using namespace shell::testing::session_words;

class copy_Example : public shell::testing::ExampleSessionTest {
 protected:
  // The lines right of x = 900, as (x1, y1, x2, y2).
  static std::vector<std::vector<double>> LinesOnTheRight(const nlohmann::json& dump) {
    std::vector<std::vector<double>> lines;
    for (const auto& e : dump["elements"])
      if (e["kind"] == "line" && Start(e).first >= 900)
        lines.push_back({Start(e).first, Start(e).second, End(e).first, End(e).second});
    return lines;
  }
};

TEST_F(copy_Example, CopiesPastedAndMovedThenThreeStepsUndoneAtOnceAndOneRedone) {
  const nlohmann::json moved = PlayedDump("out/clipboard_moved.json");
  EXPECT_EQ(LinesOnTheRight(moved), (std::vector<std::vector<double>>{
                                        {905, 10, 935, 10}, {905, 15, 935, 22}, {905, 20, 935, 20}, {905, 25, 935, 32}}));
  const nlohmann::json done = PlayedDump("out/clipboard.json");
  EXPECT_EQ(LinesOnTheRight(done), (std::vector<std::vector<double>>{{905, 10, 935, 10}, {905, 15, 935, 22}}));
  ASSERT_EQ(done["redo"].size(), 2u);
  EXPECT_EQ(done["redo"][0]["name"], "Paste Text");
  EXPECT_EQ(done["redo"][1]["name"], "Move");
  EXPECT_NE(Read("out/clipboard_moved.svg").find("M 905 25 L 935 32"), std::string::npos);
}

}  // namespace
}  // namespace copy_testing
