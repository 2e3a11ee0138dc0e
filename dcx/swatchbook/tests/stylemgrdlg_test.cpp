// The style manager's dialog as the user works it: the type it opens on, the use filter, the
// list's position after a delete, and the editors' operations it hands on.
#include <gtest/gtest.h>

#include <filesystem>

#include "shell/docwriter.h"
#include "shell/moduletest.h"
#include "swatchbookfixture.h"

namespace swatchbook_testing {
namespace {

class swatchbook_Manager : public StyleManagerSession {};

TEST_F(swatchbook_Manager, OpensOnTheTypeEverySelectedElementTakesElseOnTheLastShown) {
  drawcore::Line* line = AddLine(0, 0, 10, 0);
  drawcore::TextBox* box = AddTextBox(0, 20, L"Text");
  struct Case {
    const char* selection;
    std::vector<drawcore::Element*> selected;
    const wchar_t* shown;
  };
  // The order of the cases matters, because the type shown is carried from one opening to the
  // next: the first leaves Line Styles for the second, and the third falls to Dimension Styles,
  // which the fourth keeps although it selects the same elements as the second.
  const Case cases[] = {
      {"lines", {line}, L"Line Styles"},
      {"a line and a text box: none fits, the last shown stays", {line, box}, L"Line Styles"},
      {"nothing", {}, L"Dimension Styles"},
      {"a line and a text box after the dimension styles", {line, box}, L"Dimension Styles"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selection);
    Doc()->Selection()->Clear();
    for (drawcore::Element* element : c.selected) Doc()->Selection()->Add(element->Identity());
    RunManager({LookStep(IDC_STYLES_TYPE)});
    EXPECT_EQ(Looked(IDC_STYLES_TYPE).text, c.shown);
    // In a look at a list, x is the number of entries and y the selected index, -1 when there is
    // none.
    EXPECT_EQ(Looked(IDC_STYLES_TYPE).x, 3) << "the three editors loaded";
  }
}

TEST_F(swatchbook_Manager, TheInUseFilterHidesUnusedStyles) {
  MakeLineStyle(L"Used");
  MakeLineStyle(L"Unused");
  // The selected line does two jobs: it makes the manager open on the line styles, and it puts
  // "Used" in use. No line takes "Normal" here, so that style lands among the unused ones.
  Select({LineIn(L"Used", 0)});
  RunManager({LookStep(IDC_STYLES_LIST), ChooseStep(IDC_STYLES_FILTER, L"Styles in use"), LookStep(IDC_STYLES_LIST),
              ChooseStep(IDC_STYLES_FILTER, L"Styles not in use"), LookStep(IDC_STYLES_LIST)});
  const std::vector<win::Event> looks = Looks(IDC_STYLES_LIST);
  ASSERT_EQ(looks.size(), 3u);
  EXPECT_EQ(EntriesOf(looks[0]), (std::vector<std::wstring>{L"Normal", L"Used", L"Unused"}));
  EXPECT_EQ(EntriesOf(looks[1]), (std::vector<std::wstring>{L"Used"}));
  EXPECT_EQ(EntriesOf(looks[2]), (std::vector<std::wstring>{L"Normal", L"Unused"}));
}

TEST_F(swatchbook_Manager, DeletingTheLastEntrySelectsThePreviousAndTheOnlyEntryLeavesNoSelection) {
  MakeLineStyle(L"A");
  MakeLineStyle(L"B");
  // A line in "Normal" keeps that style in use, so the "not in use" filter later leaves A alone in
  // the list and the second delete empties it.
  Select({LineIn(L"Normal", 0)});
  // B is deleted from index 2 of Normal, A, B, so the selection has to fall back to index 1.
  AnswerDialog(IDD_STYLE_MANAGER, {ChooseStep(IDC_STYLES_LIST, L"B"), PressStep(IDC_STYLES_DELETE), LookStep(IDC_STYLES_LIST), ChooseStep(IDC_STYLES_FILTER, L"Styles not in use"),
                          LookStep(IDC_STYLES_LIST), PressStep(IDC_STYLES_DELETE), LookStep(IDC_STYLES_LIST), LookStep(IDC_STYLES_APPLY), LookStep(IDC_STYLES_MODIFY),
                          LookStep(IDC_STYLES_DELETE), LookStep(1002)});
  // One answer for each of the two delete confirmations, queued before the command runs.
  AnswerMessageBox(IDOK);
  AnswerMessageBox(IDOK);
  StartCommand("StyleManager_command");
  const std::vector<win::Event> looks = Looks(IDC_STYLES_LIST);
  ASSERT_EQ(looks.size(), 3u);
  EXPECT_EQ(EntriesOf(looks[0]), (std::vector<std::wstring>{L"Normal", L"A"}));
  EXPECT_EQ(looks[0].y, 1) << "the entry before the deleted last one";
  EXPECT_EQ(EntriesOf(looks[1]), (std::vector<std::wstring>{L"A"}));
  EXPECT_EQ(looks[2].x, 0);
  EXPECT_EQ(looks[2].y, -1);
  // An answer of 0 means disabled: with no style selected there is nothing these buttons could act
  // on.
  for (int button : {IDC_STYLES_APPLY, IDC_STYLES_MODIFY, IDC_STYLES_DELETE}) EXPECT_EQ(Looked(button).answer, 0) << button;
  EXPECT_EQ(MessageIds(), (std::vector<long>{12130, 12130}));
  EXPECT_FALSE(LineStyle(L"A"));
  EXPECT_FALSE(LineStyle(L"B"));
}

TEST_F(swatchbook_Manager, ARefusedDeleteKeepsTheList) {
  MakeLineStyle(L"A");
  // This line does not count as a user of "Normal": the first message below is 12130, the question
  // for an unused style, so the refusal comes only after the user has confirmed.
  Select({AddLine(0, 0, 10, 0)});
  AnswerDialog(IDD_STYLE_MANAGER, {ChooseStep(IDC_STYLES_LIST, L"Normal"), PressStep(IDC_STYLES_DELETE), LookStep(IDC_STYLES_LIST), LookStep(IDCANCEL)});
  AnswerMessageBox(IDOK);
  StartCommand("StyleManager_command");
  EXPECT_EQ(MessageIds(), (std::vector<long>{12130, 12114}));
  EXPECT_EQ(EntriesOf(Looked(IDC_STYLES_LIST)), (std::vector<std::wstring>{L"Normal", L"A"}));
  EXPECT_EQ(Looked(IDC_STYLES_LIST).y, 0);
  EXPECT_EQ(Looked(IDCANCEL).text, L"Cancel") << "nothing changed";
  EXPECT_TRUE(LineStyle(L"Normal"));
}

TEST_F(swatchbook_Manager, APositionPastAShorterListSelectsTheFirstEntry) {
  for (const wchar_t* name : {L"A", L"B", L"C"}) MakeLineStyle(name);
  Select({AddLine(0, 0, 10, 0)});
  // Leaves the list at index 3 of Normal, A, B, C, the position that the next opening starts from.
  RunManager({ChooseStep(IDC_STYLES_LIST, L"C")});
  for (const wchar_t* name : {L"B", L"C"}) {
    com::Bstr text{std::wstring(name)};
    // Deleted through the librarian while the manager is closed, so the kept position 3 now lies
    // past the two entries left, Normal and A.
    ASSERT_EQ(Librarian()->DeleteStyle(text.get(), LinearStyleTypeId), S_OK);
  }
  RunManager({LookStep(IDC_STYLES_LIST)});
  EXPECT_EQ(Looked(IDC_STYLES_LIST).y, 0);
  EXPECT_EQ(SelectedOf(Looked(IDC_STYLES_LIST)), L"Normal");
}

TEST_F(swatchbook_Manager, AFailingInUseQueryCountsAsNotInUse) {
  MakeLineStyle(L"Used");
  Select({LineIn(L"Used", 0)});
  RunManager({ChooseStep(IDC_STYLES_LIST, L"Used"), LookStep(IDC_STYLES_DELETE)});
  EXPECT_EQ(Looked(IDC_STYLES_DELETE).answer, 0) << "a style in use can not be deleted here";
  // Set up after the first run, so that the same style and the same steps show the button disabled
  // at first and enabled once the query fails.
  FailEngineCall("IsStyleInUse", E_FAIL, 1000);
  RunManager({ChooseStep(IDC_STYLES_LIST, L"Used"), LookStep(IDC_STYLES_DELETE)});
  EXPECT_EQ(Looked(IDC_STYLES_DELETE).answer, 1);
  EXPECT_GT(ErrorsFrom("IsStyleInUse", E_FAIL), 0u) << "the failure is reported";
}

TEST_F(swatchbook_Manager, NewAndApplyGoThroughTheEditorAndTheListFollows) {
  drawcore::Line* first = AddLine(0, 0, 10, 0);
  drawcore::Line* second = AddLine(0, 5, 10, 5);
  Select({first, second});
  // New leaves the created style selected, which is why Apply can follow without a choice in the
  // list.
  AnswerDialog(IDD_STYLE_MANAGER, {PressStep(IDC_STYLES_NEW), LookStep(IDC_STYLES_LIST), PressStep(IDC_STYLES_APPLY), LookStep(IDCANCEL), LookStep(IDC_STYLES_DESCRIPTION)});
  AnswerSheet({TypeStep(1098, L"Red Dash"), PageStep(1), ChooseStep(1540, L"Dash"), ChooseStep(1338, L"Red"),
               PressStep(IDOK)});
  StartCommand("StyleManager_command");
  EXPECT_EQ(SelectedOf(Looked(IDC_STYLES_LIST)), L"Red Dash") << "the new style is selected";
  EXPECT_EQ(Looked(IDCANCEL).text, L"Close");
  EXPECT_NE(Looked(IDC_STYLES_DESCRIPTION).text.find(L"Dash"), std::wstring::npos);
  EXPECT_EQ(first->GetSymbology().styleName, L"Red Dash");
  EXPECT_EQ(second->GetSymbology().styleName, L"Red Dash");
  // The drawing is checked as well, to show that the style's colour and dashes reach the lines and
  // not just its name.
  const std::string svg = shell::DocumentSvg(*session);
  EXPECT_NE(svg.find("stroke=\"#ff0000\""), std::string::npos);
  EXPECT_NE(svg.find("stroke-dasharray"), std::string::npos);
}

// The modules copied without the line style module: its type, and the text type after it,
// are left out.
class swatchbook_ManagerWithoutLines : public StyleManagerSession {
 protected:
  // The module folder is filled and named before the base SetUp runs, so that the session starts
  // with the reduced set.
  void SetUp() override {
    for (const char* file : {"swatchbook.dcx", "gaugestyle.dcx", "letterstyle.dcx", "2D.DRX"})
      std::filesystem::copy_file(shell::testing::ModulesFolder() / file, folder.Path() / file);
    modulesFolder = folder.Path();
    StyleManagerSession::SetUp();
  }
  shell::testing::TempFolder folder{"swatchbook_nolines"};
};

TEST_F(swatchbook_ManagerWithoutLines, AFailingEditorDropsItsTypeAndTheOnesAfterIt) {
  RunManager({LookStep(IDC_STYLES_TYPE)});
  // letterstyle.dcx was copied, yet its type is missing too: loading stops at the first editor
  // that fails, and the line editor comes before the text editor.
  EXPECT_EQ(EntriesOf(Looked(IDC_STYLES_TYPE)), std::vector<std::wstring>{L"Dimension Styles"});
  EXPECT_EQ(Looked(IDC_STYLES_TYPE).y, -1) << "a failed loading ends the opening before a type is shown";
  EXPECT_GT(Errors(), 0u);
}

}  // namespace
}  // namespace swatchbook_testing
