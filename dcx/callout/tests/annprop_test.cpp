// The leader and balloon property commands as the user meets them: the sheet over the
// selected leaders or balloons, what its pages show, what OK writes (one undo step over every
// selected element) and what Cancel, a refused value and a failing write leave behind.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "calloutribbons.h"
#include "basekit/units.h"
#include "com/bstr.h"  // before the engine interfaces, which name BSTR
#include "com/ref.h"
#include "drawcore/dimension_style_interfaces.h"
#include "drawcore/element.h"
#include "drawcore/leader_interfaces.h"
#include "drawcore/select_set.h"
#include "prefkeeper/preferences.h"
#include "shell/sessiontest.h"
#include "win/host.h"

namespace {

using namespace callout_testing;

constexpr int kPropSides = 1649;
constexpr int kPropHeight = 1657;
constexpr int kPropText = 1650;
constexpr int kPropLineNumberA = 1660;
constexpr int kPropBreakLine = 1667;
constexpr int kPropBreakLength = 1662;
constexpr int kPropLineLength = 1663;
constexpr int kPropTerminator = 1658;
constexpr int kPropBalloonPage = 6103;
constexpr int kPropTextLeaderPage = 6101;
constexpr int kPropUserAttrPage = 6054;

using PropStep = win::SheetStep;
using PropAction = win::SheetStep::Action;

class callout_Properties : public shell::testing::SessionTest {
 protected:
  // A free balloon placed by the balloon command; its id.
  long AddBalloon(double x, double y, const std::string& text, int shape = 1) {
    EXPECT_EQ(prefkeeper::SetPreference("BalloonLeaderLine", "0"), S_OK);
    EXPECT_EQ(prefkeeper::SetPreference("BalloonText", text), S_OK);
    EXPECT_EQ(prefkeeper::SetPreference("BalloonShape", std::to_string(shape)), S_OK);
    StartCommand("Balloon_Command");
    Click(x, y);
    session->StopActiveCommand();
    return Elements("balloon").back()["id"];
  }
  // A leader placed by the leader command from (x0, y0) (on a line: its start end holds the
  // line) to (x1, y1); its id.
  long AddLeader(double x0, double y0, double x1, double y1) {
    StartCommand("Add_Leader_Command");
    Move(x0, y0);
    Click(x0, y0);
    Move(x1, y1);
    Click(x1, y1);
    session->StopActiveCommand();
    return Elements("leader").back()["id"];
  }
  void Select(const std::vector<long>& ids) {
    for (long id : ids) Doc()->Selection()->Add(Doc()->FindElement(id)->Identity());
  }
  com::Ref<IVexDimensionFormat> Format(long id) {
    com::Ref<IVexDimensionFormat> format;
    EXPECT_EQ(Doc()->FindElement(id)->Identity()->QueryInterface(IID_IVexDimensionFormat, format.put_void()), S_OK);
    return format;
  }
  void ChangeFormat(long id, const std::function<void(IVexDimensionFormat*)>& change) {
    Doc()->Undo().BeginGroup(1, L"Set up");
    change(Format(id).get());
    Doc()->Undo().EndGroup(false);
  }
  // The user's steps in the next sheet, then the command.
  void RunSheet(const std::string& command, std::vector<PropStep> steps) {
    win::UserAnswer answer;
    answer.kind = win::UserAnswer::Kind::Sheet;
    answer.steps = std::move(steps);
    session->QueueAnswer(std::move(answer));
    StartCommand(command);
    session->Pump();
  }
  static PropStep Step(PropAction action, int id, const std::wstring& text = L"") { return {action, id, text}; }
  // What each control of a page showed when the last sheet closed (nothing for a page the
  // user never opened).
  std::map<long, win::Event> Shown(int page) {
    std::map<long, win::Event> shown;
    for (const win::Event& event : session->Events().OfType("sheetClosedControl"))
      if (event.caption == std::to_wstring(page)) shown[event.textId] = event;
    return shown;
  }
  size_t Sheets() { return session->Events().OfType("dialog").size(); }
  static std::wstring PaperLength(double metres, int unit) {
    GUserText text;
    EXPECT_TRUE(FormatUnit(UOM_TYPE_LENGTH, metres, text, nullptr, unit));
    return text.c_str();
  }
};

TEST_F(callout_Properties, NothingSelectedShowsNoSheetAndMakesNoStep) {
  AddBalloon(20, 20, "7");
  const size_t steps = UndoSteps();
  for (const char* command : {"BalloonPropCmd", "LeaderPropCmd"}) {
    RunSheet(command, {Step(PropAction::Press, IDOK)});
    EXPECT_EQ(Sheets(), 0u) << command;
    EXPECT_EQ(UndoSteps(), steps) << command;
  }
}

// Two balloons: the first one's shape, sides and height, no text where the texts differ, no
// user attribute page; Cancel writes nothing and leaves no step.
TEST_F(callout_Properties, TwoBalloonsShowTheFirstOnesValuesAndCancelWritesNothing) {
  const long first = AddBalloon(20, 20, "A", 2);
  const long second = AddBalloon(40, 20, "B", 1);
  Select({first, second});
  const nlohmann::json before = Dump()["elements"];
  const size_t steps = UndoSteps();
  RunSheet("BalloonPropCmd", {Step(PropAction::Page, 2), Step(PropAction::Press, IDCANCEL)});
  ASSERT_EQ(Sheets(), 1u);
  std::map<long, win::Event> shown = Shown(kPropBalloonPage);
  EXPECT_EQ(shown[kPropSides].text, L"3");
  EXPECT_EQ(shown[kPropSides].answer, 1) << "a polygon's sides may be changed";
  EXPECT_EQ(shown[kPropText].text, L"");
  EXPECT_EQ(shown[1647].text.substr(0, 9), L"IDB_BANSD");
  GUserText height;
  FormatUnit(UOM_TYPE_LENGTH, 2.0, height);
  EXPECT_EQ(shown[kPropHeight].text, height.c_str());
  EXPECT_TRUE(Shown(kPropUserAttrPage).empty()) << "no user attribute page for two balloons";
  EXPECT_EQ(Dump()["elements"], before);
  EXPECT_EQ(UndoSteps(), steps);
}

// One element selected: the user attribute page comes last, after the command's own pages.
TEST_F(callout_Properties, OneElementGetsTheUserAttributePageLast) {
  const long balloon = AddBalloon(20, 20, "A");
  const long leader = AddLeader(50, 10, 70, 30);
  const struct {
    const char* command;
    long element;
    int lastPage;
  } cases[] = {{"BalloonPropCmd", balloon, 2}, {"LeaderPropCmd", leader, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    Doc()->Selection()->Clear();
    Select({c.element});
    session->Events().Clear();
    RunSheet(c.command, {Step(PropAction::Page, c.lastPage), Step(PropAction::Press, IDCANCEL)});
    EXPECT_FALSE(Shown(kPropUserAttrPage).empty());
  }
}

// The Help button shows the help the active page names (the user attribute page's), else the
// sheet's own topic: the command's pages name none.
TEST_F(callout_Properties, HelpShowsThePagesOwnTopicElseTheSheets) {
  Select({AddBalloon(20, 20, "A")});
  session->Events().Clear();
  RunSheet("BalloonPropCmd", {Step(PropAction::Press, IDHELP), Step(PropAction::Page, 1),
                              Step(PropAction::Press, IDHELP), Step(PropAction::Page, 2),
                              Step(PropAction::Press, IDHELP), Step(PropAction::Press, IDCANCEL)});
  std::vector<long> topics;
  for (const win::Event& help : session->Events().OfType("help")) topics.push_back(help.textId);
  EXPECT_EQ(topics, (std::vector<long>{57670, 57670, kPropUserAttrPage}));
}

// The sides of a polygon are 3 to 18: another number is refused while the field is enabled,
// and the field shows the old number again; a shape without sides turning into the polygon
// shows 3.
TEST_F(callout_Properties, SidesOutsideThreeToEighteenAreRefusedAndANewPolygonShowsThree) {
  const long polygon = AddBalloon(20, 20, "A", 2);
  Select({polygon});
  const nlohmann::json before = Dump()["elements"];
  for (const wchar_t* refused : {L"2", L"19"}) {
    SCOPED_TRACE(std::wstring(refused).size());
    session->Events().Clear();
    RunSheet("BalloonPropCmd", {Step(PropAction::Type, kPropSides, refused), Step(PropAction::Press, IDOK)});
    EXPECT_EQ(session->Events().OfType("messageBox").size(), 1u);
    EXPECT_EQ(Shown(kPropBalloonPage)[kPropSides].text, L"3");
    EXPECT_EQ(Dump()["elements"], before);
  }
  session->Events().Clear();
  RunSheet("BalloonPropCmd", {Step(PropAction::Type, kPropSides, L"18"), Step(PropAction::Press, IDOK)});
  EXPECT_EQ(Elements("balloon")[0]["geometry"]["sides"], 18);

  Doc()->Selection()->Clear();
  const long circle = AddBalloon(40, 20, "B", 1);
  Select({circle});
  session->Events().Clear();
  RunSheet("BalloonPropCmd", {Step(PropAction::Choose, kAnnotateShapeSet, L"#2"), Step(PropAction::Press, IDOK)});
  EXPECT_EQ(Shown(kPropBalloonPage)[kPropSides].text, L"3");
  const nlohmann::json made = Elements("balloon")[1]["geometry"];
  EXPECT_EQ(made["shape"], 2);
  EXPECT_EQ(made["sides"], 3);
}

// The start end decides the terminator: one holding an attached object shows and takes
// terminatorType, a free one thirdTerminatorType.
TEST_F(callout_Properties, TheTerminatorIsTheStartEndsByItsAttachment) {
  AddLine(10, 10, 40, 10);
  const long attached = AddLeader(25, 10, 30, 30);
  const long free = AddLeader(60, 10, 70, 30);
  ASSERT_NE(Elements("leader")[0]["geometry"]["start"]["element"], 0);
  ASSERT_EQ(Elements("leader")[1]["geometry"]["start"]["element"], 0);
  ChangeFormat(attached, [](IVexDimensionFormat* f) { f->SetTerminatorType(3), f->SetThirdTerminatorType(5); });
  ChangeFormat(free, [](IVexDimensionFormat* f) { f->SetTerminatorType(5), f->SetThirdTerminatorType(3); });
  std::wstring shown[2];
  for (long id : {attached, free}) {
    Doc()->Selection()->Clear();
    Select({id});
    session->Events().Clear();
    RunSheet("LeaderPropCmd", {Step(PropAction::Press, IDCANCEL)});
    shown[id == free] = Shown(kPropTextLeaderPage)[kPropTerminator].text;
  }
  EXPECT_FALSE(shown[0].empty());
  EXPECT_EQ(shown[0], shown[1]) << "both show terminator 3";

  Doc()->Selection()->Clear();
  Select({attached, free});
  RunSheet("LeaderPropCmd", {Step(PropAction::Choose, kPropTerminator, L"#6"), Step(PropAction::Press, IDOK)});
  unsigned char terminator = 0, third = 0;
  Format(attached)->GetTerminatorType(&terminator);
  Format(attached)->GetThirdTerminatorType(&third);
  EXPECT_EQ(terminator, 7);
  EXPECT_EQ(third, 5);
  Format(free)->GetTerminatorType(&terminator);
  Format(free)->GetThirdTerminatorType(&third);
  EXPECT_EQ(terminator, 5);
  EXPECT_EQ(third, 7);
}

// Lengths are paper sizes: inches without the preference, millimetres with PaperUnits 1.
TEST_F(callout_Properties, LengthsShowInInchesWithoutThePaperUnitsPreference) {
  const long leader = AddLeader(10, 10, 30, 30);
  ChangeFormat(leader, [](IVexDimensionFormat* f) { f->SetLineLengthA(0.0254); });
  Select({leader});
  RunSheet("LeaderPropCmd", {Step(PropAction::Press, IDCANCEL)});
  EXPECT_EQ(Shown(kPropTextLeaderPage)[kPropLineLength].text, PaperLength(0.0254, UOM_INCH));
  EXPECT_EQ(Shown(kPropTextLeaderPage)[kPropLineLength].text.substr(0, 6), L"1.0000");
  ASSERT_EQ(prefkeeper::SetPreference("PaperUnits", "1"), S_OK);
  session->Events().Clear();
  RunSheet("LeaderPropCmd", {Step(PropAction::Press, IDCANCEL)});
  EXPECT_EQ(Shown(kPropTextLeaderPage)[kPropLineLength].text, PaperLength(0.0254, UOM_MILLIMETRE));
}

// OK writes what the user changed to every selected balloon, and only that (each keeps its
// own height), as one step that undo takes back exactly.
TEST_F(callout_Properties, OkWritesTheChangesToEveryBalloonAsOneStepThatUndoTakesBack) {
  const long first = AddBalloon(20, 20, "A");
  const long second = AddBalloon(40, 20, "B");
  {
    Doc()->Undo().BeginGroup(1, L"Set up");
    com::Ref<IVexBalloon> balloon;
    Doc()->FindElement(second)->Identity()->QueryInterface(IID_IVexBalloon, balloon.put_void());
    balloon->SetHeight(3.0);
    Doc()->Undo().EndGroup(false);
  }
  Select({first, second});
  const nlohmann::json before = Dump()["elements"];
  const size_t steps = UndoSteps();
  RunSheet("BalloonPropCmd", {Step(PropAction::Choose, kAnnotateShapeSet, L"#3"), Step(PropAction::Type, kPropText, L"Z"),
                              Step(PropAction::Page, 1), Step(PropAction::Tick, kPropBreakLine, L"1"),
                              Step(PropAction::Type, kPropBreakLength, L"0.5 in"),
                              Step(PropAction::Type, kPropLineNumberA, L"1.5"), Step(PropAction::Press, IDOK)});
  const nlohmann::json balloons = Elements("balloon");
  ASSERT_EQ(balloons.size(), 2u);
  for (const nlohmann::json& balloon : balloons) {
    EXPECT_EQ(balloon["geometry"]["shape"], 3);
    EXPECT_EQ(balloon["geometry"]["text"], "Z");
    EXPECT_EQ(balloon["geometry"]["breakLine"], true);
    EXPECT_NEAR(balloon["geometry"]["breakLength"].get<double>(), 0.0127, 1e-12);
    double lineNumberA = 0;
    Format(balloon["id"])->GetLineNumberA(&lineNumberA);
    EXPECT_EQ(lineNumberA, 1.5);
  }
  EXPECT_EQ(balloons[0]["geometry"]["height"], 2.0);
  EXPECT_EQ(balloons[1]["geometry"]["height"], 3.0) << "the height the user left alone";
  EXPECT_EQ(UndoSteps(), steps + 1);
  EXPECT_EQ(UndoNames().front(), L"Balloon Properties");
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Dump()["elements"], before);
}

TEST_F(callout_Properties, OkWritesTheChangesToEveryLeaderAsOneStepThatUndoTakesBack) {
  const long first = AddLeader(10, 10, 30, 30);
  const long second = AddLeader(50, 10, 70, 30);
  Select({first, second});
  const nlohmann::json before = Dump()["elements"];
  const size_t steps = UndoSteps();
  RunSheet("LeaderPropCmd", {Step(PropAction::Tick, kPropBreakLine, L"1"), Step(PropAction::Type, kPropLineNumberA, L"2.5"),
                             Step(PropAction::Press, IDOK)});
  for (long id : {first, second}) {
    double lineNumberA = 0;
    Format(id)->GetLineNumberA(&lineNumberA);
    EXPECT_EQ(lineNumberA, 2.5);
  }
  for (const nlohmann::json& leader : Elements("leader")) EXPECT_EQ(leader["geometry"]["breakLine"], true);
  EXPECT_EQ(UndoSteps(), steps + 1);
  EXPECT_EQ(UndoNames().front(), L"Leader Properties");
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Dump()["elements"], before);
}

// Bad input loses nothing: a number the page cannot read is refused and the field shows the
// old value; a write the engine refuses part-way leaves every element as it was and no step.
TEST_F(callout_Properties, ARefusedValueOrAFailingWriteLosesNothing) {
  const long first = AddBalloon(20, 20, "A");
  const long second = AddBalloon(40, 20, "B");
  Select({first, second});
  const nlohmann::json before = Dump()["elements"];
  const size_t steps = UndoSteps();
  RunSheet("BalloonPropCmd", {Step(PropAction::Page, 1), Step(PropAction::Type, kPropLineNumberA, L"wide"),
                              Step(PropAction::Press, IDOK)});
  EXPECT_EQ(session->Events().OfType("messageBox").size(), 1u);
  EXPECT_EQ(Shown(kPropTextLeaderPage)[kPropLineNumberA].text, L"0");
  EXPECT_EQ(Dump()["elements"], before);

  FailEngineCall("IVexLeader::SetBreakLine", E_ACCESSDENIED);
  const size_t errors = Errors();
  win::UserAnswer answer;
  answer.kind = win::UserAnswer::Kind::Sheet;
  answer.steps = {Step(PropAction::Choose, kAnnotateShapeSet, L"#3"), Step(PropAction::Page, 1),
                  Step(PropAction::Tick, kPropBreakLine, L"1"), Step(PropAction::Press, IDOK)};
  session->QueueAnswer(std::move(answer));
  std::string error;
  EXPECT_FALSE(session->Start("BalloonPropCmd", "", &error)) << "the failure is the command's answer";
  EXPECT_NE(error.find("0x80070005"), std::string::npos) << error;
  EXPECT_GT(Errors(), errors);
  EXPECT_EQ(Dump()["elements"], before) << "the shapes written first are taken back";
  EXPECT_EQ(UndoSteps(), steps);
}

}  // namespace
