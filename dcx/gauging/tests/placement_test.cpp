// Dimensions placed by the user, end to end: the smart command choosing its kind from the
// element clicked, the two-input commands measuring what was taken, the coordinate chain,
// undo steps, the right button, group creation and the pick list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <numbers>

#include "com/runtime.h"
#include "drawcore/app_interfaces.h"
#include "drawcore/elements/rectangle.h"
#include "gaugingfixture.h"
#include "prefkeeper/prefstessel.h"
#include "resfile/utf8.h"

namespace gauging_testing {
namespace {

constexpr long kPlacementUndoText = 12510;
constexpr long kPlacementCannotDimension = 12616;

// The length of the quadratic Bezier arc through poles a, b, c by Simpson's rule on its
// speed |B'(t)| = |2(1-t)(b-a) + 2t(c-b)|.
double SmartCurveLength(tagGPosition2d a, tagGPosition2d b, tagGPosition2d c) {
  auto speed = [&](double t) {
    return 2.0 * std::hypot((1 - t) * (b.x - a.x) + t * (c.x - b.x), (1 - t) * (b.y - a.y) + t * (c.y - b.y));
  };
  constexpr int kSteps = 2000;
  double sum = speed(0.0) + speed(1.0);
  for (int i = 1; i < kSteps; ++i) sum += (i % 2 ? 4.0 : 2.0) * speed(static_cast<double>(i) / kSteps);
  return sum / (3.0 * kSteps);
}

class gauging_Placement : public DimensionSession {
 protected:
  // The name of undo step 12510 as the resource library has it.
  std::wstring UndoText() {
    Begin("Dim_Smart_Command");
    std::wstring name;
    AddLine(0, 0, 10, 0);
    Click(5, 0);
    Click(5, 5);
    if (!UndoNames().empty()) name = UndoNames()[0];
    Fresh();
    return name;
  }
  // A distance placed between the parallel lines; then a new distance command (history
  // cleared) takes it and a third line, y = 50, and shows the new distance at (55, 35).
  void TakeThePlacedDistanceAndAThirdLine() {
    AddLine(10, 50, 40, 50);
    TakeParallelLines("Dim_Distance_Command");
    Click(50, 20);
    ASSERT_EQ(Dimensions().size(), 1u);
    session->StopActiveCommand();
    Begin("Dim_Distance_Command");
    Click(50, 20);  // the distance placed before
    Click(20, 50);
    Move(55, 35);
  }
  // Lines a (y = 10) and b (x = 10) meeting at (10, 10), and the right angle between them
  // placed by the angle command, which goes on running (the other elements come first).
  void PlaceTheRightAngle() {
    AddLine(10, 10, 40, 10);
    AddLine(10, 10, 10, 40);
    Begin("Dim_Angle_Command");
    Click(30, 10);
    Click(10, 30);
    Click(30, 30);
    ASSERT_EQ(Dimensions().size(), 1u);
  }
};

TEST_F(gauging_Placement, TheSmartDimensionTakesItsKindFromTheElementClickedAndMeasuresIt) {
  struct Case {
    const char* what;
    std::function<void()> draw;
    double x, y;  // a point of the element's curve
    const char* type;
    double value;
    std::vector<int> offered;  // the sub-kind buttons enabled
    double tolerance = 1e-6;
  } cases[] = {
      {"line", [this] { AddLine(10, 10, 40, 10); }, 25, 10, "lineLength", 30.0, {1307, 1305}},
      {"arc", [this] { AddArc(40, 30, 8, 0.0, std::numbers::pi / 2); }, 40, 38, "radius", 8.0,
       {1307, 1305, 1303, 1301}},
      {"circle", [this] { AddCircle(40, 30, 5); }, 45, 30, "diameter", 10.0, {1303, 1301}},
      {"ellipse", [this] { AddEllipse(40, 30, 10, 4); }, 50, 30, "majorAxis", 20.0, {1303}},
      {"elliptical arc", [this] { AddEllipticalArc(40, 30, 10, 4); }, 50, 30, "majorAxis", 20.0,
       {1303}},
      {"B-spline curve", [this] { AddCurve({10, 10}, {25, 30}, {40, 10}); }, 25, 20, "curveLength",
       SmartCurveLength({10, 10}, {25, 30}, {40, 10}), {1303}, 1e-4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.draw();
    Begin("Dim_Smart_Command");
    Move(c.x, c.y);
    Click(c.x, c.y);
    for (int button : {1307, 1305, 1303, 1301})
      EXPECT_EQ(Enabled(button), std::find(c.offered.begin(), c.offered.end(), button) != c.offered.end()) << button;
    Move(c.x + 3, c.y + 6);
    Click(c.x + 3, c.y + 6);
    const nlohmann::json dimension = OnlyDimension();
    EXPECT_EQ(dimension["geometry"]["type"], c.type);
    EXPECT_NEAR(ValueOf(dimension), c.value, c.tolerance);
    EXPECT_EQ(UndoSteps(), 1u);
    EXPECT_EQ(Errors(), 0u);
    Fresh();
  }
}

// A rectangle is located whole, but the smart dimension measures the side clicked, as the line
// it is: a length, the line's sub-kinds offered, one undo step each.
TEST_F(gauging_Placement, TheSmartDimensionMeasuresTheRectangleSideClickedAsALine) {
  PutDirectly(drawcore::Rectangle::Create(G2dRect{{10, 10}, 30, 20, 0}));
  const nlohmann::json rectangle = Elements("rectangle");
  ASSERT_EQ(rectangle.size(), 1u);
  struct Case {
    double x, y;  // on the side
    const char* side;
    double length;
  } cases[] = {{25, 10, "l0", 30.0}, {40, 22, "l1", 20.0}, {18, 30, "l2", 30.0}, {10, 14, "l3", 20.0}};
  Begin("Dim_Smart_Command");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.side);
    Move(c.x, c.y);
    Click(c.x, c.y);
    for (int button : {1307, 1305, 1303, 1301}) EXPECT_EQ(Enabled(button), button == 1307 || button == 1305) << button;
    Move(c.x + 3, c.y + 4);
    Click(c.x + 3, c.y + 4);
    const nlohmann::json placed = Dimensions();
    ASSERT_EQ(placed.size(), static_cast<size_t>(&c - cases + 1));
    const nlohmann::json& geometry = placed.back()["geometry"];
    EXPECT_EQ(geometry["type"], "lineLength");
    EXPECT_EQ(geometry["element"], rectangle[0]["id"]);
    EXPECT_EQ(geometry["member"], c.side);
    EXPECT_NEAR(ValueOf(placed.back()), c.length, 1e-6);
  }
  EXPECT_EQ(UndoSteps(), std::size(cases));
  EXPECT_EQ(Errors(), 0u);
  EXPECT_EQ(Beeps(), 0u);
}

TEST_F(gauging_Placement, EachSmartDimensionIsOneUndoStepThatUndoRemovesExactly) {
  const std::wstring name = UndoText();
  ASSERT_FALSE(name.empty());
  AddLine(10, 10, 40, 10);
  AddCircle(60, 40, 5);
  Begin("Dim_Smart_Command");
  Click(25, 10);
  Click(25, 20);
  Click(65, 40);
  Click(70, 50);
  EXPECT_EQ(Dimensions().size(), 2u);
  EXPECT_EQ(UndoNames(), (std::vector<std::wstring>{name, name}));
  ASSERT_TRUE(Undo());
  ASSERT_EQ(Dimensions().size(), 1u);
  EXPECT_EQ(Dimensions()[0]["geometry"]["type"], "lineLength");
  ASSERT_TRUE(Undo());
  EXPECT_TRUE(Dimensions().empty());
  EXPECT_EQ(Lines().size(), 1u) << "the measured elements stay";
}

TEST_F(gauging_Placement, ASubKindButtonChoosesWhatTheSmartDimensionMeasuresOnAnArc) {
  struct Case {
    int button;
    const char* type;
    double value;
  } cases[] = {{1307, "arcLength", 8.0 * std::numbers::pi / 2},
               {1305, "sweep", std::numbers::pi / 2},
               {1303, "radius", 8.0},
               {1301, "arcDiameter", 16.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    AddArc(40, 30, 8, 0.0, std::numbers::pi / 2);
    Begin("Dim_Smart_Command");
    Click(40, 38);
    Press(c.button);
    Move(46, 46);
    Click(46, 46);
    const nlohmann::json dimension = OnlyDimension();
    EXPECT_EQ(dimension["geometry"]["type"], c.type);
    EXPECT_NEAR(ValueOf(dimension), c.value, 1e-6);
    Fresh();
  }
}

TEST_F(gauging_Placement, ADiameterButtonOnALineIsNotOfferedAndCannotBeChosen) {
  AddLine(10, 10, 40, 10);
  Begin("Dim_Smart_Command");
  Click(25, 10);
  EXPECT_FALSE(Enabled(1301));
  std::string error;
  session->PressRibbonButton(1301, &error);  // not offered: the command does not hear it
  Click(25, 20);
  EXPECT_EQ(OnlyDimension()["geometry"]["type"], "lineLength") << "the length stays chosen";
}

TEST_F(gauging_Placement, TheTwoInputCommandsMeasureWhatWasTaken) {
  auto parallel = [this] { AddParallelLines(); };
  auto diagonal = [this] {  // 45 degrees apart
    AddLine(10, 10, 40, 10);
    AddLine(10, 10, 40, 40);
  };
  struct Case {
    const char* command;
    std::function<void()> draw;
    double x1, y1, x2, y2, x3, y3;  // the two inputs and the placement
    const char* type;
    int kind;
    double value;
  } cases[] = {
      // Two parallel lines 20 apart: their distance; their key points: the points' distance.
      {"Dim_Distance_Command", parallel, 20, 10, 20, 30, 50, 20, "distance", 1, 20.0},
      {"Dim_Distance_Command", parallel, 10, 10, 40, 30, 50, 20, "distance", 1, std::hypot(30.0, 20.0)},
      // Half (the default) shows the distance from the centre line.
      {"Dim_SymDiam_Command", parallel, 20, 10, 20, 30, 50, 20, "symmetricDiameter", 9, 20.0},
      {"Dim_Angle_Command", diagonal, 30, 10, 30, 30, 40, 25, "angle", 3, std::numbers::pi / 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " " + c.type);
    c.draw();
    Begin(c.command);
    for (auto [x, y] : {std::pair{c.x1, c.y1}, {c.x2, c.y2}, {c.x3, c.y3}}) {
      Move(x, y);
      Click(x, y);
    }
    const nlohmann::json dimension = OnlyDimension();
    EXPECT_EQ(dimension["geometry"]["type"], c.type);
    EXPECT_EQ(dimension["geometry"]["kind"], c.kind);
    EXPECT_NEAR(ValueOf(dimension), c.value, 1e-6);
    EXPECT_EQ(UndoSteps(), 1u);
    Fresh();
  }
}

TEST_F(gauging_Placement, TheFirstKeyPointTakenAgainIsNotTheSecondInputOfADistance) {
  AddParallelLines();
  Begin("Dim_Distance_Command");
  Move(10, 10);
  Click(10, 10);
  const std::wstring secondPrompt = Prompt();
  Move(10, 10.1);
  Click(10, 10.1);
  EXPECT_TRUE(Dimensions().empty());
  EXPECT_EQ(Prompt(), secondPrompt) << "still asking for the second input";
  Move(40, 30);
  Click(40, 30);
  Move(50, 20);
  Click(50, 20);
  EXPECT_NEAR(ValueOf(OnlyDimension()), std::hypot(30.0, 20.0), 1e-6);
}

// With group creation the angle just placed is the next angle's first input; the engine
// refuses an angle against a dimension, so the angle is retried against the element the last
// angle was measured to.
TEST_F(gauging_Placement, AnAngleTheEngineRefusesIsRetriedOnceWithThePreviousAnglesElement) {
  AddLine(50, 20, 70, 50);  // c
  PlaceTheRightAngle();
  Click(60, 35);
  Move(45, 45);
  Click(45, 45);
  ASSERT_EQ(Dimensions().size(), 2u);
  EXPECT_NEAR(ValueOf(Dimensions()[1]), std::atan2(20.0, 30.0), 1e-6) << "c against b";
  EXPECT_EQ(MessageBoxes(kPlacementCannotDimension), 0u);
}

TEST_F(gauging_Placement, AnAngleRefusedTwiceGivesTheLastInputBackAndTellsTheUser) {
  AddLine(50, 10, 50, 40);  // d: parallel to b
  PlaceTheRightAngle();
  const size_t steps = UndoSteps();
  const std::wstring secondPrompt = Prompt();
  Click(50, 25);
  EXPECT_EQ(MessageBoxes(kPlacementCannotDimension), 1u);
  EXPECT_EQ(Dimensions().size(), 1u);
  EXPECT_EQ(Prompt(), secondPrompt) << "the second input is asked for again";
  EXPECT_EQ(Errors(), 0u);
  session->StopActiveCommand();
  EXPECT_EQ(UndoSteps(), steps) << "nothing is left behind";
}

// A pair the engine refuses, and a placement call that fails for any other reason, place
// nothing: the user is told, the second input is asked for again, nothing is recorded.
TEST_F(gauging_Placement, APairTheEngineCannotDimensionPlacesNothingAndLeavesNoStep) {
  struct Case {
    const char* what;
    const char* command;
    double x0, y0, x1, y1;  // the second line (the first: y = 10 from x = 10 to 40)
    const char* failing;    // an engine call made to fail, or null
  } cases[] = {
      {"parallel lines have no angle", "Dim_Angle_Command", 10, 20, 40, 20, nullptr},
      {"crossing lines have no distance", "Dim_Distance_Command", 10, 0, 40, 30, nullptr},
      {"the engine fails", "Dim_Distance_Command", 10, 20, 40, 20, "PixPlaceDistanceDimension"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AddLine(10, 10, 40, 10);
    AddLine(c.x0, c.y0, c.x1, c.y1);
    Begin(c.command);
    Click(30, 10);
    const std::wstring secondPrompt = Prompt();
    if (c.failing) FailEngineCall(c.failing, E_OUTOFMEMORY);
    Click(c.x0 + 5, c.y0 + (c.y1 - c.y0) / 6);
    EXPECT_EQ(MessageBoxes(kPlacementCannotDimension), 1u);
    EXPECT_TRUE(Dimensions().empty());
    EXPECT_EQ(Prompt(), secondPrompt) << "the second input is asked for again";
    session->StopActiveCommand();
    EXPECT_FALSE(Doc()->Undo().GroupOpen());
    EXPECT_EQ(UndoSteps(), 0u);
    Fresh();
  }
}

// The restart's rollback refused by the engine is reported once; the dimension in dynamics is
// gone all the same and the next group opens.
TEST_F(gauging_Placement, AFailingRollbackIsReportedAndLeavesNoOpenGroup) {
  TakeThePlacedDistanceAndAThirdLine();
  FailEngineCall("EngRollbackSteps", E_UNEXPECTED);
  RightClick(55, 35);
  EXPECT_EQ(Errors(), 1u) << "reported";
  ASSERT_TRUE(Doc()->Undo().GroupOpen()) << "the next step is open while the command runs";
  session->StopActiveCommand();
  EXPECT_FALSE(Doc()->Undo().GroupOpen());
  EXPECT_EQ(Dimensions().size(), 1u) << "the distance in dynamics is gone all the same";
}

TEST_F(gauging_Placement, AngleAxisTwoWithTwoArcsBecomesTheThreePointAngleWhichRefusesALine) {
  AddArc(20, 20, 5, 0.0, std::numbers::pi);
  AddArc(50, 20, 5, 0.0, std::numbers::pi);
  AddLine(10, 50, 60, 50);
  AddCircle(35, 45, 2);
  Begin("Dim_Angle_Command");
  Choose(IDC_DIM_AXIS_SET, "#1");
  Click(20, 25);
  Click(50, 25);
  EXPECT_TRUE(Dimensions().empty());
  const std::wstring thirdPrompt = Prompt();
  Click(30, 50);  // a line: refused
  EXPECT_EQ(Prompt(), thirdPrompt);
  EXPECT_TRUE(Dimensions().empty());
  Click(37, 45);
  Move(35, 30);
  Click(35, 30);
  const nlohmann::json dimension = OnlyDimension();
  EXPECT_EQ(dimension["geometry"]["type"], "angular");
}

TEST_F(gauging_Placement, ACoordinateChainsOriginIsItsOwnStepAndAChainContinuesFromAnExistingCoordinate) {
  AddLine(10, 10, 10, 40);
  AddLine(30, 10, 30, 40);
  AddLine(50, 10, 50, 40);
  Begin("Dim_Coord_Command");
  Click(10, 25);
  Move(10, 5);
  Click(10, 5);  // the origin placed
  EXPECT_EQ(UndoSteps(), 1u);
  Click(30, 25);
  Move(30, 5);
  Click(30, 5);
  EXPECT_EQ(UndoSteps(), 2u);
  nlohmann::json dimensions = Dimensions();
  ASSERT_EQ(dimensions.size(), 2u);
  EXPECT_NEAR(ValueOf(dimensions[0]), 0.0, 1e-6);
  EXPECT_NEAR(ValueOf(dimensions[1]), 20.0, 1e-6);
  session->StopActiveCommand();
  Begin("Dim_Coord_Command");
  Click(30, 5);  // the coordinate placed before
  Click(50, 25);
  Move(50, 5);
  Click(50, 5);
  dimensions = Dimensions();
  ASSERT_EQ(dimensions.size(), 3u);
  EXPECT_NEAR(ValueOf(dimensions[2]), 40.0, 1e-6) << "measured from the chain's origin";
}

TEST_F(gauging_Placement, AJogPointIsAskedForWhileTheDimensionNeedsOne) {
  AddArc(40, 30, 8, 0.0, std::numbers::pi / 2);
  Begin("Dim_Smart_Command");
  Press(1248);
  Click(40, 38);
  Move(50, 45);
  const std::wstring placePrompt = Prompt();
  Click(50, 45);
  EXPECT_EQ(UndoSteps(), 0u) << "not committed before the jog point";
  EXPECT_NE(Prompt(), placePrompt);
  Move(55, 50);
  Click(55, 50);
  EXPECT_EQ(OnlyDimension()["geometry"]["jog"], true);
  EXPECT_EQ(UndoSteps(), 1u);
}

TEST_F(gauging_Placement, HalfFullReachesOnlySymmetricDiameters) {
  AddParallelLines();
  Begin("Dim_SymDiam_Command");
  Press(20290);
  Click(20, 10);
  Click(20, 30);
  Click(50, 20);
  EXPECT_EQ(OnlyDimension()["geometry"]["halfFull"], true);
  EXPECT_NEAR(ValueOf(OnlyDimension()), 40.0, 1e-6) << "full: across the centre line";
  session->StopActiveCommand();
  Fresh();
  AddParallelLines();
  Begin("Dim_Distance_Command");
  EXPECT_FALSE(Enabled(20290));
  Click(20, 10);
  Click(20, 30);
  Click(50, 20);
  EXPECT_FALSE(OnlyDimension()["geometry"].contains("halfFull"));
}

// Group creation (on by default: the key is missing): the dimension just committed is the
// first input of the next one, so the command asks for the second input.
TEST_F(gauging_Placement, ACommittedDistanceIsTheFirstElementOfTheNextOne) {
  struct Case {
    const char* command;
    double x1, y1, x2, y2;  // the two inputs; the dimension goes at (50, 20)
  } cases[] = {{"Dim_Distance_Command", 20, 10, 20, 30},
               {"Dim_SymDiam_Command", 20, 10, 20, 30},
               {"Dim_Angle_Command", 30, 10, 25, 25}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    AddParallelLines();
    AddLine(10, 10, 40, 40);  // across both
    AddLine(10, 50, 40, 50);
    Begin(c.command);
    const std::wstring firstPrompt = Prompt();
    Click(c.x1, c.y1);
    const std::wstring secondPrompt = Prompt();
    Click(c.x2, c.y2);
    Click(50, 20);
    ASSERT_EQ(Dimensions().size(), 1u);
    EXPECT_EQ(Prompt(), secondPrompt) << "the dimension just placed is the first input";
    EXPECT_NE(Prompt(), firstPrompt);
    Fresh();
  }
}

TEST_F(gauging_Placement, WithGroupCreationDisabledTheNextDimensionStartsFromNothing) {
  LPOLESTR progId = nullptr;
  ASSERT_EQ(ProgIDFromCLSID(CLSID_VexApplication, &progId), S_OK) << "the application has a program id";
  const std::string key = "Software\\Norvel\\Applications\\" + resfile::WideToUtf8Lossy(progId) +
                          "\\PrefSets\\DimensionBehavior";
  CoTaskMemFree(progId);
  std::string error;
  ASSERT_TRUE(session->SetRegistryValue(HKEY_CURRENT_USER, key, "DisableGroupCreation", "1", true, &error)) << error;
  AddParallelLines();
  Begin("Dim_Distance_Command");
  const std::wstring firstPrompt = Prompt();
  Click(20, 10);
  Click(20, 30);
  Click(50, 20);
  EXPECT_EQ(Dimensions().size(), 1u);
  EXPECT_EQ(Prompt(), firstPrompt);
}

TEST_F(gauging_Placement, ARightClickWithNothingTakenClosesAndReopensTheStepAndNothingStays) {
  TakeParallelLines("Dim_Distance_Command");
  RightClick(50, 20);
  EXPECT_TRUE(Dimensions().empty());
  EXPECT_EQ(UndoSteps(), 0u);
  Click(20, 10);
  Click(20, 30);
  Click(50, 20);
  EXPECT_EQ(Dimensions().size(), 1u) << "the command places again after the restart";
}

TEST_F(gauging_Placement, ARightClickAfterTakingAnExistingDimensionRollsItsStepBack) {
  TakeThePlacedDistanceAndAThirdLine();
  RightClick(55, 35);
  EXPECT_EQ(Dimensions().size(), 1u) << "the distance in dynamics is gone";
  EXPECT_EQ(UndoSteps(), 0u) << "its step is rolled back";
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(gauging_Placement, APauseOverSeveralElementsShowsThePickListCursorAndAnEntryTakesItsElement) {
  ASSERT_EQ(KalPrefsTessel().SetToleranceZone(5), S_OK);
  AddLine(10, 10, 40, 10);
  AddCircle(25, 15, 5);  // touches the line at (25, 10)
  Begin("Dim_Smart_Command");
  Move(25, 10);
  session->Wait(800);
  EXPECT_EQ(Cursor(), 1041);
  Click(25, 10);
  std::string error;
  ASSERT_TRUE(session->Pick(2, &error)) << error;
  Move(30, 25);
  Click(30, 25);
  EXPECT_EQ(OnlyDimension()["geometry"]["type"], "diameter");
}

}  // namespace
}  // namespace gauging_testing

namespace gauging_testing {
namespace {

class gauging_Driving : public DimensionSession {};

TEST_F(gauging_Driving, ADrivingLengthKeepsItsValueWhenTheLinesEndIsDraggedWithTheSelectTool) {
  AddLine(10, 10, 40, 10);  // dimensioned
  AddLine(10, 40, 40, 40);  // not: the same drag stretches it
  Begin("Dim_Smart_Command");
  ASSERT_TRUE(Checked(1228)) << "driving is on";
  Click(25, 10);
  Click(25, 15);
  ASSERT_EQ(OnlyDimension()["geometry"]["driving"], true);
  session->StopActiveCommand();
  StartCommand("KALNWArrow_Command");
  auto length = [this](int index) {
    const auto line = Lines()[index];
    const auto [x0, y0] = shell::testing::Start(line);
    const auto [x1, y1] = shell::testing::End(line);
    return std::hypot(x1 - x0, y1 - y0);
  };
  for (double y : {40.0, 10.0}) {
    Click(25, y);
    session->Drag(40, y, 48, y + 6, 8);
  }
  EXPECT_NEAR(length(1), std::hypot(38.0, 6.0), 1e-6) << "the free line's end followed the pointer";
  EXPECT_NEAR(length(0), 30.0, 1e-6) << "the solver holds the dimensioned length";
}

}  // namespace
}  // namespace gauging_testing

namespace gauging_testing {
namespace {

class gauging_Anchored : public DimensionSession {};

// With sensing where two elements meet, a click on the crossing is that point, not a pick
// between the two lines; the anchor is that point, not the first line as a whole (from which
// the distance would be taken square to the line).
TEST_F(gauging_Anchored, TheAnchoredDistanceRunsFromTheCrossing) {
  ASSERT_EQ(KalPrefsTessel().SetShowRelationship(0, 1), S_OK);
  AddLine(10, 10, 40, 40);
  AddLine(10, 40, 40, 10);
  AddLine(50, 10, 50, 40);
  Begin("Dim_Distance_Command");
  Move(25, 25);
  Click(25, 25);
  EXPECT_EQ(session->Events().OfType("pickList").size(), 0u);
  Move(50, 40);
  Click(50, 40);
  Move(40, 50);
  Click(40, 50);
  const nlohmann::json dimension = OnlyDimension();
  EXPECT_EQ(dimension["geometry"]["type"], "distance");
  EXPECT_NEAR(ValueOf(dimension), std::hypot(25.0, 15.0), 1e-6) << dimension.dump();
}

}  // namespace
}  // namespace gauging_testing
