// The example session's dimension scene, played as drawshell plays it: the floor's length
// with the precision chosen and the angle between floor and roof are in the dump with their
// values, and the picture shows their texts; the floor's dimension given a new value through
// the modify command's ribbon makes the floor follow.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "gaugingfixture.h"
#include "shell/moduletest.h"
#include "shell/examplescenetest.h"

namespace gauging_testing {
namespace {

namespace fs = std::filesystem;

class gauging_Example : public shell::testing::ExampleSceneTest<DimensionSession> {
 protected:
  static std::string Read(const fs::path& file) { return shell::testing::ReadFileText(file); }
};

TEST_F(gauging_Example, TheExampleDimensionsTheFloorAndTheRoofAngle) {
  // The dimension scene stands on its own: it sets its view and draws what it dimensions.
  ASSERT_NO_FATAL_FAILURE(PlayExampleScene("# Right of the fillet scene, the dimension commands"));
  const nlohmann::json dump = nlohmann::json::parse(Read("out/dimensioned.json"));
  std::vector<nlohmann::json> dimensions;
  for (const auto& e : dump["elements"])
    if (e["kind"] == "dimension") dimensions.push_back(e["geometry"]);
  ASSERT_EQ(dimensions.size(), 2u);
  EXPECT_EQ(dimensions[0]["type"], "lineLength");
  EXPECT_NEAR(dimensions[0]["value"].get<double>(), 50.0, 1e-9);
  EXPECT_EQ(dimensions[0]["text"], "50.00") << "two decimals, as chosen";
  EXPECT_EQ(dimensions[1]["kind"], 3);
  EXPECT_NEAR(dimensions[1]["value"].get<double>(), std::atan2(30.0, 40.0), 1e-9);
  const std::string picture = Read("out/dimensioned.svg");
  for (const auto& d : dimensions)
    EXPECT_NE(picture.find(d["text"].get<std::string>()), std::string::npos) << d["text"];

  // Then the floor's dimension is selected and given 65 in the modify command's ribbon: the
  // floor follows, the dump and the picture show the new size.
  const nlohmann::json after = nlohmann::json::parse(Read("out/redimensioned.json"));
  std::vector<nlohmann::json> lines, remeasured;
  for (const auto& e : after["elements"]) {
    if (e["kind"] == "line") lines.push_back(e["geometry"]);
    if (e["kind"] == "dimension") remeasured.push_back(e["geometry"]);
  }
  ASSERT_EQ(remeasured.size(), 2u);
  ASSERT_GE(lines.size(), 1u);
  const nlohmann::json& floor = lines[0];
  EXPECT_NEAR(std::hypot(floor["end"][0].get<double>() - floor["start"][0].get<double>(),
                         floor["end"][1].get<double>() - floor["start"][1].get<double>()),
              65.0, 1e-9);
  EXPECT_NEAR(remeasured[0]["value"].get<double>(), 65.0, 1e-9);
  EXPECT_EQ(remeasured[0]["text"], "65.00");
  EXPECT_EQ(after["undo"][0]["name"], "Modify Dimension");
  const std::string redrawn = Read("out/redimensioned.svg");
  EXPECT_NE(redrawn.find("65.00"), std::string::npos);
}

}  // namespace
}  // namespace gauging_testing
