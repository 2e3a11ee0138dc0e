// Modify boundary as the user sees it: with a fill selected, the ribbon's update button gives
// the fill the region found again around its seed point, as one undo step; a fill whose
// region is no longer closed keeps its boundary.
#include <gtest/gtest.h>

#include <cmath>

#include "drawcore/document.h"
#include "drawcore/elements/line.h"
#include "drawcore/select_set.h"
#include "drawcore/elements/rectangle.h"
#include "surveyorfixture.h"
#include "verbframe/kalribbon.h"

namespace surveyor_testing {
namespace {

constexpr int kUpdateButton = 1592;

class surveyor_ModBoundary : public SurveyorTest {
 protected:
  // Long top and bottom lines crossed by a left and a right line: the fill's region lies
  // between them.
  void Drawing() {
    AddLine(5, 10, 70, 10);
    AddLine(5, 30, 70, 30);
    AddLine(10, 5, 10, 35);
    right = AddLine(40, 5, 40, 35);
    std::string error;
    ASSERT_TRUE(Shell()->Start("Fill_Command", "", &error)) << error;
    Click(20, 20);
    session->Key(VK_ESCAPE);  // the fill command ends: what follows is no part of its group
    fill = Doc()->Elements().back();
    ASSERT_STREQ(fill->KindName(), "boundaryFill");
  }
  void UpdateFill() {
    Doc()->Selection()->Add(fill->Identity());
    std::string error;
    ASSERT_TRUE(Shell()->Start("ModifyBoundary_Command", "", &error)) << error;
    ASSERT_TRUE(Shell()->PressRibbonButton(kUpdateButton, &error)) << error;
  }
  // The x extent of the fill's enclosing chain.
  std::pair<double, double> FillWidth() {
    // Rounded to the tolerance the search keeps points to.
    auto round = [](double v) { return std::round(v * 1e6) / 1e6; };
    double low = 1e30, high = -1e30;
    const nlohmann::json dump = Dump();
    for (const auto& element : dump["elements"])
      if (element["kind"] == "boundaryFill")
        for (const auto& curve : element["geometry"]["chains"][0])
          for (const char* end : {"start", "end"}) {
            low = std::min(low, curve[end][0].get<double>());
            high = std::max(high, curve[end][0].get<double>());
          }
    return {round(low), round(high)};
  }
  // The right line moved to x as one step of the user's.
  void MoveRightLine(double x) {
    Doc()->Undo().BeginGroup(1, L"Move");
    right->SetStartPoint(x, 5);
    right->SetEndPoint(x, 35);
    Doc()->Undo().EndGroup(false);
  }
  drawcore::Line* right = nullptr;
  drawcore::Element* fill = nullptr;
};

TEST_F(surveyor_ModBoundary, TheUpdateButtonGivesTheFillTheRegionFoundAgainAtItsSeedAsOneStep) {
  Drawing();
  EXPECT_EQ(FillWidth(), (std::pair<double, double>{10, 40}));
  MoveRightLine(50);
  const size_t steps = UndoSteps();
  UpdateFill();
  EXPECT_EQ(FillWidth(), (std::pair<double, double>{10, 50})) << "the fill follows the moved line";
  EXPECT_EQ(UndoSteps(), steps + 1);
  EXPECT_EQ(UndoNames().front(), L"Modify");
  ASSERT_TRUE(Undo());
  EXPECT_EQ(FillWidth(), (std::pair<double, double>{10, 40})) << "undo gives the old boundary back";
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(surveyor_ModBoundary, AFillWhoseRegionOpenedKeepsItsBoundaryAndMakesNoStep) {
  Drawing();
  MoveRightLine(80);  // beyond the long lines: the region is open on the right
  const size_t steps = UndoSteps();
  UpdateFill();
  EXPECT_EQ(FillWidth(), (std::pair<double, double>{10, 40}));
  EXPECT_EQ(UndoSteps(), steps);
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(surveyor_ModBoundary, DraggingTheSeedMakesTheRegionAtTheReleasePointTheBoundaryAsOneStep) {
  Drawing();
  AddLine(60, 5, 60, 35);
  Doc()->Selection()->Add(fill->Identity());
  StartCommand("KALNWArrow_Command");
  const size_t steps = UndoSteps();
  session->Drag(20, 20, 50, 20, 3);
  EXPECT_EQ(FillWidth(), (std::pair<double, double>{40, 60})) << "the region around the release point";
  EXPECT_EQ(Elements("boundaryFill")[0]["geometry"]["seed"], nlohmann::json::array({50.0, 20.0}));
  ASSERT_EQ(UndoSteps(), steps + 1);
  EXPECT_EQ(UndoNames().front(), L"Move Boundary");
  session->Drag(50, 20, 65, 20, 3);
  EXPECT_EQ(FillWidth(), (std::pair<double, double>{40, 60})) << "an open area changes nothing";
  EXPECT_EQ(UndoSteps(), steps + 1);
  ASSERT_TRUE(Undo());
  EXPECT_EQ(FillWidth(), (std::pair<double, double>{10, 40}));
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(surveyor_ModBoundary, OverTheSeedOfASingleSelectedFillTheMoveSeedCursorShows) {
  Drawing();
  Doc()->Selection()->Add(fill->Identity());
  StartCommand("KALNWArrow_Command");
  auto cursor = [&] { return Dump()["display"]["cursor"]; };
  Move(20, 20);
  EXPECT_EQ(cursor(), 8006) << "over the seed handle";
  Move(30, 25);
  EXPECT_NE(cursor(), 8006) << "inside the fill, away from its seed";
  Move(20, 20);
  EXPECT_EQ(cursor(), 8006);
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(surveyor_ModBoundary, ThePatternRibbonFollowsThePatternTypeTheSelectedFillsShare) {
  struct Case {
    std::vector<LONG> types;
    UINT awake;  // a control of the ribbon awake (0: none)
  };
  constexpr UINT kHatch = 1556, kNamed = 1551;
  for (const Case& c : {Case{{2, 2}, kHatch}, Case{{2, 2, 3}, 0}, Case{{3}, kNamed}, Case{{0, 0}, 0}}) {
    NewSession();
    double x = 10;
    for (LONG type : c.types) {
      PutDirectly(drawcore::Rectangle::Create(G2dRect{{x, 10}, 20, 20, 0}));
      ASSERT_EQ(ActiveFillStyle()->SetPattern(type, L""), S_OK);
      StartCommand("Fill_Command");
      Click(x + 5, 15);
      session->Key(VK_ESCAPE);
      Doc()->Selection()->Add(Doc()->Elements().back()->Identity());
      x += 30;
    }
    StartCommand("ModifyBoundary_Command");
    for (UINT control : {kHatch, kNamed})
      EXPECT_EQ(KalRibbon::AwakeWith(control) != nullptr, control == c.awake) << c.types.size() << " fills";
    session->Key(VK_ESCAPE);
    EXPECT_EQ(KalRibbon::AwakeWith(kHatch), nullptr);
    EXPECT_EQ(KalRibbon::AwakeWith(kNamed), nullptr);
  }
}

}  // namespace
}  // namespace surveyor_testing
