// The example session played by drawshell as a user runs it: right of the clipboard scene,
// three lines grouped, a long line brought in front of them, an area zoom on the lower-left
// corner, a pan, a fit and back to the view before it, with the grid shown.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "shell/moduletest.h"

namespace panzoom_testing {
namespace {

class panzoom_Example : public shell::testing::ExampleSessionTest {};

TEST_F(panzoom_Example, GroupsOrdersAndNavigatesTheLastScene) {
  const nlohmann::json dump = PlayedDump("out/navigation.json");
  const nlohmann::json& elements = dump["elements"];
  ASSERT_GE(elements.size(), 2u);
  const nlohmann::json& group = elements[elements.size() - 2];
  const nlohmann::json& front = elements.back();
  EXPECT_EQ(group["kind"], "group");
  EXPECT_EQ(group["geometry"]["members"].size(), 3u) << "the three short lines";
  EXPECT_EQ(front["kind"], "line") << "the long line brought to the front";
  const nlohmann::json& view = dump["view"];
  EXPECT_DOUBLE_EQ(view["scale"].get<double>(), 0.05) << "the area zoom's scale, back from the fit";
  EXPECT_NEAR(view["origin"][0].get<double>(), 1000, 1e-9) << "panned by one unit";
  EXPECT_NEAR(view["origin"][1].get<double>(), 0, 1e-9);
  EXPECT_EQ(view["rememberedViews"], 2) << "the area zoom's and the pan's; the fit's was returned to";
  EXPECT_EQ(view["gridDisplay"], true);
  EXPECT_DOUBLE_EQ(view["gridSpacing"].get<double>(), 5.0);
  const std::string picture = Read("out/navigation.svg");
  EXPECT_NE(picture.find("<g id=\"grid\""), std::string::npos) << "the grid shows";
  EXPECT_NE(picture.find("viewBox=\"1000 -30 40 30\""), std::string::npos) << "drawn from the view";
}

}  // namespace
}  // namespace panzoom_testing
