#include <gtest/gtest.h>

#include "com/ref.h"
#include "planar/lines.h"
#include "shapeids.h"
#include "shapepenfixture.h"
#include "verbframe/kalffhelper.h"
#include "verbframe/kalplace.h"
#include "win/api.h"

namespace shapepen_testing {
namespace {

constexpr const wchar_t* kArcStartPrompt = L"Click for the start point of the arc.";
constexpr const wchar_t* kArcEndPrompt = L"Click for the end point of the arc.";

// The line-arc command in the line tests' session (0.1 units a pixel: the zone around a
// point is 0.4 units wide). Which sub-command is current shows in the value ribbon awake:
// the line's length field or the arc's radius field.
class shapepen_LineArc : public LineSession {
 protected:
  void SetUp() override {
    NewSession();
    std::string error;
    ASSERT_TRUE(session->Start("Line_Arc_Command", "", &error)) << error;
  }
  bool ArcCurrent() { return VexRibbon::AwakeWith(IDC_ARC_RADIUS) && !VexRibbon::AwakeWith(IDC_LINE_LENGTH); }
  bool LineCurrent() { return VexRibbon::AwakeWith(IDC_LINE_LENGTH) && !VexRibbon::AwakeWith(IDC_ARC_RADIUS); }
  void Press(int button) {
    std::string error;
    ASSERT_TRUE(session->PressRibbonButton(button, &error)) << error;
  }
  Kinds ElementKinds() {
    Kinds kinds;
    const nlohmann::json dump = Dump();
    for (const auto& e : dump["elements"]) kinds.push_back(e["kind"]);
    return kinds;
  }
  nlohmann::json Element(size_t index) { return Dump()["elements"][index]; }
  std::vector<std::string> UndoNames() {
    std::vector<std::string> names;
    const nlohmann::json dump = Dump();
    for (const auto& step : dump["undo"]) names.push_back(step["name"]);
    return names;
  }
  // Two lines, then a tangent arc by the arc key leaving the second line upward and
  // turning left to (10, 20), then a line from the arc's end to (0, 20).
  void LineLineArcLine() {
    Click(0, 0);
    Click(20, 0);
    Click(20, 10);
    Type(IDC_LINE_LENGTH, "A");
    ASSERT_TRUE(ArcCurrent());
    EXPECT_EQ(Prompt(), kArcEndPrompt) << "the arc starts at the last line's end";
    Move(20.05, 10.1);  // inside the zone around the start
    Move(20.2, 12);     // out along the line: tangent
    MoveAndClick(10, 20);
    ASSERT_TRUE(LineCurrent()) << "the line takes over after an arc";
    EXPECT_EQ(Prompt(), kEndPrompt) << "the line starts at the arc's end";
    Move(5, 20);
    Click(0, 20);
  }
};

TEST_F(shapepen_LineArc, AnArcByKeyLeavesTheLastLineAndTheNextLineStartsConnectedAtItsEnd) {
  LineLineArcLine();
  ASSERT_EQ(ElementKinds(), (Kinds{"line", "line", "arc", "line"}));
  const auto arc = Element(2), line = Element(3);
  ExpectPoint(arc["geometry"]["start"], {20, 10}, "arc start");
  ExpectPoint(arc["geometry"]["center"], {10, 10}, "arc centre: tangent to the vertical line");
  ExpectPoint(arc["geometry"]["end"], {10, 20}, "arc end");
  ExpectPoint(line["geometry"]["start"], {10, 20}, "line start");
  ExpectPoint(line["geometry"]["end"], {0, 20}, "line end");
  ExpectLastConnection({line["id"], 0}, {arc["id"], 2}, "the line's start on the arc's end");
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(shapepen_LineArc, EachLineAndEachArcIsOneUndoStepOfItsOwn) {
  LineLineArcLine();
  EXPECT_EQ(UndoNames(), (std::vector<std::string>{"Line", "Arc", "Line", "Line"})) << "newest first";
  std::string error;
  ASSERT_TRUE(session->Undo(1, &error)) << error;
  EXPECT_EQ(ElementKinds(), (Kinds{"line", "line", "arc"}));
  ASSERT_TRUE(session->Undo(1, &error)) << error;
  EXPECT_EQ(ElementKinds(), (Kinds{"line", "line"}));
}

// Without a chain begun the arc gets no start point: before the first element, and after a
// chain that closed on its own start (the line is current again then).
TEST_F(shapepen_LineArc, WithoutAChainBegunTheArcStartsFree) {
  struct Case {
    const char* what;
    std::vector<Point> clicks;
  } cases[] = {
      {"before any element", {}},
      {"after a closed chain", {{0, 0}, {20, 0}, {20, 20}, {0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    for (auto [x, y] : c.clicks) Click(x, y);
    ASSERT_TRUE(LineCurrent());
    EXPECT_EQ(Prompt(), kFirstPrompt);
    Type(IDC_LINE_LENGTH, "A");
    ASSERT_TRUE(ArcCurrent());
    EXPECT_EQ(Prompt(), kArcStartPrompt);
    Type(IDC_ARC_RADIUS, "L");
    ASSERT_TRUE(LineCurrent());
    EXPECT_EQ(Prompt(), kFirstPrompt);
    Click(50, 50);
    Click(60, 50);
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), c.clicks.empty() ? 1u : 4u);
    EXPECT_EQ(Start(lines.back()), (Point{50, 50})) << "the next line starts free";
    EXPECT_EQ(UndoSteps(), lines.size());
    EXPECT_EQ(Errors(), 0u);
  }
}

// An arc ending on the chain's start closes the outline: it is connected there, and the
// line takes over with a fresh chain.
TEST_F(shapepen_LineArc, AnArcEndingOnTheChainsStartClosesIt) {
  for (auto [x, y] : std::vector<Point>{{10, 20}, {0, 20}, {0, 0}, {20, 0}, {20, 10}}) Click(x, y);
  Type(IDC_LINE_LENGTH, "A");
  ASSERT_TRUE(ArcCurrent());
  Move(20.05, 10.1);
  Move(20.2, 12);  // out along the line: tangent, turning left to the chain's start
  MoveAndClick(10, 20);
  ASSERT_TRUE(LineCurrent());
  EXPECT_EQ(Prompt(), kFirstPrompt) << "the chain was reset";
  ASSERT_EQ(ElementKinds(), (Kinds{"line", "line", "line", "line", "arc"}));
  const auto first = Element(0), arc = Element(4);
  ExpectPoint(arc["geometry"]["center"], {10, 10}, "arc centre");
  ExpectPoint(arc["geometry"]["end"], {10, 20}, "arc end");
  ExpectLastConnection({arc["id"], 2}, {first["id"], 0}, "the arc's end on the first line's start");
  const size_t connected = Connections().size();
  EXPECT_EQ(UndoNames().front(), "Arc");
  Click(50, 50);
  Click(60, 50);
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(Start(lines.back()), (Point{50, 50})) << "the next line starts free";
  EXPECT_EQ(Connections().size(), connected) << "and unconnected";
  EXPECT_EQ(UndoSteps(), 6u);
  EXPECT_EQ(Errors(), 0u);
}

// Once the chain has begun, switching hands the last end to the sub-command that takes
// over, whichever way the switch goes.
TEST_F(shapepen_LineArc, SwitchingMidChainHandsOverTheLastEnd) {
  Click(0, 0);
  Click(20, 0);
  Press(IDC_LINEARC_ARC);
  ASSERT_TRUE(ArcCurrent());
  EXPECT_EQ(Prompt(), kArcEndPrompt);
  Press(IDC_LINEARC_LINE);
  ASSERT_TRUE(LineCurrent());
  EXPECT_EQ(Prompt(), kEndPrompt) << "the line starts at the last end again";
  MoveAndClick(20, 10);
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(Start(lines[1]), (Point{20, 0}));
  EXPECT_EQ(Connections(), (Pairs{{{lines[1]["id"], 0}, {lines[0]["id"], 1}}})) << "connected once";
  EXPECT_EQ(UndoSteps(), 2u);
  EXPECT_EQ(Errors(), 0u);
}

// The accelerator characters are the upper-cased texts: other cases are typed values
// (refused with a beep) and switch nothing. The ribbon's buttons switch as well.
TEST_F(shapepen_LineArc, AcceleratorsMatchExactlyAndButtonsSwitchAsWell) {
  struct Step {
    const char* typed;
    int field;
    bool arcAfter;
    size_t beeps;
  } steps[] = {
      {"a", IDC_LINE_LENGTH, false, 1}, {"A", IDC_LINE_LENGTH, true, 0}, {"A", IDC_ARC_RADIUS, true, 0},
      {"l", IDC_ARC_RADIUS, true, 1},  {"L", IDC_ARC_RADIUS, false, 0}, {"L", IDC_LINE_LENGTH, false, 0},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.typed);
    size_t before = Beeps();
    if (step.beeps) {
      TypeRefused(step.field, step.typed);  // no accelerator of this ribbon: no value either
    } else {
      Type(step.field, step.typed);
    }
    EXPECT_EQ(ArcCurrent(), step.arcAfter);
    EXPECT_EQ(LineCurrent(), !step.arcAfter);
    EXPECT_EQ(Beeps() - before, step.beeps);
  }
  Press(IDC_LINEARC_ARC);
  EXPECT_TRUE(ArcCurrent());
  Press(IDC_LINEARC_LINE);
  EXPECT_TRUE(LineCurrent());
  EXPECT_TRUE(Dump()["elements"].empty());
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(shapepen_LineArc, ARightClickInTheArcRestartsTheChainWithTheLine) {
  Click(0, 0);
  Click(20, 0);
  Type(IDC_LINE_LENGTH, "A");
  ASSERT_TRUE(ArcCurrent());
  Move(25, 5);
  RightClick(25, 5);
  ASSERT_TRUE(LineCurrent());
  EXPECT_EQ(Prompt(), kFirstPrompt);
  Type(IDC_LINE_LENGTH, "A");
  EXPECT_EQ(Prompt(), kArcStartPrompt) << "the chain was reset: nothing is handed over";
  Type(IDC_ARC_RADIUS, "L");
  Click(50, 50);
  Click(60, 50);
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(Start(lines[1]), (Point{50, 50}));
  EXPECT_EQ(Connections().size(), 0u);
  EXPECT_EQ(UndoSteps(), 2u);
  EXPECT_EQ(Errors(), 0u);
}

// Typed values go to the current sub-command: a negative length is taken as its absolute
// value, zero is refused with a beep and the previous value and lock come back.
TEST_F(shapepen_LineArc, TypedValuesReachTheCurrentSubCommand) {
  Click(0, 0);
  Type(IDC_LINE_LENGTH, "10");
  size_t before = Beeps();
  Type(IDC_LINE_LENGTH, "0");
  EXPECT_EQ(Beeps() - before, 1u);
  ExpectField(IDC_LINE_LENGTH, 10.0, true);
  Type(IDC_LINE_LENGTH, "-15");
  Type(IDC_LINE_ANGLE, "0");
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(Start(lines[0]), (Point{0, 0}));
  auto [x, y] = End(lines[0]);
  EXPECT_NEAR(x, 15.0, 1e-9);
  EXPECT_NEAR(y, 0.0, 1e-9);
  EXPECT_EQ(Errors(), 0u);
}

// The sub-commands take no free-hand strokes: a drag is a press and a click where the
// button comes up, even with a stroke the recogniser would take.
TEST_F(shapepen_LineArc, ADragIsNoStroke) {
  ASSERT_NO_FATAL_FAILURE(DrawRecognisedStroke(kVexStrokeLine, LineStroke({10, 10}, {40, 30}), {10, 10}, {40, 30}));
  EXPECT_EQ(KalFFHelper::ScriptedStrokes(), 1u) << "the recogniser was not asked";
  KalFFHelper::ClearScriptedStrokes();
  EXPECT_TRUE(Lines().empty());
  EXPECT_EQ(Prompt(), kEndPrompt);
  Click(50, 30);
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(Start(lines[0]), (Point{40, 30}));
}

// Stopping the command gives both sub-commands their final sleep, whichever is current:
// each lets go of its value ribbon then (the ribbon's window goes), although the driver is
// still held here. Nothing unfinished stays in the drawing or in an open undo group.
// Escape ends it from inside a sub-command's own key handling.
TEST_F(shapepen_LineArc, StoppingGivesBothSubCommandsTheirFinalSleep) {
  for (bool escape : {false, true}) {
    for (bool arcCurrent : {false, true}) {
      SCOPED_TRACE(std::string(escape ? "escape" : "stopped by the shell") + (arcCurrent ? ", arc" : ", line"));
      SetUp();
      Click(0, 0);
      Click(20, 0);
      HWND lineRibbon = VexRibbon::AwakeWith(IDC_LINE_LENGTH)->GetSafeHwnd();
      Type(IDC_LINE_LENGTH, "A");
      HWND arcRibbon = VexRibbon::AwakeWith(IDC_ARC_RADIUS)->GetSafeHwnd();
      Move(20.2, 0.1);
      Move(30, 10);
      if (!arcCurrent) Type(IDC_ARC_RADIUS, "L");
      Move(30, 5);
      com::Ref<IUnknown> driver(session->ActiveCommand());  // held past the stop
      if (escape)
        session->Key(VK_ESCAPE);
      else
        session->StopActiveCommand();
      EXPECT_EQ(session->ActiveCommandName(), "");
      EXPECT_FALSE(IsWindow(lineRibbon));
      EXPECT_FALSE(IsWindow(arcRibbon));
      driver.reset();
      EXPECT_EQ(ElementKinds(), Kinds{"line"});
      EXPECT_EQ(session->Document()->Undo().GroupDepth(), 0);
      EXPECT_TRUE(VexRibbon::Awake().empty());
      EXPECT_EQ(UndoSteps(), 1u);
      EXPECT_EQ(Errors(), 0u);
    }
  }
}

}  // namespace
}  // namespace shapepen_testing
