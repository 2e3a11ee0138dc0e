// The display control command as the user meets it: the sheet in one undo step, its buttons,
// Apply, the page it remembers, and what it does when the engine refuses.
#include <gtest/gtest.h>

#include "drawcore/eng.h"
#include "prefkeeper/preferences.h"
#include "visibilityfixture.h"

namespace visibility_testing {
namespace {


// Each test starts from the prepared drawing with an empty undo history and an emptied engine call
// log, so calls and steps can be compared with exact counts.
class visibility_Command : public VisibilityTest {};

TEST_F(visibility_Command, OpensTheSheetInOneUndoStepThatKeepsNothingWhenNothingChanged) {
  const nlohmann::json before = Kept();
  Run({PressStep(IDOK)});
  ASSERT_EQ(Sheets().size(), 1u);
  EXPECT_EQ(Sheets()[0].text, L"Display Control");
  EXPECT_EQ(Sheets()[0].answer, IDOK);
  // The counts are taken before the second run, which opens a step of its own and would raise
  // them.
  EXPECT_EQ(EngineCalls("EngBeginUndoStep"), 1u);
  EXPECT_EQ(EngineCalls("EngEndUndoStep"), 1u);
  EXPECT_EQ(UndoSteps(), 0u) << "an empty step leaves no history";
  EXPECT_TRUE(Dump()["openUndoGroup"].is_null());
  Run({PressStep(IDCANCEL)});
  EXPECT_EQ(Sheets().back().answer, IDCANCEL);
  EXPECT_EQ(EngineCalls("EngRollbackSteps"), 0u) << "nothing to roll back";
  EXPECT_EQ(Kept(), before);
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(visibility_Command, ShowsItsButtonsAndThePathOfTheViewsFilter) {
  Run({LookStep(IDOK), LookStep(IDCANCEL), LookStep(ID_APPLY_NOW), LookStep(IDC_DC_RESET), LookStep(IDHELP),
       LookStep(kPathText), PressStep(IDOK)});
  const std::vector<win::Event> seen = Looked();
  ASSERT_EQ(seen.size(), 6u);
  // The looks are recorded in the order they were asked for, so seen[i] belongs to expected[i].
  // Apply is enabled though nothing was edited, and the path is the root's name alone because the
  // sheet first shows the path of its root.
  const std::pair<std::wstring, int> expected[] = {{L"OK", 1},    {L"Cancel", 1}, {L"Apply", 1},
                                                   {L"Reset", 1}, {L"&Help", 1},  {L"Draft1", 1}};
  for (size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].text, expected[i].first) << i;
    EXPECT_EQ(seen[i].answer, expected[i].second) << i << " enabled";
  }
}

TEST_F(visibility_Command, ApplyRedrawsEveryViewAndCancelBecomesClose) {
  const int redraws = Redraws();
  // Cancel is looked at after Apply, when its title has changed to Close. Pressing it still
  // answers IDCANCEL.
  Run({PressStep(ID_APPLY_NOW), LookStep(IDCANCEL), PressStep(IDCANCEL)});
  EXPECT_GT(Redraws(), redraws);
  ASSERT_EQ(Looked().size(), 1u);
  EXPECT_EQ(Looked()[0].text, L"Close");
  EXPECT_EQ(Sheets().back().answer, IDCANCEL);
}

TEST_F(visibility_Command, AReadOnlyDocumentOpensTheSheetWithCancelDisabled) {
  // The document is made read-only before the command starts, because the sheet asks for this
  // once, while it arranges its buttons.
  Doc()->SetReadOnly(true);
  Run({LookStep(IDCANCEL), PressStep(IDOK)});
  ASSERT_EQ(Looked().size(), 1u);
  EXPECT_EQ(Looked()[0].answer, 0) << "Cancel is disabled, so no user can press it";
  EXPECT_EQ(Sheets().back().answer, IDOK);
}

TEST_F(visibility_Command, ThePageShownWhenTheSheetClosedIsShownAtTheNextOpening) {
  // Page 1 is the layers page, the second one added. The sheet notes its active page when its
  // window is destroyed, so closing by Cancel remembers the page as well.
  Run({PageStep(1), PressStep(IDCANCEL)});
  EXPECT_EQ(prefkeeper::GetPreference("DisplayControlLastActivePage"), "1");
  // The look at 0 records the sheet's pages as it opens, before PageStep(0) turns to the files
  // page. That turn then changes the remembered page back to 0.
  Run({LookStep(0), PageStep(0), PressStep(IDOK)});
  const std::vector<win::Event> pages = session->Events().OfType("sheetPages");
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0].textId, 1) << "opened on the layers page";
  EXPECT_EQ(pages[0].text, L"101 9159");
  EXPECT_EQ(pages[0].caption, L"Files\nLayers") << "the layers page is named as the file's layers category";
  EXPECT_EQ(prefkeeper::GetPreference("DisplayControlLastActivePage"), "0");
}

TEST_F(visibility_Command, HelpNamesTheActivePagesTemplate) {
  // Help is pressed once on each page, so a topic fixed for the whole sheet would fail one of the
  // two checks.
  Run({PressStep(IDHELP), PageStep(1), PressStep(IDHELP), PressStep(IDOK)});
  const std::vector<win::Event> help = session->Events().OfType("help");
  ASSERT_EQ(help.size(), 2u);
  EXPECT_EQ(help[0].textId, IDD_DC_FILES);
  EXPECT_EQ(help[1].textId, IDD_DC_LAYERS);
}

TEST_F(visibility_Command, EscapeClosesTheSheetAsCancel) {
  // The key's release closes the sheet, so the OK step is not reached. If Escape did nothing, OK
  // would end the sheet and the answer would be IDOK.
  Run({{shell::testing::Action::Key, VK_ESCAPE, {}}, PressStep(IDOK)});
  ASSERT_EQ(Sheets().size(), 1u);
  EXPECT_EQ(Sheets()[0].answer, IDCANCEL);
}

TEST_F(visibility_Command, WithoutTheApplicationObjectTheSheetRunsWithoutAnUndoStep) {
  FailEngineCall("EngGetApplication", E_FAIL, 2);  // the command base's question, then the command's
  // Losing the application object costs the undo step but not the sheet: the page can still be
  // turned and OK pressed.
  Run({PageStep(1), PressStep(IDOK)});
  ASSERT_EQ(Sheets().size(), 1u);
  EXPECT_EQ(EngineCalls("EngBeginUndoStep"), 0u);
  EXPECT_EQ(prefkeeper::GetPreference("DisplayControlLastActivePage"), "1") << "the page is still remembered";
}

TEST_F(visibility_Command, AStepThatCanNotOpenShowsNoSheetAndIsReported) {
  FailEngineCall("EngBeginUndoStep", E_ACCESSDENIED);
  // The command is started directly instead of through Run, so that the refused start can be
  // checked as a false result. The OK step is there in case a sheet opens after all.
  shell::testing::AnswerSheet(*session, {PressStep(IDOK)});
  std::string error;
  EXPECT_FALSE(session->Start(kDisplayControl, "", &error)) << "the command answers the failure";
  EXPECT_TRUE(Sheets().empty());
  EXPECT_EQ(ErrorsFrom("EngBeginUndoStep", E_ACCESSDENIED), 1u);
  EXPECT_TRUE(Dump()["openUndoGroup"].is_null());
}

}  // namespace
}  // namespace visibility_testing
