// The example session measures a distance over three clicks and copies its total, then a
// length along an arc: the pictures show the labels, the dump's clipboard the copied text.
// Then it fills a rectangle around a circle and measures the area of the filled region, moves
// the rectangle's right side and updates the fill's boundary.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "shell/moduletest.h"
#include "surveyorfixture.h"

namespace surveyor_testing {
namespace {

class surveyor_Example : public shell::testing::ExampleSessionTest {};

TEST_F(surveyor_Example, TheMeasurementsShowTheirLabelsAndTheTotalIsOnTheClipboard) {
  const std::string total = [] {
    GUserText text;
    FormatUnit(UOM_TYPE_LENGTH, 30.0 + 40.0, text);
    return text.Utf8();
  }();
  const nlohmann::json measured = PlayedDump("out/measured.json");
  EXPECT_EQ(measured["clipboard"]["text"], total);
  EXPECT_NE(Read("out/measured.svg").find(">" + total + "</text>"), std::string::npos) << "the total's label is drawn";

  GUserText along;
  FormatUnit(UOM_TYPE_LENGTH, 10.0 * std::numbers::pi / 2, along);
  const nlohmann::json measuredAlong = PlayedDump("out/measured_along.json");
  ASSERT_GE(measuredAlong["display"]["labels"].size(), 2u);
  EXPECT_EQ(measuredAlong["display"]["labels"][1]["text"], along.Utf8()) << "a quarter of the arc's circle";
  EXPECT_NE(Read("out/measured_along.svg").find(">" + along.Utf8() + "</text>"), std::string::npos);
  EXPECT_EQ(measuredAlong["elements"].size(), measured["elements"].size() + 1) << "only the arc was added";
}

TEST_F(surveyor_Example, TheFillLeavesTheCircleAsAHoleAndTheAreaIsMeasuredWithoutIt) {
  const nlohmann::json filled = PlayedDump("out/filled.json");
  const nlohmann::json& fill = filled["elements"].back();
  ASSERT_EQ(fill["kind"], "boundaryFill");
  EXPECT_EQ(fill["geometry"]["chains"].size(), 2u) << "the rectangle and the circle";
  EXPECT_NE(Read("out/filled.svg").find("fill-rule=\"evenodd\""), std::string::npos);
  GUserText area;
  FormatUnit(UOM_TYPE_AREA, 60.0 * 40.0 - std::numbers::pi * 64.0, area);
  const nlohmann::json measured = PlayedDump("out/area.json");
  ASSERT_GE(measured["display"]["labels"].size(), 2u);
  EXPECT_EQ(measured["display"]["labels"][1]["text"], area.Utf8());
  EXPECT_EQ(measured["elements"], filled["elements"]) << "measuring changes nothing";
}

TEST_F(surveyor_Example, AfterASideMovesTheFillsUpdateReachesItAndKeepsTheHole) {
  const nlohmann::json updated = PlayedDump("out/fill_updated.json");
  const nlohmann::json* fill = nullptr;
  for (const auto& element : updated["elements"])
    if (element["kind"] == "boundaryFill") fill = &element;
  ASSERT_NE(fill, nullptr);
  const nlohmann::json& chains = (*fill)["geometry"]["chains"];
  ASSERT_EQ(chains.size(), 2u) << "the moved rectangle and the circle";
  double right = -1e30;
  for (const auto& curve : chains[0])
    for (const char* end : {"start", "end"}) right = std::max(right, curve[end][0].get<double>());
  EXPECT_DOUBLE_EQ(right, 1276.0) << "the fill reaches the moved side";
  EXPECT_EQ(updated["undo"][0]["textId"], 12606) << "the update is one step";
  EXPECT_NE(Read("out/fill_updated.svg").find("fill-rule=\"evenodd\""), std::string::npos);
}

}  // namespace
}  // namespace surveyor_testing
