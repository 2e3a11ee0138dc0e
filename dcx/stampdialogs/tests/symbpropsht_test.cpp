// The sheet as the symbol commands open it through ordinal 3: its answers, its pages and the
// undo steps it keeps.
#include "stampdialogsfixture.h"

namespace stampdialogs_testing {
namespace {

using StampdialogsSheet = StampDialogsSession;

// The sheet's first undo step is opened even if nothing is changed, so a cancel has to close it
// again. Being empty, it adds nothing to the undo count.
TEST_F(StampdialogsSheet, CancelAtOnceAnswers1223WithOneEmptyStepOpenedAndClosed) {
  drawcore::Symbol* symbol = AddSymbol();
  const size_t steps = UndoSteps();
  // Clearing the log here keeps the calls made while placing the symbol out of the counts below.
  drawcore::EngineCallLog().clear();
  EXPECT_EQ(Run(symbol, {PressStep(IDCANCEL)}), kCancelled);
  EXPECT_EQ(EngineCalls("EngBeginUndoStep"), 1u);
  EXPECT_EQ(EngineCalls("EngEndUndoStep"), 1u);
  EXPECT_EQ(UndoSteps(), steps) << "nothing was written";
  ASSERT_EQ(session->Events().OfType("dialog").size(), 1u);
  EXPECT_EQ(session->Events().OfType("dialog")[0].text, L"Symbol Properties");
}

TEST_F(StampdialogsSheet, EachApplyWithChangesOpensANumberedStepAndOkWritesIntoTheLast) {
  drawcore::Symbol* symbol = AddSymbol();
  const size_t steps = UndoSteps();
  drawcore::EngineCallLog().clear();
  // The opening step stays empty. The first Apply opens step 0 and writes 2, the second opens step
  // 1 and writes 3, and OK writes 4 into step 1 without opening another. That makes three begins
  // but two steps kept.
  EXPECT_EQ(Run(symbol, {PageStep(kBehaviorPage), TypeStep(1018, L"2"), PressStep(ID_APPLY_NOW),
                         TypeStep(1018, L"3"), PressStep(ID_APPLY_NOW), TypeStep(1018, L"4"), PressStep(IDOK)}),
            S_OK);
  EXPECT_EQ(EngineCalls("EngBeginUndoStep"), 3u) << "the first step and one per Apply that found a change";
  EXPECT_EQ(symbol->GetSettings().scale, 4.0);
  ASSERT_EQ(UndoSteps(), steps + 2);
  // The newest step comes first. Undoing it takes back both 4 and 3, so the scale returns to 2.
  std::vector<std::wstring> names = UndoNames();
  EXPECT_EQ(names[0], L"Symbol Properties 1");
  EXPECT_EQ(names[1], L"Symbol Properties 0");
  ASSERT_TRUE(Undo());
  EXPECT_EQ(symbol->GetSettings().scale, 2.0) << "the last step held the third change and the OK change";
}

// The ordinal is called directly and not through Run, because no sheet should appear and so no
// answers are scripted. Each call has one thing wrong: no document, no symbol, a line in place of
// a symbol, or a symbol with no kind bits.
TEST_F(StampdialogsSheet, ASheetThatCanNotBeSetUpAnswersEFailAndIsNotShown) {
  drawcore::Symbol* symbol = AddSymbol();
  drawcore::Line* line = AddLine(0, 0, 10, 0);
  drawcore::Symbol::Settings kindless;
  kindless.kindFlags = 0;
  drawcore::Symbol* unknownKind = AddSymbol(kindless);
  EXPECT_EQ(process(nullptr, symbol->Identity()), E_FAIL);
  EXPECT_EQ(process(Document(), nullptr), E_FAIL);
  EXPECT_EQ(process(Document(), line->Identity()), E_FAIL) << "no symbol interfaces";
  EXPECT_EQ(process(Document(), unknownKind->Identity()), E_FAIL) << "none of the kind bits";
  EXPECT_TRUE(session->Events().OfType("dialog").empty());
  EXPECT_GE(ErrorsWith(E_FAIL), 4u) << "each refusal is reported";
}

// Help does not close the sheet, so the script still needs its Cancel. No page is chosen first, so
// the active page is the first one, and the help topic is its template number, 9155.
TEST_F(StampdialogsSheet, APlainSymbolGetsThreePagesAndTheHelpButtonItsCaption) {
  drawcore::Symbol* symbol = AddSymbol();
  EXPECT_EQ(Run(symbol, {LookStep(0), LookStep(IDHELP), PressStep(IDHELP), PressStep(IDCANCEL)}), kCancelled);
  std::vector<win::Event> pages = session->Events().OfType("sheetPages");
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0].text, L"9155 159 162") << "information, behaviour, user properties";
  EXPECT_EQ(Looked().text, L"&Help");
  std::vector<win::Event> help = session->Events().OfType("help");
  ASSERT_EQ(help.size(), 1u);
  EXPECT_EQ(help[0].textId, 9155) << "the topic of the active page's template";
}

}  // namespace
}  // namespace stampdialogs_testing
