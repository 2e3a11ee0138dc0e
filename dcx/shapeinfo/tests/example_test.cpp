// The example session played by drawshell as a user runs it: right of the other scenes, the
// select tool takes a line and the line properties command's sheet moves its end, colours it
// and gives it a set of user attributes; one undo takes the whole step back.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "shell/moduletest.h"

namespace {

class shapeinfo_Example : public shell::testing::ExampleSessionTest {};

TEST_F(shapeinfo_Example, TheLinePropertiesSheetMovesTheEndColoursTheLineAndAddsASetAsOneStep) {
  const nlohmann::json before = PlayedDump("out/properties_before.json");
  const nlohmann::json after = PlayedDump("out/properties.json");
  const nlohmann::json undone = PlayedDump("out/properties_undone.json");
  ASSERT_EQ(after["selectSet"].size(), 1u);
  const long id = after["selectSet"][0];
  nlohmann::json line;
  for (const auto& element : after["elements"])
    if (element["id"] == id) line = element;
  ASSERT_EQ(line["kind"], "line");
  EXPECT_EQ(line["geometry"]["start"], nlohmann::json::array({610.0, 10.0}));
  EXPECT_EQ(line["geometry"]["end"], nlohmann::json::array({650.0, 20.0}));
  EXPECT_EQ(line["symbology"]["color"], 0xFF0000) << "blue";
  ASSERT_EQ(line["attributeSets"].size(), 1u);
  const nlohmann::json& set = line["attributeSets"][0];
  EXPECT_EQ(set["name"], "Survey");
  ASSERT_EQ(set["attributes"].size(), 1u);
  EXPECT_EQ(set["attributes"][0]["name"], "Height");
  EXPECT_EQ(set["attributes"][0]["value"], 2.5);
  ASSERT_FALSE(after["undo"].empty());
  EXPECT_EQ(after["undo"][0]["name"], "Line Properties");
  EXPECT_EQ(after["undo"].size(), before["undo"].size() + 1) << "one step";
  EXPECT_EQ(undone["elements"], before["elements"]) << "one undo takes the whole step back";
  EXPECT_EQ(undone["undo"], before["undo"]);
}

}  // namespace
