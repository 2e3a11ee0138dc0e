// The example session measures a distance over three clicks and copies its total, then a
// length along an arc: the pictures show the labels, the dump's clipboard the copied text.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "shell/moduletest.h"
#include "surveyorfixture.h"

namespace surveyor_testing {
namespace {

class surveyor_Example : public shell::testing::ExampleSessionTest {};

TEST_F(surveyor_Example, TheMeasurementsShowTheirLabelsAndTheTotalIsOnTheClipboard) {
  ASSERT_EQ(Play(), 0) << Read("log.txt");
  const std::string total = [] {
    GUserText text;
    FormatUnit(UOM_TYPE_LENGTH, 30.0 + 40.0, text);
    return text.Utf8();
  }();
  const nlohmann::json measured = nlohmann::json::parse(Read("out/measured.json"));
  EXPECT_EQ(measured["clipboard"]["text"], total);
  EXPECT_NE(Read("out/measured.svg").find(">" + total + "</text>"), std::string::npos) << "the total's label is drawn";

  GUserText along;
  FormatUnit(UOM_TYPE_LENGTH, 10.0 * std::numbers::pi / 2, along);
  const nlohmann::json measuredAlong = nlohmann::json::parse(Read("out/measured_along.json"));
  ASSERT_GE(measuredAlong["display"]["labels"].size(), 2u);
  EXPECT_EQ(measuredAlong["display"]["labels"][1]["text"], along.Utf8()) << "a quarter of the arc's circle";
  EXPECT_NE(Read("out/measured_along.svg").find(">" + along.Utf8() + "</text>"), std::string::npos);
  EXPECT_EQ(measuredAlong["elements"].size(), measured["elements"].size() + 1) << "only the arc was added";
}

}  // namespace
}  // namespace surveyor_testing
