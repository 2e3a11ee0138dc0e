// The default properties command: one line format page over the whole selection inside one
// undo step that OK keeps and Cancel takes back; nothing for an empty selection and a message
// for a selection holding an element without a line format.
#include <gtest/gtest.h>

#include "drawcore/elements/line.h"
#include "drawcore/elements/text_box.h"
#include "patternerfixture.h"
#include "shell/sheetsteps.h"

namespace patterner_testing {
namespace {

using namespace shell::testing::steps;

constexpr int kColourCombo = 1338;

class patterner_DefaultProperties : public PatternSession {
 protected:
  // The answers are handed over before the command starts, so that they are waiting when the sheet
  // opens.
  void Run(std::vector<Step> steps) {
    shell::testing::AnswerSheet(*session, std::move(steps));
    StartCommand("KalPropertiesDefault");
    session->Pump();
  }
  static Step Look() { return {Action::Look, 0}; }
  static Step BlueColour() { return {Action::Choose, kColourCombo, L"Blue"}; }
  // Inside this fixture Press builds a step for the sheet and hides the Press that pushes a ribbon
  // button in the other pattern tests.
  static Step Press(int id) { return {Action::Press, id}; }
};

TEST_F(patterner_DefaultProperties, AnEmptySelectSetOpensNothing) {
  AddLine(0, 0, 10, 0);
  const size_t steps = UndoSteps();
  // The answer is prepared although no sheet is expected; a sheet opened by mistake would show up
  // in Sheets.
  Run({Press(IDOK)});
  EXPECT_TRUE(Sheets().empty());
  EXPECT_EQ(UndoSteps(), steps);
  EXPECT_FALSE(Running()) << "a one-shot command";
}

TEST_F(patterner_DefaultProperties, LinesAndBareRelationshipsOpenTheSheetWithTheLineFormatPage) {
  drawcore::Line* a = AddLine(0, 0, 10, 0);
  drawcore::Line* b = AddLine(0, 5, 10, 5);
  IUnknown* parallel = nullptr;
  solvekit::RelationshipSpec spec;
  spec.kind = solvekit::RelKind::Parallel;
  spec.members = {Whole(a), Whole(b)};
  ASSERT_EQ(solvekit::CreateRelationship(spec, &parallel), S_OK);
  Select({a, b});
  // The relationship joins the two lines in the select set, and the sheet must still show the line
  // format page alone.
  Doc()->Selection()->Add(parallel);
  parallel->Release();
  const size_t steps = UndoSteps();
  Run({Look(), BlueColour(), Press(IDOK)});
  ASSERT_EQ(Sheets().size(), 1u);
  EXPECT_EQ(Sheets()[0].text, L"Properties");
  EXPECT_EQ(PagesSeen(), std::vector<std::wstring>{L"6055"});
  EXPECT_EQ(Lines()[0]["symbology"], Lines()[1]["symbology"]);
  EXPECT_NE(Lines()[0]["symbology"]["color"], 0) << "OK keeps the colour chosen";
  ASSERT_EQ(UndoSteps(), steps + 1);
  EXPECT_EQ(UndoNames().front(), L"Properties");
}

TEST_F(patterner_DefaultProperties, CancelTakesBackWhatTheSheetChanged) {
  Select({AddLine(0, 0, 10, 0)});
  // Drawing includes the select set, so Cancel must leave the selection as it was as well as the
  // elements.
  const nlohmann::json before = Drawing();
  const size_t steps = UndoSteps();
  Run({BlueColour(), Press(IDCANCEL)});
  // This shows that a sheet did open; otherwise an unchanged drawing would prove nothing.
  ASSERT_EQ(Sheets().size(), 1u);
  EXPECT_EQ(Sheets()[0].answer, IDCANCEL);
  EXPECT_EQ(Drawing(), before);
  EXPECT_EQ(UndoSteps(), steps);
}

TEST_F(patterner_DefaultProperties, ATextBoxShowsTheMessageAndChangesNothing) {
  Select({AddLine(0, 0, 10, 0), PutDirectly(drawcore::TextBox::CreateSized({20, 20}, 6, 3, 0))});
  const nlohmann::json before = Drawing();
  // If a sheet opened after all, these steps would turn the line blue and keep it, and the
  // comparison at the end would fail.
  Run({BlueColour(), Press(IDOK)});
  EXPECT_TRUE(Sheets().empty());
  auto boxes = MessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].textId, 12672);
  EXPECT_EQ(Drawing(), before);
}

}  // namespace
}  // namespace patterner_testing
