// The example session's layer bar scene, played as drawshell plays it: "Notes" typed into the
// bar becomes the active layer in one step, and the change layer command moves both lines of
// the scene onto it.
#include <gtest/gtest.h>

#include "layerfixture.h"
#include "shell/examplescenetest.h"

namespace {

using layer_Example = shell::testing::ExampleSceneTest<layer_testing::LayerTest>;

TEST_F(layer_Example, TheTypedLayerTakesBothLinesOfTheScene) {
  ASSERT_NO_FATAL_FAILURE(PlayExampleScene("# The layer bar, in a view of its own", "dump out/layerbar.json"));
  const nlohmann::json dump = nlohmann::json::parse(shell::testing::ReadFileText("out/layerbar.json"));
  EXPECT_EQ(dump["layers"]["active"], "Notes");
  EXPECT_EQ(dump["layers"]["names"], (nlohmann::json{"Default", "Notes"}));
  std::vector<std::string> layers;
  for (const auto& e : dump["elements"]) layers.push_back(e["layer"]);
  EXPECT_EQ(layers, (std::vector<std::string>{"Notes", "Notes"}));
  const std::vector<std::string> steps = shell::testing::StepNames(dump["undo"]);
  EXPECT_EQ(steps, (std::vector<std::string>{"Layer", "Layer", "Line", "Line"}))
      << "the move, the new layer, the two lines";
  EXPECT_EQ(Errors(), 0u);
}

}  // namespace
