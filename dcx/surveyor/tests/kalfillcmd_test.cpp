// The fill command as the user sees it: a click inside a region makes one fill element, its
// islands holes, as one undo step; a click where no region lies beeps and makes nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "drawcore/elements/rectangle.h"
#include "surveyorfixture.h"

namespace surveyor_testing {
namespace {

constexpr char kFill[] = "Fill_Command";

class surveyor_Fill : public SurveyorTest {
 protected:
  drawcore::Rectangle* AddRectangle(double x, double y, double w, double h) {
    return PutDirectly(drawcore::Rectangle::Create(G2dRect{{x, y}, w, h, 0}));
  }
  std::vector<nlohmann::json> Fills() {
    std::vector<nlohmann::json> fills;
    const nlohmann::json dump = Dump();
    for (const auto& element : dump["elements"])
      if (element["kind"] == "boundaryFill") fills.push_back(element);
    return fills;
  }
  std::string Svg() {
    std::filesystem::path file = std::filesystem::temp_directory_path() / "surveyor_fill_test.svg";
    std::string error;
    EXPECT_TRUE(Shell()->SaveSvg(file, &error)) << error;
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static ULONG References(IUnknown* element) {
    element->AddRef();
    return element->Release();
  }
};

TEST_F(surveyor_Fill, AClickInsideARegionMakesOneFillWithItsIslandsAsOneStep) {
  drawcore::Rectangle* outer = AddRectangle(10, 10, 40, 30);
  drawcore::Circle* island = AddCircle(30, 25, 5);
  const ULONG outerBefore = References(outer->Identity()), islandBefore = References(island->Identity());
  const size_t steps = UndoSteps();
  StartCommand(kFill);
  Click(15, 15);
  std::vector<nlohmann::json> fills = Fills();
  ASSERT_EQ(fills.size(), 1u);
  const nlohmann::json& geometry = fills[0]["geometry"];
  ASSERT_EQ(geometry["chains"].size(), 2u) << "the rectangle and its island";
  EXPECT_EQ(geometry["chains"][0].size(), 4u);
  EXPECT_EQ(geometry["chains"][1][0]["kind"], "arc");
  EXPECT_EQ(geometry["seed"], nlohmann::json::array({15.0, 15.0}));
  ASSERT_EQ(geometry["members"].size(), 2u);
  EXPECT_EQ(geometry["members"][0]["element"], outer->Id());
  EXPECT_EQ(geometry["members"][1]["element"], island->Id());
  EXPECT_EQ(geometry["members"][1]["flags"], 1 + 2 + 4 + 8);
  EXPECT_EQ(UndoSteps(), steps + 1);
  EXPECT_EQ(UndoNames().front(), L"Fill");
  const std::string svg = Svg();
  EXPECT_NE(svg.find("fill-rule=\"evenodd\""), std::string::npos);
  EXPECT_NE(svg.find(" A"), std::string::npos) << "the island drawn as arcs";
  EXPECT_EQ(References(outer->Identity()), outerBefore) << "every member released";
  EXPECT_EQ(References(island->Identity()), islandBefore);
  Click(30, 25);
  EXPECT_EQ(Fills().size(), 2u) << "the island filled too";
  EXPECT_EQ(UndoSteps(), steps + 2) << "a step per fill";
  ASSERT_TRUE(Undo());
  ASSERT_TRUE(Undo());
  EXPECT_TRUE(Fills().empty());
  EXPECT_EQ(UndoSteps(), steps);
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(surveyor_Fill, AClickWhereNoRegionLiesBeepsAndMakesNothing) {
  AddRectangle(10, 10, 20, 20);
  AddLine(50, 10, 70, 30);
  const size_t steps = UndoSteps();
  StartCommand(kFill);
  Click(40, 40);
  Click(60, 15);
  EXPECT_EQ(Beeps(), 2u);
  EXPECT_TRUE(Fills().empty());
  EXPECT_EQ(UndoSteps(), steps);
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(surveyor_Fill, AFillTheEngineRefusesLeavesTheDocumentAndEveryReferenceAsTheyWere) {
  drawcore::Rectangle* outer = AddRectangle(10, 10, 40, 30);
  const ULONG before = References(outer->Identity());
  const nlohmann::json elements = Dump()["elements"];
  const size_t steps = UndoSteps();
  StartCommand(kFill);
  FailEngineCall("PixCreateBoundaryFill");
  Click(15, 15);
  EXPECT_EQ(Dump()["elements"], elements);
  EXPECT_EQ(UndoSteps(), steps);
  EXPECT_EQ(References(outer->Identity()), before) << "the members released";
  EXPECT_EQ(ErrorsWith(E_FAIL), 1u) << "reported where it failed";
  Click(15, 15);
  EXPECT_EQ(Fills().size(), 1u) << "the next click fills";
}

}  // namespace
}  // namespace surveyor_testing
