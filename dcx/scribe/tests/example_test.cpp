// The example session's text properties scene, played as drawshell plays it after the title
// it changes: the title's box gains a border and larger characters, in one undo step, and the
// picture shows both.
#include <gtest/gtest.h>


#include "shell/moduletest.h"
#include "shell/examplescenetest.h"
#include "shell/sessiontest.h"

namespace {

using scribe_Example = shell::testing::ExampleSceneTest<>;

TEST_F(scribe_Example, TheTitleGainsABorderAndLargerCharactersThroughItsSheet) {
  const std::string whole = shell::testing::ReadFileText(SCRIBE_EXAMPLE_SCRIPT);
  const size_t house = whole.find("start Line_Command");
  const size_t scene = whole.find("# Back at the title, its text properties");
  ASSERT_NE(house, std::string::npos);
  ASSERT_NE(scene, std::string::npos);
  // The title as it is just before the command runs, selected as it is after.
  std::string properties = whole.substr(scene);
  properties.insert(properties.find("start KalTxtPropCmd"), "dump out/title.json\nsave out/title.svg\n");
  ASSERT_NO_FATAL_FAILURE(PlayScene(whole.substr(0, house) + properties));
  auto title = [](const char* file) {
    const nlohmann::json dump = nlohmann::json::parse(shell::testing::ReadFileText(file));
    for (const auto& e : dump["elements"])
      if (e["kind"] == "textBox") return e["geometry"];
    return nlohmann::json();
  };
  const nlohmann::json before = title("out/title.json"), after = title("out/titled.json");
  ASSERT_FALSE(after.is_null());
  EXPECT_FALSE(before["box"]["border"]);
  EXPECT_TRUE(after["box"]["border"]);
  EXPECT_EQ(after["box"]["borderType"], 2) << "the rounded rectangle";
  EXPECT_EQ(after["text"], "Small cottage");
  for (const auto& run : after["runs"]) EXPECT_DOUBLE_EQ(static_cast<double>(run["format"]["size"]), 4.0);
  EXPECT_TRUE(after["runs"][0]["format"]["bold"]) << "what was not changed stays";
  const nlohmann::json dump = nlohmann::json::parse(shell::testing::ReadFileText("out/titled.json"));
  EXPECT_EQ(dump["undo"][0]["name"], "Text Properties");

  const std::string picture = shell::testing::ReadFileText("out/titled.svg");
  const std::string plain = shell::testing::ReadFileText("out/title.svg");
  auto paths = [](const std::string& svg) {
    size_t count = 0;
    for (size_t at = svg.find("<path "); at != std::string::npos; at = svg.find("<path ", at + 1)) ++count;
    return count;
  };
  EXPECT_EQ(paths(picture), paths(plain) + 1) << "the border is drawn";
  EXPECT_NE(plain.find("scale(0.03 -0.03)"), std::string::npos) << "characters 3 high before";
  EXPECT_NE(picture.find("scale(0.04 -0.04)"), std::string::npos) << "and 4 high after";
}

}  // namespace
