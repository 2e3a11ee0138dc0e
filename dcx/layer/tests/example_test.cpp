// The example session's layer bar scene, played as drawshell plays it: "Notes" typed into the
// bar becomes the active layer in one step, and the change layer command moves both lines of
// the scene onto it.
#include <gtest/gtest.h>

#include "layerfixture.h"
#include "shell/examplescenetest.h"

namespace {

class layer_Example : public shell::testing::ExampleSceneTest<layer_testing::LayerTest> {
 protected:
  layer_Example() : ExampleSceneTest("layer-example") {}
};

TEST_F(layer_Example, TheTypedLayerTakesBothLinesOfTheScene) {
  const std::string whole = shell::testing::ReadFileText(LAYER_EXAMPLE_SCRIPT);
  const size_t scene = whole.find("# The layer bar, in a view of its own");
  ASSERT_NE(scene, std::string::npos);
  const size_t next = whole.find("\n# ", whole.find("dump out/layerbar.json", scene));
  ASSERT_NO_FATAL_FAILURE(PlayScene(whole.substr(scene, next == std::string::npos ? next : next - scene + 1)));
  const nlohmann::json dump = nlohmann::json::parse(shell::testing::ReadFileText("out/layerbar.json"));
  EXPECT_EQ(dump["layers"]["active"], "Notes");
  EXPECT_EQ(dump["layers"]["names"], (nlohmann::json{"Default", "Notes"}));
  std::vector<std::string> layers;
  for (const auto& e : dump["elements"]) layers.push_back(e["layer"]);
  EXPECT_EQ(layers, (std::vector<std::string>{"Notes", "Notes"}));
  std::vector<std::string> steps;
  for (const auto& step : dump["undo"]) steps.push_back(step["name"]);
  EXPECT_EQ(steps, (std::vector<std::string>{"Layer", "Layer", "Line", "Line"}))
      << "the move, the new layer, the two lines";
  EXPECT_EQ(Errors(), 0u);
}

}  // namespace
