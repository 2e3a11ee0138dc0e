// The fill command as the user sees it: a click inside a region makes one fill element, its
// islands holes, as one undo step; a click where no region lies beeps and makes nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "drawcore/command_interfaces.h"
#include "drawcore/elements/bspline_curve.h"
#include "drawcore/elements/rectangle.h"
#include "verbframe/kalribbon.h"
#include "surveyorfixture.h"

namespace surveyor_testing {
namespace {

constexpr char kFill[] = "Fill_Command";
// A control only the hatch ribbon (pattern type 2) holds, and one only the named pattern
// ribbon (type 3) holds.
constexpr UINT kHatchRibbonControl = 1556;
constexpr UINT kPatternRibbonControl = 1551;
// The same value as WM_VEX_FILLSTYLE_CHANGED in surveyorids.h.
constexpr UINT kFillStyleChanged = 0x10E4;

// Drives the fill command with clicks and reads the outcome from the dump, the drawing, the undo
// list and the reference counts.
class surveyor_Fill : public SurveyorTest {
 protected:
  drawcore::Rectangle* AddRectangle(double x, double y, double w, double h) {
    return PutDirectly(drawcore::Rectangle::Create(G2dRect{{x, y}, w, h, 0}));
  }
  // Takes a new dump at each call, so a list fetched earlier does not show later fills.
  std::vector<nlohmann::json> Fills() {
    std::vector<nlohmann::json> fills;
    const nlohmann::json dump = Dump();
    for (const auto& element : dump["elements"])
      if (element["kind"] == "boundaryFill") fills.push_back(element);
    return fills;
  }
  // Which pattern ribbon is awake: 2, 3, or 0 for none.
  static int AwakePatternRibbon() {
    // Both awake at once gives -1, which matches none of the expected values and so fails the
    // comparison.
    const bool hatch = KalRibbon::AwakeWith(kHatchRibbonControl), named = KalRibbon::AwakeWith(kPatternRibbonControl);
    return hatch && named ? -1 : hatch ? 2 : named ? 3 : 0;
  }
  // The active fill style's pattern type changes, and the command hears of it.
  void ChangeActivePattern(LONG type) {
    // A failed ASSERT leaves this helper but not the test that called it.
    ASSERT_EQ(ActiveFillStyle()->SetPattern(type, type == 3 ? L"Brick" : L""), S_OK);
    auto command = COM_QUERY_AS(IVexCommand, session->ActiveCommand());
    ASSERT_TRUE(command);
    LRESULT result = 0;
    // The notice is handed straight to the active command's WindowProc, so its effect can be
    // checked as soon as the helper returns.
    EXPECT_EQ(command->WindowProc(Doc()->Identity(), nullptr, kFillStyleChanged, 0, 0, &result), S_OK);
  }
  static ULONG References(IUnknown* element) {
    // Release returns the count that remains, so the pair reads it without changing it. Tests
    // compare the number before and after rather than expecting a fixed one.
    element->AddRef();
    return element->Release();
  }
};

TEST_F(surveyor_Fill, AClickInsideARegionMakesOneFillWithItsIslandsAsOneStep) {
  drawcore::Rectangle* outer = AddRectangle(10, 10, 40, 30);
  // The circle spans 25 to 35 by 20 to 30, wholly inside the rectangle's 10 to 50 by 10 to 40, and
  // so becomes a hole.
  drawcore::Circle* island = AddCircle(30, 25, 5);
  // Taken before the command starts, so that a reference it fails to give back shows as a
  // difference.
  const ULONG outerBefore = References(outer->Identity()), islandBefore = References(island->Identity());
  const size_t steps = UndoSteps();
  StartCommand(kFill);
  // About 18 units from the circle's centre, well beyond its radius of 5: the click lands between
  // the two outlines.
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
  // The circle's centre: the region here is the island itself, which the first fill left open.
  Click(30, 25);
  EXPECT_EQ(Fills().size(), 2u) << "the island filled too";
  EXPECT_EQ(UndoSteps(), steps + 2) << "a step per fill";
  ASSERT_TRUE(Undo());
  ASSERT_TRUE(Undo());
  EXPECT_TRUE(Fills().empty());
  EXPECT_EQ(UndoSteps(), steps);
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(surveyor_Fill, ARegionClosedByABsplineIsFilledAndMeasured) {
  // A cubic arch over its chord: x = 10 + 30t² − 20t³, y = 10 + 18t(1 − t), the area under it 36.
  tagGPosition2d poles[] = {{10, 10}, {10, 16}, {20, 16}, {20, 10}};
  // Four poles of order 4 take 8 knots. The fourfold knots at both ends make the curve start at
  // (10, 10) and end at (20, 10), where the chord closes it.
  double knots[] = {0, 0, 0, 0, 1, 1, 1, 1};
  drawcore::BsplineCurve* arch = PutDirectly(drawcore::BsplineCurve::Create({4, 4, 0, 4, poles, knots, nullptr, 0, 0}));
  drawcore::Line* chord = AddLine(10, 10, 20, 10);
  const ULONG archBefore = References(arch->Identity());
  StartCommand(kFill);
  // At t = 0.5 the arch stands at (15, 14.5), so this click and the later one at (15, 12) both lie
  // between chord and curve.
  Click(15, 11);
  std::vector<nlohmann::json> fills = Fills();
  ASSERT_EQ(fills.size(), 1u);
  const nlohmann::json& members = fills[0]["geometry"]["members"];
  ASSERT_EQ(members.size(), 2u);
  // A set, because the order of the members does not matter here.
  std::set<long> ids{members[0]["element"].get<long>(), members[1]["element"].get<long>()};
  EXPECT_EQ(ids, (std::set<long>{static_cast<long>(arch->Id()), static_cast<long>(chord->Id())})) << "the arch and its chord";
  EXPECT_EQ(References(arch->Identity()), archBefore);
  session->Key(VK_ESCAPE);
  StartCommand("MeasureAreaFloodPoint_Command");
  Click(15, 12);
  const nlohmann::json labels = Dump()["display"]["labels"];
  ASSERT_GE(labels.size(), 2u);
  // The expected text comes from the same kind of formatter call as in the other measuring tests,
  // so no unit or digit count is written into the test.
  GUserText area;
  FormatUnit(UOM_TYPE_AREA, 36.0, area);
  EXPECT_EQ(labels[1]["text"], area.Utf8()) << "the arcs follow the curve closer than the shown digits";
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(surveyor_Fill, AClickWhereNoRegionLiesBeepsAndMakesNothing) {
  AddRectangle(10, 10, 20, 20);
  AddLine(50, 10, 70, 30);
  const size_t steps = UndoSteps();
  StartCommand(kFill);
  // Outside the rectangle, which ends at 30 both ways.
  Click(40, 40);
  // The line passes (60, 20), so this point lies 5 below it, beside an open line that bounds
  // nothing.
  Click(60, 15);
  EXPECT_EQ(Beeps(), 2u);
  EXPECT_TRUE(Fills().empty());
  EXPECT_EQ(UndoSteps(), steps);
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(surveyor_Fill, AFillTheEngineRefusesLeavesTheDocumentAndEveryReferenceAsTheyWere) {
  drawcore::Rectangle* outer = AddRectangle(10, 10, 40, 30);
  const ULONG before = References(outer->Identity());
  // Taken with the rectangle already in place, so the comparison below would show a half-made fill
  // or a changed rectangle.
  const nlohmann::json elements = Dump()["elements"];
  const size_t steps = UndoSteps();
  StartCommand(kFill);
  FailEngineCall("PixCreateBoundaryFill");
  Click(15, 15);
  EXPECT_EQ(Dump()["elements"], elements);
  EXPECT_EQ(UndoSteps(), steps);
  EXPECT_EQ(References(outer->Identity()), before) << "the members released";
  // Exactly one: the callers further up must not report the same failure again.
  EXPECT_EQ(ErrorsWith(E_FAIL), 1u) << "reported where it failed";
  // The same click succeeds now, which shows that the refusal left the command usable.
  Click(15, 15);
  EXPECT_EQ(Fills().size(), 1u) << "the next click fills";
}

TEST_F(surveyor_Fill, AFillTakesTheActiveFillStyleAndItsPatternRibbonFollowsTheStyle) {
  AddRectangle(10, 10, 40, 30);
  com::Ref<IVexAreaSymbology> style = ActiveFillStyle();
  ASSERT_TRUE(style);
  ASSERT_EQ(style->SetFillColor(RGB(255, 0, 0)), S_OK);
  ASSERT_EQ(style->SetPatternColor(RGB(0, 0, 255)), S_OK);
  ASSERT_EQ(style->SetValueB(5.0), S_OK);
  // Set before the command starts, so the first ribbon check covers waking with the style already
  // active and the later ones cover changes while it runs.
  ASSERT_EQ(style->SetPattern(2, L""), S_OK);
  StartCommand(kFill);
  EXPECT_EQ(AwakePatternRibbon(), 2) << "the hatch ribbon wakes with the command";
  Click(15, 15);
  std::vector<nlohmann::json> fills = Fills();
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_EQ(fills[0]["geometry"]["fillColor"], "#FF0000");
  EXPECT_EQ(fills[0]["geometry"]["patternColor"], "#0000FF");
  EXPECT_EQ(fills[0]["geometry"]["patternType"], 2);
  EXPECT_EQ(fills[0]["geometry"]["hatch"][1], 5.0);
  const std::string svg = Svg();
  EXPECT_NE(svg.find("fill=\"#FF0000\" fill-rule=\"evenodd\""), std::string::npos);
  EXPECT_NE(svg.find("stroke=\"#0000FF\""), std::string::npos) << "hatch lines in the pattern colour";
  EXPECT_NE(svg.find("clip-path=\"url(#fill"), std::string::npos) << "clipped to the region";
  ChangeActivePattern(3);
  EXPECT_EQ(AwakePatternRibbon(), 3);
  ChangeActivePattern(3);
  EXPECT_EQ(AwakePatternRibbon(), 3) << "the same type keeps its ribbon";
  ChangeActivePattern(1);
  EXPECT_EQ(AwakePatternRibbon(), 0) << "no ribbon for other types";
  ChangeActivePattern(2);
  EXPECT_EQ(AwakePatternRibbon(), 2);
  session->Key(VK_ESCAPE);
  EXPECT_EQ(AwakePatternRibbon(), 0) << "the ribbons go with the command";
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(surveyor_Fill, AStyleNoticeRefreshesTheRibbonsButtonsAndTheUpdateButtonStaysOff) {
  AddRectangle(10, 10, 40, 30);
  StartCommand(kFill);
  // The fill command's ribbon is found by the update button it holds, the control
  // IDC_UPDATE_BOUNDARY.
  KalRibbon* ribbon = KalRibbon::AwakeWith(1592);
  ASSERT_NE(ribbon, nullptr);
  HWND update = ::GetDlgItem(ribbon->GetSafeHwnd(), 1592);
  EXPECT_FALSE(::IsWindowEnabled(update)) << "filling updates no boundaries";
  // One type without a pattern ribbon and one with: the button has to be turned off again in both
  // cases.
  for (LONG type : {0, 2}) {
    ::EnableWindow(update, TRUE);  // a stale state the refresh mends
    ChangeActivePattern(type);
    EXPECT_FALSE(::IsWindowEnabled(update)) << "after the notice of a type " << type << " style";
  }
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(surveyor_Fill, ASolidStyleDrawsNoHatchAndAStyleOfNoFillColourLeavesTheAreaUnfilled) {
  AddRectangle(10, 10, 40, 30);
  StartCommand(kFill);
  EXPECT_EQ(AwakePatternRibbon(), 0);
  Click(15, 15);
  EXPECT_EQ(Svg().find("clip-path"), std::string::npos);
  ASSERT_EQ(ActiveFillStyle()->SetFillColor(kVexColorByStyle), S_OK);
  ASSERT_EQ(ActiveFillStyle()->SetPattern(1, L""), S_OK);
  // The same spot again: a second fill is added rather than the first one changed, so fills[1]
  // carries the new style.
  Click(15, 15);
  std::vector<nlohmann::json> fills = Fills();
  ASSERT_EQ(fills.size(), 2u);
  EXPECT_EQ(fills[1]["geometry"]["fillColor"], "byStyle");
  EXPECT_EQ(fills[1]["geometry"]["patternType"], 1);
  EXPECT_EQ(ActiveFillStyle()->SetValueB(0.0), E_INVALIDARG) << "hatch lines need a spacing";
  // Pattern types run from 0 to 3, so 4 is the first value out of range.
  EXPECT_EQ(ActiveFillStyle()->SetPattern(4, L""), E_INVALIDARG);
}

}  // namespace
}  // namespace surveyor_testing
