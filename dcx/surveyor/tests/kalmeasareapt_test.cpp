// Measure area by point as the user sees it: the region around a click (found by the boundary
// search) or a clicked closed element, its area less its islands and its perimeter in the
// label block, Shift to keep regions and total them, Tab and the copy letter.
#include <gtest/gtest.h>

#include <cmath>

#include "drawcore/elements/rectangle.h"
#include "verbframe/vexselectioncontrol.h"
#include "prefkeeper/prefscolor.h"
#include "prefkeeper/prefstessel.h"
#include "surveyorfixture.h"

namespace surveyor_testing {
namespace {

constexpr char kMeasureAreaByPoint[] = "MeasureAreaFloodPoint_Command";
constexpr double kAreaPi = 3.141592653589793;
// The cursor over several closed elements by tolerance zone 3 .. 12 (the select tool's).
constexpr UINT kPickCursors[10] = {1037, 1039, 1041, 1043, 1045, 1047, 1049, 1031, 1033, 1035};

// Expected values are built as formatted texts and compared with the label texts, so a measurement
// has to agree to display precision.
class surveyor_MeasAreaPt : public SurveyorTest {
 protected:
  // Formats through the area unit type, as the counterpart of Length() for the perimeters; a
  // length formatted as an area would not match.
  static std::string Area(double value) {
    GUserText text;
    FormatUnit(UOM_TYPE_AREA, value, text);
    return text.Utf8();
  }
  // x and y give the corner with the smallest coordinates, not the centre: (10, 10, 40, 40) covers
  // 10 to 50 both ways.
  drawcore::Rectangle* AddRectangle(double x, double y, double w, double h) {
    return PutDirectly(drawcore::Rectangle::Create(G2dRect{{x, y}, w, h, 0}));
  }
  // The texts of the labels shown, in slot order.
  std::vector<std::string> Shown() { return LabelTexts(); }
  // Release returns the count that remains, so the added reference is dropped again and the result
  // is the count before the call.
  static ULONG References(IUnknown* element) {
    element->AddRef();
    return element->Release();
  }
};

TEST_F(surveyor_MeasAreaPt, ARegionWithIslandsMeasuresItsAreaLessTheIslandsExactly) {
  AddRectangle(10, 10, 40, 40);
  AddCircle(30, 30, 5);
  AddArc(30, 52, 4, 0, kAreaPi);  // a half disc on the rectangle's top side, outside it
  // This line closes the arc into a half disc of radius 4, with area 8 pi and perimeter 4 pi + 8.
  // It runs at y = 52 while the rectangle ends at y = 50, so the two regions share no side.
  AddLine(26, 52, 34, 52);
  StartCommand(kMeasureAreaByPoint);
  Click(15, 15);
  // The island's 25 pi comes off the 1600, but its circumference is not added: the perimeter is
  // that of the outer loop alone, 4 * 40.
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Area:", Area(1600 - 25 * kAreaPi), "Perimeter:", Length(160)}));
  Click(30, 53);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Area:", Area(8 * kAreaPi), "Perimeter:", Length(4 * kAreaPi + 8)}))
      << "the half disc, arcs measured as they are";
  Click(30, 30);
  EXPECT_EQ(Shown()[1], Area(25 * kAreaPi)) << "inside the island, the island alone";
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(surveyor_MeasAreaPt, AClickOnAClosedElementMeasuresItAndAnOpenLineStringIsNoRegion) {
  AddCircle(60, 30, 5);
  AddLine(5, 5, 20, 5);
  std::string error;
  ASSERT_TRUE(Shell()->MakeLineString({30, 40, 50, 40, 50, 55, 30, 55}, true, &error)) << error;
  AddCircle(40, 47, 2);
  StartCommand(kMeasureAreaByPoint);
  Click(32, 42);
  // The line string encloses 20 by 15. Here the circle of radius 2 is subtracted, while the click
  // on the side at x = 50 below measures the element alone and ignores what lies inside it.
  EXPECT_EQ(Shown()[1], Area(300 - 4 * kAreaPi)) << "inside a closed line string: the region, its island a hole";
  Click(50, 45);
  EXPECT_EQ(Shown()[1], Area(300)) << "on the line string: the element";
  Click(65, 30);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Area:", Area(25 * kAreaPi), "Perimeter:", Length(10 * kAreaPi)}));
  Click(10, 5);
  EXPECT_TRUE(Shown().empty()) << "an open line is no closed element and no region lies around it";
  Click(75, 55);
  EXPECT_TRUE(Shown().empty()) << "empty space";
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(surveyor_MeasAreaPt, ShiftKeepsRegionsAndAClickIntoAKeptOneTakesItOut) {
  AddRectangle(5, 5, 10, 10);
  AddRectangle(20, 5, 20, 10);
  AddCircle(60, 30, 5);
  // Counted after the drawing is made, so that only what the command does could change it.
  const size_t steps = UndoSteps();
  StartCommand(kMeasureAreaByPoint);
  Click(10, 10);
  Click(30, 10, shell::kShift);
  // The first four slots belong to the region just clicked, 20 by 10. The totals add the earlier
  // square: 100 + 200 for the area and 40 + 60 for the perimeter.
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Area:", Area(200), "Perimeter:", Length(60), "Total: Area:",
                                               Area(300), "Total: Perimeter:", Length(100)}));
  Click(65, 30, shell::kCtrl);
  // Slot 5 is the value beside "Total: Area:". Ctrl adds to the kept regions here just as Shift
  // did.
  EXPECT_EQ(Shown()[5], Area(300 + 25 * kAreaPi)) << "the circle picked as an element";
  Click(65, 30, shell::kShift);
  // Taking a region out removes the current rows as well, so the totals move up to slots 0 to 3.
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Total: Area:", Area(300), "Total: Perimeter:", Length(100)}))
      << "its element again takes it out; no current row";
  Click(30, 10, shell::kShift);
  Click(10, 10, shell::kShift);
  // The circle's 25 pi has gone into the sums and come out again, which can leave a rounding
  // residue in a double. The labels must still disappear rather than show a tiny total.
  EXPECT_TRUE(Shown().empty()) << "the last one out: the totals are exactly zero";
  Click(30, 10);
  EXPECT_EQ(Shown()[1], Area(200)) << "a plain click starts afresh";
  EXPECT_EQ(UndoSteps(), steps) << "a measurement changes nothing";
}

TEST_F(surveyor_MeasAreaPt, TabMovesTheFocusAndTheCopyLetterCopiesTheFocusedValue) {
  AddRectangle(5, 5, 10, 10);
  StartCommand(kMeasureAreaByPoint);
  Click(10, 10);
  // A 10 by 10 square gives 100 and 40, two different texts, so each label can be found by its
  // value. The focus starts on the area.
  EXPECT_EQ(LabelWith(Area(100))["color"], kActiveText);
  Tab();
  EXPECT_EQ(LabelWith(Length(40))["color"], kActiveText);
  HoldCtrl(true);
  CopyWithCtrl();
  HoldCtrl(false);
  EXPECT_EQ(Clipboard()["text"], Length(40));
  Tab();
  EXPECT_EQ(LabelWith(Area(100))["color"], kActiveText) << "back to the area";
}

TEST_F(surveyor_MeasAreaPt, TheSearchGrowsItsWindowUntilTheLoopFitsAndLeavesEveryReferenceAsItWas) {
  drawcore::Rectangle* big = AddRectangle(1, 1, 78, 58);
  // The line ends on the top and bottom sides and splits the 78 by 58 rectangle at x = 40, leaving
  // 39 by 58 on the left.
  drawcore::Line* cut = AddLine(40, 1, 40, 59);
  // Both counts are read before the command starts and compared only after the right click, when
  // the command should hold neither element.
  const ULONG bigBefore = References(big->Identity()), cutBefore = References(cut->Identity());
  StartCommand(kMeasureAreaByPoint);
  Click(20, 30);
  EXPECT_EQ(Shown()[1], Area(39 * 58)) << "far inside: the window grew to the loop";
  Click(79.5, 59.5);
  EXPECT_TRUE(Shown().empty()) << "outside everything up to the view";
  RightClick(50, 50);
  EXPECT_EQ(References(big->Identity()), bigBefore);
  EXPECT_EQ(References(cut->Identity()), cutBefore);
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(surveyor_MeasAreaPt, HoverHighlightsClosedElementsAndARestingPointerOverTwoShowsThePickCursor) {
  drawcore::Circle* left = AddCircle(30, 25, 5);
  drawcore::Circle* right = AddCircle(40, 25, 5);
  AddLine(0, 50, 20, 50);
  StartCommand(kMeasureAreaByPoint);
  Move(10, 50);
  EXPECT_TRUE(ShownAs("highlighted").empty()) << "an open line is never offered";
  Move(25, 25);
  EXPECT_EQ(ShownAs("highlighted"), nlohmann::json::array({left->Id()}));
  auto cursor = [&] { return Dump()["display"]["cursor"]; };
  // Starts at 4 in case the call leaves the variable untouched. The table begins at zone 3, hence
  // the index: zone 4 selects the second entry.
  int zone = 4;
  KalPrefsTessel().GetToleranceZone(&zone);
  const UINT pickCursor = kPickCursors[zone - 3];
  // Waits the full pause over a single element, to show that resting alone does not bring up the
  // pick cursor.
  session->Wait(1200);
  EXPECT_NE(cursor(), pickCursor) << "one element under the pointer";
  Move(35, 25);  // where both circles meet
  const nlohmann::json atBoth = ShownAs("highlighted");
  EXPECT_TRUE(atBoth == nlohmann::json::array({left->Id()}) || atBoth == nlohmann::json::array({right->Id()}))
      << "one of the two circles: " << atBoth;
  // The pause is 1200 ms counted from the last move: 1199 is still too early, and the one more
  // below completes it.
  session->Wait(1199);
  EXPECT_NE(cursor(), pickCursor) << "not before the pause";
  session->Wait(1);
  EXPECT_EQ(cursor(), pickCursor);
  Move(36, 25);
  EXPECT_NE(cursor(), pickCursor) << "a move brings the command cursor back";
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(surveyor_MeasAreaPt, TheCommandCursorFollowsTheZoneAndTheBackground) {
  for (int zone = 3; zone <= 12; ++zone) {
    for (bool grey : {false, true}) {
      NewSession();
      KalPrefsTessel().SetToleranceZone(zone);
      // The second colour misses grey by a single step of blue, so the test sets the exact grey
      // apart from its nearest neighbour.
      KalPrefsColor().SetColor(0, grey ? RGB(128, 128, 128) : RGB(128, 128, 127));
      StartCommand(kMeasureAreaByPoint);
      // Zones 3 to 12 give cursors 1010 to 1019 on grey and 1021 to 1030 otherwise, so the two
      // ranges never overlap.
      EXPECT_EQ(Dump()["display"]["cursor"], (grey ? 1007 : 1018) + zone) << zone << (grey ? " grey" : "");
    }
  }
}

TEST_F(surveyor_MeasAreaPt, AClickOverTwoClosedElementsOpensThePickListAndTheNextClickTakesTheChoice) {
  drawcore::Circle* circle = AddCircle(20, 20, 10);
  drawcore::Rectangle* square = AddRectangle(30, 15, 10, 10);  // its left side touches the circle at (30, 20)
  StartCommand(kMeasureAreaByPoint);
  Click(30, 20);
  EXPECT_TRUE(Shown().empty()) << "the pick list opened: nothing measured yet";
  VexSelectionControl* list = VexSelectionControl::Current();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->Count(), 2);
  // The order of the two entries is not laid down, so it is read here and the expected areas
  // follow from it. Candidate() counts from 0 and Pick() from 1: Pick(2) chooses Candidate(1).
  const bool squareChosen = static_cast<IUnknown*>(list->Candidate(1)) == square->Identity();
  EXPECT_EQ(static_cast<IUnknown*>(list->Candidate(squareChosen ? 0 : 1)), circle->Identity());
  std::string error;
  ASSERT_TRUE(Shell()->Pick(2, &error)) << error;
  Click(30, 20);
  const std::vector<std::string> afterChoice = Shown();
  ASSERT_EQ(afterChoice.size(), 4u);
  // The square has area 10 * 10 and the circle pi * 10 * 10, so the area shown tells which of them
  // was measured.
  EXPECT_EQ(afterChoice[1], squareChosen ? Area(100) : Area(100 * kAreaPi)) << "the element of the second entry";
  Click(30, 20);
  EXPECT_TRUE(Shown().empty()) << "the choice served one click; the list opens again";
  ASSERT_TRUE(Shell()->Pick(1, &error)) << error;
  Click(30, 20);
  ASSERT_EQ(Shown().size(), 4u);
  EXPECT_EQ(Shown()[1], squareChosen ? Area(100 * kAreaPi) : Area(100)) << "the other entry, the other element";
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(surveyor_MeasAreaPt, PointingAtAPickListEntryHighlightsItsElement) {
  drawcore::Circle* circle = AddCircle(20, 20, 10);
  drawcore::Rectangle* square = AddRectangle(30, 15, 10, 10);
  StartCommand(kMeasureAreaByPoint);
  Click(30, 20);
  VexSelectionControl* list = VexSelectionControl::Current();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->Count(), 2);
  std::vector<nlohmann::json> highlighted;
  for (int entry : {0, 1}) {
    ASSERT_TRUE(list->PointAt(entry));
    // Lets the messages set off by pointing at the entry be handled before the highlight is read.
    session->Pump();
    highlighted.push_back(ShownAs("highlighted"));
    ASSERT_EQ(highlighted.back().size(), 1u) << entry;
    EXPECT_EQ(highlighted.back()[0], static_cast<IUnknown*>(list->Candidate(entry)) == circle->Identity()
                                         ? circle->Id() : square->Id());
  }
  // Rules out a highlight that stays on one element whichever entry is pointed at.
  EXPECT_NE(highlighted[0], highlighted[1]);
  EXPECT_EQ(Errors(), 0u);
}

}  // namespace
}  // namespace surveyor_testing
