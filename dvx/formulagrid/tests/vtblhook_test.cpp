/*
 * Drives the table through the document hooks and checks when its window exists, which document it
 * shows and what its caption says. The document transition takes the document left and the one
 * entered: the same one twice toggles the table, two different ones move an open table along, and
 * two nulls close it. The save and close hooks are called directly, around or in place of the real
 * operation. State is read back through the fixture, where a record count of -1 means that no
 * table is open.
 */
#include "drawcore/application.h"
#include "shell/moduletest.h"
#include "tablefixture.h"

namespace formulagrid_test {
namespace {

using FormulagridHooks = TableTest;

TEST_F(FormulagridHooks, TheSameDocumentTwiceOpensTheTableThenClosesIt) {
  MakeVariable(L"Width", L"30");
  EXPECT_FALSE(displayed());
  EXPECT_EQ(recordCount(), -1);
  Toggle();
  ASSERT_TRUE(displayed());
  ASSERT_TRUE(Grid()) << "record count " << recordCount();
  ASSERT_FALSE(Names().empty()) << "record count " << recordCount();
  EXPECT_EQ(Names().front(), L"Width");
  EXPECT_GE(recordCount(), 2) << "the listed row and the empty row under it";
  Toggle();
  EXPECT_FALSE(displayed());
  EXPECT_EQ(recordCount(), -1);
  EXPECT_EQ(Grid().get(), nullptr);
  EXPECT_EQ(Errors(), 0u) << "opening and closing report nothing";
}

TEST_F(FormulagridHooks, NullDocumentsAndSwitchesWithoutABarDoNothing) {
  docTransition(nullptr, nullptr);
  EXPECT_FALSE(displayed());
  docTransition(nullptr, Document());
  EXPECT_FALSE(displayed()) << "the table is only created by the toggle";
  EXPECT_EQ(preSave(Document(), 0, 0), 0);
  EXPECT_FALSE(displayed());
}

TEST_F(FormulagridHooks, TheCaptionIsTheFileNameAColonAndTheTitle) {
  Toggle();
  ASSERT_TRUE(displayed());
  EXPECT_EQ(Caption(), Doc()->Title() + L":Variable Table");
}

TEST_F(FormulagridHooks, TheCaptionTakesTheFileNameAfterTheFolder) {
  shell::testing::TempFolder folder("table-caption");
  std::string error;
  // Saving gives the document a path with folders in it, while the caption expected below holds
  // only the last part, house.vdr.
  ASSERT_TRUE(session->SaveDocumentFile(folder.Path() / "house.vdr", &error)) << error;
  Toggle();
  EXPECT_EQ(Caption(), L"house.vdr:Variable Table");
}

TEST_F(FormulagridHooks, TheTableFollowsASwitchToAnotherDocument) {
  MakeVariable(L"Width", L"30");
  drawcore::Document* other = drawcore::Application::Get().NewDocument(L"Other");
  // Going through IVexPersistManager settles which base supplies the IUnknown pointer; that
  // matters for a class that reaches IUnknown through more than one interface.
  IUnknown* otherDocument = static_cast<IVexPersistManager*>(other);
  ASSERT_EQ(FmlCreateVariable(nullptr, L"Depth", 0, L"7", kFmlUnitScalar, 14, other, 0), S_OK);
  Toggle();
  ASSERT_EQ(Names().front(), L"Width");
  docTransition(Document(), otherDocument);
  EXPECT_TRUE(displayed());
  EXPECT_EQ(Names().front(), L"Depth");
  EXPECT_EQ(Caption(), L"Other:Variable Table");
  docTransition(Document(), otherDocument);
  EXPECT_EQ(Names().front(), L"Depth") << "the table already shows the new document";
  docTransition(otherDocument, Document());
  EXPECT_EQ(Names().front(), L"Width");
  docTransition(nullptr, nullptr);
  EXPECT_FALSE(displayed()) << "two null documents close the table";
  drawcore::Application::Get().CloseDocument(other);
}

TEST_F(FormulagridHooks, ThePermanentCommandLivesAsLongAsTheBar) {
  Toggle();
  // Collects the events afresh on each call, so the call after the second Toggle also sees the
  // steps recorded since the first.
  auto lives = [&] {
    std::vector<std::wstring> steps;
    for (const auto& event : session->Events().OfType("variableTableCommand")) steps.push_back(event.caption);
    return steps;
  };
  ASSERT_FALSE(lives().empty());
  EXPECT_EQ(lives().front(), L"init");
  Toggle();
  EXPECT_EQ(lives().back(), L"end");
}

TEST_F(FormulagridHooks, ASaveTakesTheListenerAwayAndBringsItBackKeepingTheRows) {
  MakeVariable(L"Width", L"30");
  Toggle();
  EXPECT_EQ(preSave(Document(), 0, 0), 0);
  EXPECT_TRUE(displayed()) << "the window stays while the document is saved";
  EXPECT_EQ(postSave(Document(), 0, 0), 0);
  // The formula changes only after postSave, so the new text in the cell shows that the table
  // hears changes again, not merely that its rows survived.
  SetFormula(L"Width", L"45");
  ASSERT_FALSE(Names().empty());
  EXPECT_EQ(Names().front(), L"Width");
  EXPECT_EQ(Cell(0, 2), L"45.0000") << "the listener came back and hears the change";
}

TEST_F(FormulagridHooks, TheFramesCloseBoxClosesTheTable) {
  Toggle();
  HWND bar = nullptr;
  VexMainFrame* frame = EngGetMainFrame();
  CWnd* floating = nullptr;
  // The bar wanted is one that has a child window. The comma joins both assignments under the one
  // condition, so floating and bar belong to the same control bar; with several matches the last
  // one wins.
  for (CControlBar* each : frame->ControlBars())
    if (::GetWindow(each->GetSafeHwnd(), GW_CHILD)) floating = frame->FloatingFrameOf(each), bar = each->GetSafeHwnd();
  ASSERT_NE(floating, nullptr);
  ASSERT_NE(bar, nullptr);
  // SendMessage returns only after the window has handled the message, so the table's state can be
  // checked at once. The handle in bar was copied beforehand and is tested with IsWindow after the
  // window is gone.
  EXPECT_EQ(::SendMessage(floating->GetSafeHwnd(), WM_CLOSE, 0, 0), 1);
  EXPECT_FALSE(displayed());
  EXPECT_FALSE(::IsWindow(bar));
}

TEST_F(FormulagridHooks, AFailingTransitionIsReportedAndTheNextToggleWorks) {
  MakeVariable(L"Width", L"30");
  FailEngineCall("EngDocumentBracketOpen", E_FAIL);
  Toggle();
  EXPECT_FALSE(displayed());
  EXPECT_GE(ErrorsFrom("EngDocumentBracketOpen", E_FAIL), 1u);
  // The failed toggle left no table behind, so this one opens the table instead of closing it.
  Toggle();
  ASSERT_TRUE(displayed());
  EXPECT_EQ(Names().front(), L"Width");
}

TEST_F(FormulagridHooks, AViewSetTransitionWithoutATableDoesNothing) {
  using ViewSetHook = HRESULT (*)(IUnknown*, IUnknown*);
  HMODULE module = LoadLibrary(L"formulagrid.dvx");
  // GetProcAddress returns a generic function pointer; the step through void (*)() keeps compilers
  // that compare function types from warning about the cast.
  auto viewSet = reinterpret_cast<ViewSetHook>(reinterpret_cast<void (*)()>(GetProcAddress(module, "VexViewSetTransition")));
  ASSERT_NE(viewSet, nullptr);
  EXPECT_EQ(viewSet(nullptr, nullptr), S_OK);
  FreeLibrary(module);
}

TEST_F(FormulagridHooks, ClosingTheDocumentClosesTheTable) {
  Toggle();
  EXPECT_EQ(preClose(Document(), 0, 0), 0);
  EXPECT_FALSE(displayed());
}

}  // namespace
}  // namespace formulagrid_test
