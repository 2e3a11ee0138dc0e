// The example session's annotation scene, played as drawshell plays it after the house it
// annotates: the leader from the title to the wall and the balloon on the floor are in the
// dump attached, and the picture shows the arrowheads, the balloon and its number.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "shell/moduletest.h"
#include "shell/examplescenetest.h"
#include "shell/sessiontest.h"

namespace {

namespace fs = std::filesystem;

class callout_Example : public shell::testing::ExampleSceneTest<> {
 protected:
  static std::string ReadExample(const fs::path& file) { return shell::testing::ReadFileText(file); }
};

TEST_F(callout_Example, TheLeaderAndTheNumberedBalloonStayAttachedAndAreDrawn) {
  const std::string whole = ReadExample(CALLOUT_EXAMPLE_SCRIPT);
  const size_t house = whole.find("# Beside the house, the trim commands");
  const size_t scene = whole.find("# Back at the house, a leader and a balloon.");
  ASSERT_NE(house, std::string::npos);
  ASSERT_NE(scene, std::string::npos);
  ASSERT_NO_FATAL_FAILURE(PlayScene(whole.substr(0, house) + whole.substr(scene)));
  const nlohmann::json dump = nlohmann::json::parse(ReadExample("out/annotated.json"));
  std::map<long, std::string> kinds;
  for (const auto& e : dump["elements"]) kinds[e["id"]] = e["kind"];
  nlohmann::json leader, balloon;
  for (const auto& e : dump["elements"]) {
    if (e["kind"] == "leader") leader = e["geometry"];
    if (e["kind"] == "balloon") balloon = e["geometry"];
  }
  ASSERT_FALSE(leader.is_null());
  ASSERT_FALSE(balloon.is_null());
  EXPECT_EQ(kinds[leader["connect"]["element"]], "textBox");
  EXPECT_EQ(kinds[leader["start"]["element"]], "line");
  EXPECT_EQ(leader["connect"]["flags"], 44);
  EXPECT_EQ(kinds[balloon["start"]["element"]], "line");
  EXPECT_EQ(balloon["text"], "1");

  const std::string picture = ReadExample("out/annotated.svg");
  EXPECT_NE(picture.find("<g class=\"leader\">"), std::string::npos);
  EXPECT_NE(picture.find("<circle class=\"balloon-shape\" cx=\"20\" cy=\"4\" r=\"2\""), std::string::npos);
  EXPECT_NE(picture.find(">1</text>"), std::string::npos);
  // The leader and the balloon each end in a filled arrowhead.
  size_t arrows = 0;
  for (size_t at = picture.find("Z\" fill=\"currentColor\""); at != std::string::npos;
       at = picture.find("Z\" fill=\"currentColor\"", at + 1))
    ++arrows;
  EXPECT_GE(arrows, 2u);
}

// The balloon's scene: the select tool takes the balloon and the balloon property command's
// sheet makes it square; the dump holds the square balloon and the picture draws it.
TEST_F(callout_Example, TheBalloonPropertySheetMakesTheBalloonSquare) {
  const std::string whole = ReadExample(CALLOUT_EXAMPLE_SCRIPT);
  const size_t house = whole.find("# Beside the house, the trim commands");
  const size_t scene = whole.find("# Back at the house, a leader and a balloon.");
  const size_t after = whole.find("# Around the house, the offset commands");
  ASSERT_NE(house, std::string::npos);
  ASSERT_NE(scene, std::string::npos);
  ASSERT_NE(after, std::string::npos);
  ASSERT_NO_FATAL_FAILURE(PlayScene(whole.substr(0, house) + whole.substr(scene, after - scene)));
  const nlohmann::json dump = nlohmann::json::parse(ReadExample("out/balloonprops.json"));
  nlohmann::json balloon;
  for (const auto& e : dump["elements"])
    if (e["kind"] == "balloon") balloon = e["geometry"];
  ASSERT_FALSE(balloon.is_null());
  EXPECT_EQ(balloon["shape"], 3);
  EXPECT_EQ(balloon["text"], "1");
  EXPECT_NE(balloon["start"]["element"], 0) << "still attached to the floor";
  const std::string picture = ReadExample("out/balloonprops.svg");
  EXPECT_EQ(picture.find("<circle class=\"balloon-shape\""), std::string::npos);
  EXPECT_NE(picture.find("<path d=\"M 18 2 L 22 2 L 22 6 L 18 6 Z\""), std::string::npos) << "the square around the number";
  EXPECT_NE(picture.find(">1</text>"), std::string::npos);
}

}  // namespace
