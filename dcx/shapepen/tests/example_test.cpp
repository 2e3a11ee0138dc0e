// The example session played by drawshell as a user runs it: the titled house outline it
// draws must come out of the dump and the picture as the script drew it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "shapepenfixture.h"
#include "shell/moduletest.h"

namespace shapepen_testing {
namespace {

class shapepen_Example : public shell::testing::ExampleSessionTest {};

TEST_F(shapepen_Example, TheHouseOutlineIsDrawnAsTheScriptSays) {
  const nlohmann::json dump = PlayedDump("out/drawing.json");

  // Floor, right wall (typed length 25), right roof (typed angle 135 degrees), left roof,
  // left wall closing on the floor's start.
  const double expected[5][4] = {{10, 10, 50, 10}, {50, 10, 50, 35}, {50, 35, 30, 55}, {30, 55, 10, 35}, {10, 35, 10, 10}};
  // The title typed into a text box and edited in place first, then the outline.
  ASSERT_EQ(dump["elements"].size(), 6u) << dump["elements"].dump();
  const nlohmann::json& title = dump["elements"][0];
  ASSERT_EQ(title["kind"], "textBox");
  EXPECT_EQ(title["geometry"]["text"], "Small cottage");
  nlohmann::json elements = nlohmann::json::array();
  for (size_t i = 1; i < dump["elements"].size(); ++i) elements.push_back(dump["elements"][i]);
  std::vector<int> ids;
  for (size_t i = 0; i < 5; ++i) {
    const nlohmann::json& line = elements[i];
    ASSERT_EQ(line["kind"], "line");
    ids.push_back(line["id"]);
    auto [x0, y0] = Start(line);
    auto [x1, y1] = End(line);
    const double* e = expected[i];
    EXPECT_NEAR(x0, e[0], 1e-9) << "line " << i;
    EXPECT_NEAR(y0, e[1], 1e-9) << "line " << i;
    EXPECT_NEAR(x1, e[2], 1e-9) << "line " << i;
    EXPECT_NEAR(y1, e[3], 1e-9) << "line " << i;
  }
  auto [wx0, wy0] = Start(elements[1]);
  auto [wx1, wy1] = End(elements[1]);
  EXPECT_NEAR(std::hypot(wx1 - wx0, wy1 - wy0), 25.0, 1e-12) << "the solver kept the typed length";
  auto [rx0, ry0] = Start(elements[2]);
  auto [rx1, ry1] = End(elements[2]);
  EXPECT_NEAR(std::atan2(ry1 - ry0, rx1 - rx0), 3 * M_PI / 4, 1e-12) << "and the typed angle";

  // Each relationship as (kind, line numbers, key points).
  nlohmann::json relationships = nlohmann::json::array();
  for (const auto& r : dump["relationships"]) {
    EXPECT_TRUE(r["satisfied"].get<bool>()) << r.dump();
    nlohmann::json lines = nlohmann::json::array();
    for (int id : r["elements"]) lines.push_back(std::find(ids.begin(), ids.end(), id) - ids.begin());
    relationships.push_back({r["kind"], lines, r["keyPoints"]});
  }
  const nlohmann::json expectedRelationships = nlohmann::json::parse(R"([
    ["horizontal", [0], [-1]],
    ["connect", [1, 0], [0, 1]], ["vertical", [1], [-1]],
    ["connect", [2, 1], [0, 1]],
    ["connect", [3, 2], [0, 1]],
    ["connect", [4, 3], [0, 1]], ["connect", [4, 0], [1, 0]], ["vertical", [4], [-1]]
  ])");
  EXPECT_EQ(relationships, expectedRelationships);

  EXPECT_EQ(dump["undo"].size(), 7u) << "one undo step for the title, one for its edit and one per line";
  EXPECT_EQ(dump["prompt"], "Click for the first point of the line.") << "the closed outline ended the chain";

  const std::string svg = Read("out/drawing.svg");
  ASSERT_NE(svg.find("<svg"), std::string::npos);
  size_t paths = 0;
  for (size_t at = svg.find("<path"); at != std::string::npos; at = svg.find("<path", at + 1)) ++paths;
  EXPECT_EQ(paths, 5u) << svg;
  EXPECT_NE(svg.find(">Small cottage</tspan></text>"), std::string::npos) << "the title in its font";
  EXPECT_NE(svg.find("font-family=\"DejaVu Sans\""), std::string::npos);
  for (const char* segment : {"M 10 10 L 50 10", "M 50 10 L 50 35", "M 50 35 L 30 55", "M 30 55 L 10 35",
                              "M 10 35 L 10 10"})
    EXPECT_NE(svg.find(segment), std::string::npos) << segment;
}

}  // namespace
}  // namespace shapepen_testing
