// The symbols scene of the example session, played as drawshell plays it.
#include <gtest/gtest.h>

#include <filesystem>

#include "shell/examplescenetest.h"
#include "stampverbsfixture.h"

namespace {

using stampverbs_Example = shell::testing::ExampleSceneTest<stampverbs_testing::StampVerbsSession>;

TEST_F(stampverbs_Example, SavesASymbolFileAndConvertsAPlacedSymbolToPlainElements) {
  // A fatal failure inside the helper would only leave the helper; the macro ends this test too,
  // before it parses files the scene did not write.
  ASSERT_NO_FATAL_FAILURE(PlayExampleScene("# Symbols (stampverbs.dcx)", "save out/symbols.svg"));
  EXPECT_EQ(KindsInFile("out/valve.sym"),
            (std::vector<std::string>{"line", "line"}));
  const nlohmann::json saved = nlohmann::json::parse(shell::testing::ReadFileText("out/symbol_file.json"));
  EXPECT_EQ(saved["elements"].size(), 2u);
  EXPECT_EQ(saved["selectSet"].size(), 2u) << "the selection as before";
  const nlohmann::json dump = nlohmann::json::parse(shell::testing::ReadFileText("out/symbols.json"));
  std::vector<std::pair<double, double>> starts;
  for (const auto& e : dump["elements"]) {
    EXPECT_EQ(e["kind"], "line");
    starts.push_back(shell::testing::Start(e));
  }
  // The last two starts are the first two shifted by (15, 25): 2110 + 15 = 2125, 2150 + 15 = 2165
  // and 10 + 25 = 35. Comparing whole vectors also fixes the order of the elements in the dump.
  EXPECT_EQ(starts, (std::vector<std::pair<double, double>>{{2110, 10}, {2150, 10}, {2125, 35}, {2165, 35}}));
  EXPECT_EQ(dump["relationships"].size(), 8u) << "the copies are related as the file's elements";
  EXPECT_EQ(dump["undo"][0]["name"], "Convert Symbol to Graphics");
  EXPECT_TRUE(std::filesystem::exists("out/symbols.svg"));
  EXPECT_EQ(Errors(), 0u);
}

}  // namespace
