// The example session played by drawshell as a user runs it: right of the dimension scene,
// a line string that the script makes has a vertex dragged through the select tool and is
// dropped into connected lines; a complex string and a symbol are made beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "shell/moduletest.h"

namespace {

class reshaper_Example : public shell::testing::ExampleSessionTest {};

TEST_F(reshaper_Example, AScriptMadeLineStringIsReshapedAndDroppedIntoConnectedLines) {
  const nlohmann::json dump = PlayedDump("out/reshaped.json");
  const nlohmann::json& elements = dump["elements"];
  ASSERT_GE(elements.size(), 5u);
  const size_t last = elements.size() - 1;
  EXPECT_EQ(elements[last]["kind"], "symbol");
  EXPECT_EQ(elements[last - 1]["kind"], "complexString");
  EXPECT_EQ(elements[last - 1]["geometry"]["members"].size(), 2u);
  std::vector<long> lines;
  for (size_t i = last - 4; i < last - 1; ++i) {
    ASSERT_EQ(elements[i]["kind"], "line") << i;
    lines.push_back(elements[i]["id"]);
  }
  const nlohmann::json& raised = elements[last - 4]["geometry"]["end"];
  EXPECT_NEAR(raised[0].get<double>(), 520.0, 1e-9);
  EXPECT_NEAR(raised[1].get<double>(), 30.0, 1e-9) << "the dragged vertex";
  std::vector<std::vector<long>> connections;
  for (const auto& r : dump["relationships"])
    if (r["kind"] == "connect" && std::find(lines.begin(), lines.end(), r["elements"][0].get<long>()) != lines.end())
      connections.push_back({r["elements"][0], r["keyPoints"][0], r["elements"][1], r["keyPoints"][1]});
  EXPECT_EQ(connections, (std::vector<std::vector<long>>{{lines[0], 1, lines[1], 0}, {lines[1], 1, lines[2], 0}}));
  const std::vector<std::string> names = shell::testing::StepNames(dump["undo"]);
  ASSERT_GE(names.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 5),
            (std::vector<std::string>{"Symbol", "Complex String", "Drop Line String", "Drag", "Line String"}));
  const std::string svg = Read("out/reshaped.svg");
  EXPECT_NE(svg.find("M 505 5 L 520 30"), std::string::npos) << "the first line, to the raised vertex";
}

}  // namespace
