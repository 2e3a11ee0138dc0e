// The fill properties as the user sees them: one page over the selected fills, showing a value
// only where all fills agree, applying each choice to every fill at once, inside one undo step
// that OK keeps and Cancel takes back.
#include <gtest/gtest.h>

#include "drawcore/elements/rectangle.h"
#include "drawcore/select_set.h"
#include "shell/sheetsteps.h"
#include "surveyorfixture.h"

namespace surveyor_testing {
namespace {

using namespace shell::testing::steps;

constexpr int kFillColour = 1553;
constexpr int kPatternColour = 1552;
constexpr int kValueA = 1675;
constexpr int kValueB = 1555;
// The tests expect this control and its label to be enabled only when the fills share pattern type
// 2.
constexpr int kValueC = 1556;
constexpr int kValueCLabel = 1771;

// Each test makes its fills, lets a scripted sequence of steps answer the property sheet, then
// reads what the controls showed, what the fills look like and how many undo steps there are.
class surveyor_FillProperties : public SurveyorTest {
 protected:
  // A fill of a square at x, in the look the active fill style has when it is made.
  void Fill(double x, COLORREF colour, LONG patternType) {
    PutDirectly(drawcore::Rectangle::Create(G2dRect{{x, 10}, 20, 20, 0}));
    // The active style is set before the fill command starts, because the new fill takes its
    // colour and pattern from it.
    ASSERT_EQ(ActiveFillStyle()->SetFillColor(colour), S_OK);
    ASSERT_EQ(ActiveFillStyle()->SetPattern(patternType, L""), S_OK);
    StartCommand("Fill_Command");
    Click(x + 5, 15);
    session->Key(VK_ESCAPE);
    // The fill just made is the last element of the document. Adding it to the selection leaves
    // earlier ones there, so two calls leave two fills selected.
    Doc()->Selection()->Add(Doc()->Elements().back()->Identity());
  }
  void Run(std::vector<Step> steps) {
    // The answers have to be in place before the command starts, since the sheet opens and is
    // answered while the command runs.
    shell::testing::AnswerSheet(*session, std::move(steps));
    StartCommand("KalPropertiesBoundaryFill");
    session->Pump();
  }
  // What each control looked at showed: its text and whether it was enabled.
  std::vector<std::pair<std::wstring, int>> Looked() {
    std::vector<std::pair<std::wstring, int>> seen;
    // Events come in the order of the Look steps, so entry n belongs to the nth Look. The event's
    // answer field carries the enabled state.
    for (const win::Event& event : session->Events().OfType("sheetControl")) seen.emplace_back(event.text, event.answer);
    return seen;
  }
  std::vector<nlohmann::json> FillLooks() {
    std::vector<nlohmann::json> looks;
    for (const auto& fill : Elements("boundaryFill")) {
      nlohmann::json look = fill["geometry"];
      // Boundary and member data are dropped, so that comparing two results compares only the
      // remaining properties, such as colours and hatch values.
      look.erase("chains");
      look.erase("members");
      looks.push_back(look);
    }
    return looks;
  }
  static Step Look(int id) { return {Action::Look, id}; }
  static Step Choose(int id, const wchar_t* entry) { return {Action::Choose, id, entry}; }
  static Step Press(int id) { return {Action::Press, id}; }
};

TEST_F(surveyor_FillProperties, DifferentColoursShowNoneAndAChoiceSetsEveryFillAsOneStep) {
  Fill(10, RGB(255, 0, 0), 0);
  Fill(40, RGB(0, 255, 0), 0);
  const size_t steps = UndoSteps();
  Run({Look(kFillColour), Look(kPatternColour), Choose(kFillColour, L"Blue"), Press(IDOK)});
  ASSERT_EQ(Sheets().size(), 1u);
  EXPECT_EQ(Sheets()[0].text, L"Fill Properties");
  ASSERT_EQ(Looked().size(), 2u);
  EXPECT_EQ(Looked()[0], (std::pair<std::wstring, int>{L"", 1})) << "the colours differ: none shown";
  EXPECT_EQ(Looked()[1].second, 0) << "no pattern: the pattern colour is off";
  for (const auto& look : FillLooks()) EXPECT_EQ(look["fillColor"], "#0000FF");
  ASSERT_EQ(UndoSteps(), steps + 1);
  EXPECT_EQ(UndoNames().front(), L"Fill Properties");
  // A single undo has to bring back two different colours, red and green, so each fill's own
  // earlier value must have been kept.
  ASSERT_TRUE(Undo());
  EXPECT_EQ(FillLooks()[0]["fillColor"], "#FF0000") << "undo gives each fill its colour back";
  EXPECT_EQ(FillLooks()[1]["fillColor"], "#00FF00");
  // Reports each error event with its source, line and result code, which says more than a bare
  // count.
  for (const win::Event& e : session->Events().OfType("error")) ADD_FAILURE() << e.source << ":" << e.line << " " << std::hex << e.hr;
}

TEST_F(surveyor_FillProperties, PatternControlsFollowTheSharedPatternType) {
  struct Case {
    LONG first, second;
    int patternEnabled, crossEnabled;
  };
  // Equal types 3 and 3 enable the pattern controls, and 2 and 2 enable value C as well. Types 1
  // and 2 differ, so everything is off although neither is 0.
  for (const Case& c : {Case{0, 1, 0, 0}, Case{3, 3, 1, 0}, Case{2, 2, 1, 1}, Case{1, 2, 0, 0}}) {
    NewSession();
    Fill(10, RGB(255, 0, 0), c.first);
    Fill(40, RGB(255, 0, 0), c.second);
    Run({Look(kPatternColour), Look(kValueA), Look(kValueB), Look(kValueC), Look(kValueCLabel), Press(IDOK)});
    const auto seen = Looked();
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[0].second, c.patternEnabled) << c.first << "/" << c.second;
    EXPECT_EQ(seen[1].second, c.patternEnabled);
    EXPECT_EQ(seen[2].second, c.patternEnabled);
    EXPECT_EQ(seen[3].second, c.crossEnabled);
    EXPECT_EQ(seen[4].second, c.crossEnabled);
    EXPECT_EQ(seen[2].first.empty(), c.patternEnabled == 0) << "the shared spacing shows where enabled";
  }
}

TEST_F(surveyor_FillProperties, CancelAfterChangesWritesBackWhatTheFillsHad) {
  Fill(10, RGB(255, 0, 0), 2);
  Fill(40, RGB(0, 255, 0), 2);
  // The two fills differ in colour, so writing one common value back to both on Cancel would fail
  // the comparison.
  const std::vector<nlohmann::json> before = FillLooks();
  const size_t steps = UndoSteps();
  // Changes a fill colour, a pattern colour and a typed value, so that Cancel has to take back
  // each sort of edit without leaving an undo step.
  Run({Choose(kFillColour, L"Blue"), Choose(kPatternColour, L"Blue"), {Action::Type, kValueB, L"7"},
       Press(IDCANCEL)});
  ASSERT_EQ(Sheets().size(), 1u);
  EXPECT_EQ(Sheets()[0].answer, IDCANCEL);
  EXPECT_EQ(FillLooks(), before);
  EXPECT_EQ(UndoSteps(), steps);
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(surveyor_FillProperties, TypedValuesGoToEveryFill) {
  Fill(10, RGB(255, 0, 0), 2);
  Fill(40, RGB(0, 255, 0), 2);
  Run({{Action::Type, kValueB, L"7"}, Press(IDOK)});
  // Value B is stored as the second hatch number, and both fills must receive the typed 7.
  for (const auto& look : FillLooks()) EXPECT_EQ(look["hatch"][1], 7.0);
}

TEST_F(surveyor_FillProperties, ASelectionWithoutFillsOpensNoSheetAndNoStep) {
  // The selection holds a line and no fill, so the scripted OK is never needed: the command ends
  // without opening a sheet.
  Doc()->Selection()->Add(AddLine(0, 0, 10, 0)->Identity());
  const size_t steps = UndoSteps();
  Run({Press(IDOK)});
  EXPECT_TRUE(Sheets().empty());
  EXPECT_EQ(UndoSteps(), steps);
  EXPECT_EQ(ActiveCommand(), "") << "a one-shot command";
}

}  // namespace
}  // namespace surveyor_testing
