// The layer bar as the user works it: the creator installs and toggles it, the combo box
// shows the sheet's layers and sets the active one, a typed new name makes a layer in one
// undo step, and the bar follows the engine's transitions and the select set.
#include <gtest/gtest.h>

#include "control/ctl.h"
#include "drawcore/eng.h"
#include "layerfixture.h"
#include "shell/moduletest.h"

namespace layer_testing {
namespace {

// Each test starts with the bar installed and visible, so a further RunCreator hides it instead of
// building it.
class layer_Bar : public LayerTest {
 protected:
  void SetUp() override {
    LayerTest::SetUp();
    RunCreator();
    ASSERT_TRUE(Visible(Bar()));
  }
  // SendMessage returns only after the window has handled the message, so a test can check the bar
  // right after the call without an idle pass.
  void SendToView(UINT message, WPARAM wParam, LPARAM lParam) {
    HWND window = nullptr;
    static_cast<IVexView*>(session->DocumentView())->GetWindow(&window);
    SendMessage(window, message, wParam, lParam);
  }
  IVexPersistManager* Manager() { return static_cast<IVexPersistManager*>(Doc()); }
  using Names = std::vector<std::string>;
  using Texts = std::vector<std::wstring>;
};

TEST_F(layer_Bar, TheCreatorInstallsTheBarThenTogglesItAndTheCommandStateFollows) {
  const nlohmann::json bars = Dump()["bars"];
  ASSERT_EQ(bars.size(), 1u);
  EXPECT_EQ(bars[0]["id"], kLayerBarId);
  EXPECT_EQ(bars[0]["title"], "Layer");
  EXPECT_EQ(bars[0]["place"], "top");
  EXPECT_EQ(Entries(), (Texts{L"Default"}));
  EXPECT_EQ(Shown(), L"Default") << "the active layer is chosen";
  // VexDllCommandActive gives one answer whatever the class id, so all three commands must agree:
  // 3 is enabled and checked, 1 is enabled with the bar hidden.
  for (const CLSID& clsid : {CLSID_CreatePermanentLayerCmd, CLSID_KalLayersCmd, CLSID_ChangeLayerCmd})
    EXPECT_EQ(State(clsid), 3) << "checked while the bar shows";

  RunCreator();
  EXPECT_FALSE(Visible(Bar())) << "the second pick hides the bar";
  EXPECT_EQ(State(CLSID_CreatePermanentLayerCmd), 1);
  RunCreator();
  EXPECT_TRUE(Visible(Bar()));
  EXPECT_EQ(State(CLSID_CreatePermanentLayerCmd), 3);
  EXPECT_EQ(Dump()["bars"].size(), 1u) << "one bar all along";
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(layer_Bar, ChoosingOrTypingAnExistingNameActivatesIt) {
  ASSERT_EQ(Doc()->AddLayer(L"Walls"), S_OK);
  // LayersChanged puts off the refill for a newly made layer, so without this idle pass Walls
  // would not yet be in the list for Choose to pick.
  Idle();
  EXPECT_EQ(Entries(), (Texts{L"Default", L"Walls"})) << "a made layer shows at the next idle time";
  Choose("Walls");
  EXPECT_EQ(ActiveLayer(), "Walls");
  // The lower-case text has to match Default. Taken as a new name it would add a third layer,
  // which the check of LayerNames below would show.
  TypeIntoCombo(L"default");
  EXPECT_EQ(ActiveLayer(), "Default") << "names are found without regard to case";
  EXPECT_EQ(Shown(), L"Default");
  EXPECT_EQ(LayerNames(), (Names{"Default", "Walls"})) << "nothing made";
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(layer_Bar, ATypedNewNameMakesTheActiveLayerInOneStepThatUndoTakesBack) {
  const size_t steps = UndoSteps();
  TypeIntoCombo(L"Notes");
  EXPECT_EQ(LayerNames(), (Names{"Default", "Notes"}));
  EXPECT_EQ(ActiveLayer(), "Notes");
  EXPECT_EQ(Entries(), (Texts{L"Default", L"Notes"}));
  EXPECT_EQ(Shown(), L"Notes");
  // Making the layer and activating it count as one step together, so the single undo below both
  // removes Notes and makes Default active again.
  ASSERT_EQ(UndoSteps(), steps + 1);
  EXPECT_EQ(UndoNames()[0], L"Layer");
  ASSERT_TRUE(Undo());
  EXPECT_EQ(LayerNames(), (Names{"Default"}));
  EXPECT_EQ(ActiveLayer(), "Default");
  // The document is back at once after the undo; the bar's list is checked only after an idle
  // pass.
  Idle();
  EXPECT_EQ(Entries(), (Texts{L"Default"})) << "the bar follows the undo";
}

TEST_F(layer_Bar, AnOpenStepIsJoinedAndAReadOnlyDocumentGetsNoStepButTheLayer) {
  LONG outer = 0;
  // With Outer open, InLayerUndoStep runs the work directly, so the new layer is recorded under
  // Outer and no step named Layer appears.
  ASSERT_EQ(EngBeginUndoStep(Manager(), L"Outer", 1, &outer), S_OK);
  TypeIntoCombo(L"Inside");
  ASSERT_EQ(EngEndUndoStep(Manager(), outer, 0), S_OK);
  EXPECT_EQ(UndoNames()[0], L"Outer") << "the layer joined the open step";
  EXPECT_EQ(ActiveLayer(), "Inside");

  // A read-only document also makes InLayerUndoStep skip its own group, but the work still runs:
  // Plain is made and becomes active.
  Doc()->SetReadOnly(true);
  const std::vector<std::wstring> before = UndoNames();
  // Committed with Tab here, so leaving the field by that key must create the layer too.
  TypeIntoCombo(L"Plain", VK_TAB);
  EXPECT_EQ(LayerNames(), (Names{"Default", "Inside", "Plain"})) << "the calls are made";
  EXPECT_EQ(ActiveLayer(), "Plain");
  const std::vector<std::wstring> after = UndoNames();
  EXPECT_TRUE(after.empty() || after[0] != L"Layer") << "no group of the bar's own";
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(layer_Bar, AnEmptyFieldOrARefusedNameRefillsTheListAndChangesNothing) {
  ASSERT_EQ(Doc()->AddLayer(L"Walls"), S_OK);
  Idle();
  const std::string before = DocumentState();
  TypeIntoCombo(L"", VK_TAB);
  EXPECT_EQ(Entries(), (Texts{L"Default", L"Walls"}));
  EXPECT_EQ(Shown(), L"Default") << "the active layer is shown again";
  TypeIntoCombo(L"__INT7");
  EXPECT_EQ(Entries(), (Texts{L"Default", L"Walls"}));
  EXPECT_EQ(Shown(), L"Default");
  // One beep for both entries together: the empty field is put right silently and only the refused
  // name is heard.
  EXPECT_EQ(Beeps(), 1u) << "the refused name";
  EXPECT_EQ(DocumentState(), before);
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(layer_Bar, AFailingEngineCallTakesBackWhatTheStepRecorded) {
  const std::string before = DocumentState();
  // The recompute fails after the layer has been made, so the work has something to lose.
  // VexKeptUnlessFailed closes the group as nothing done, and Notes goes with it.
  FailEngineCall("EngRecompute", kInjectedFailure);
  TypeIntoCombo(L"Notes");
  EXPECT_EQ(ErrorsFrom("EngRecompute"), 2u) << "told where it failed and by the bar";
  EXPECT_EQ(LayerNames(), (Names{"Default"})) << "the layer made before the failure is gone";
  EXPECT_EQ(Entries(), (Texts{L"Default"}));
  EXPECT_EQ(DocumentState(), before);

  // Walls is added directly to the document, outside the bar's step. The failed choice below may
  // therefore take back only the activation, and Walls itself must remain.
  ASSERT_EQ(Doc()->AddLayer(L"Walls"), S_OK);
  Idle();
  const std::string withWalls = DocumentState();
  FailEngineCall("EngRecompute", kInjectedFailure);
  Choose("Walls");
  EXPECT_EQ(ActiveLayer(), "Default") << "the activation was taken back";
  EXPECT_EQ(Shown(), L"Default") << "and the list shows the active layer again";
  EXPECT_EQ(DocumentState(), withWalls);
}

TEST_F(layer_Bar, AViewWithoutASheetEmptiesTheBarAndATransitionRebuildsIt) {
  const UINT viewSet = RegisterWindowMessage(L"VexViewSetTransition");
  // The transition carries the new view in lParam. The document's identity stands in for a view
  // without a sheet: SheetLayersOfView answers S_FALSE for an object that is no sheet view, and
  // the bar empties.
  SendToView(viewSet, 0, reinterpret_cast<LPARAM>(Doc()->Identity()));
  EXPECT_TRUE(Entries().empty());
  EXPECT_FALSE(Enabled(IDC_LAYER_COMBO));
  EXPECT_FALSE(Enabled(IDC_LAYERS_DIALOG));
  SendToView(viewSet, 0, reinterpret_cast<LPARAM>(session->DocumentView()->Identity()));
  EXPECT_EQ(Entries(), (Texts{L"Default"}));
  EXPECT_TRUE(Enabled(IDC_LAYER_COMBO));
  EXPECT_TRUE(Enabled(IDC_LAYERS_DIALOG));

  ASSERT_EQ(Doc()->AddLayer(L"Walls"), S_OK);
  EXPECT_EQ(Entries(), (Texts{L"Default"})) << "a made layer waits for the idle time";
  // An lParam of 1 refills the list at once, with no idle pass. The same message with 0 makes the
  // bar go, as a later test shows.
  SendToView(RegisterWindowMessage(L"VexDocumentTransition"), 0, 1);
  EXPECT_EQ(Entries(), (Texts{L"Default", L"Walls"})) << "a document transition refills the list";
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(layer_Bar, AViewThatTakesTheFocusWithAnotherDocumentSideRebuildsTheBar) {
  ASSERT_EQ(Doc()->AddLayer(L"Walls"), S_OK);
  // No idle pass has run since Walls was made, so only the focus change can have brought it into
  // the list.
  SendToView(WM_SETFOCUS, 0, 0);
  EXPECT_EQ(Entries(), (Texts{L"Default", L"Walls"})) << "the first focus is a new side";
  ASSERT_EQ(Doc()->AddLayer(L"Doors"), S_OK);
  // The command remembers the document side of the last focused view. The same side again rebuilds
  // nothing, so Doors waits for the refill at idle time.
  SendToView(WM_SETFOCUS, 0, 0);
  EXPECT_EQ(Entries(), (Texts{L"Default", L"Walls"})) << "the same side again: nothing rebuilt";
  Idle();
  EXPECT_EQ(Entries(), (Texts{L"Default", L"Walls", L"Doors"}));
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(layer_Bar, TheEnvironmentOrTheDocumentGoingUninstallsTheBarOnce) {
  for (const wchar_t* transition : {L"VexEnvironmentTransition", L"VexDocumentTransition"}) {
    SendToView(RegisterWindowMessage(transition), 0, 0);
    EXPECT_EQ(Bar(), nullptr) << "the command slept: its bar went";
    EXPECT_EQ(State(CLSID_CreatePermanentLayerCmd), 1);
    // Sent again with the bar already gone, the transition must do nothing; the error count at the
    // end covers this second call.
    SendToView(RegisterWindowMessage(transition), 0, 0);
    RunCreator();
    EXPECT_TRUE(Visible(Bar())) << "the creator installs a new one";
  }
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(layer_Bar, AnOpenedDocumentIsShownWhenTheShellTellsOfIt) {
  shell::testing::TempFolder folder("layer-open");
  ASSERT_EQ(Doc()->AddLayer(L"Walls"), S_OK);
  std::string error;
  ASSERT_TRUE(session->SaveDocumentFile(folder.Path() / "walls.vxd", &error)) << error;
  // The file keeps Walls while the open document loses it. When Walls shows up after the opening,
  // it can only have come from the file.
  ASSERT_TRUE(Undo());
  Idle();
  EXPECT_EQ(Entries(), (Texts{L"Default"}));
  ASSERT_TRUE(session->OpenDocumentFile(folder.Path() / "walls.vxd", &error)) << error;
  EXPECT_TRUE(Visible(Bar())) << "the bar stays";
  // Checked without an idle pass: opening the document must refill the list by itself.
  EXPECT_EQ(Entries(), (Texts{L"Default", L"Walls"})) << "and lists the opened document's layers";
  TypeIntoCombo(L"Walls");
  EXPECT_EQ(ActiveLayer(), "Walls") << "it works on the opened document";
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(layer_Bar, TheChangeLayerButtonFollowsTheSelectSetAndStartsTheCommand) {
  drawcore::Line* line = AddLine(0, 0, 10, 0);
  ASSERT_EQ(Doc()->AddLayer(L"Walls"), S_OK);
  // This pass refills the list and updates the buttons; the change-layer button follows the
  // selection only at idle time, hence another pass after Select.
  Idle();
  EXPECT_FALSE(Enabled(IDC_CHANGE_LAYER)) << "nothing selected";
  Select({line});
  Idle();
  EXPECT_TRUE(Enabled(IDC_CHANGE_LAYER));
  // The answer is queued before the press because the dialog opens and closes within it. Entry 1
  // of Default, Walls is Walls.
  AnswerChangeLayer(1);
  Press(IDC_CHANGE_LAYER);
  EXPECT_EQ(ElementLayers(), (Names{"Walls"}));
  EXPECT_EQ(UndoNames()[0], L"Layer");
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(layer_Bar, AClickIntoTheBarInContextHelpModeShowsItsHelp) {
  SendMessage(Bar()->GetSafeHwnd(), WM_PARENTNOTIFY, WM_LBUTTONDOWN, 0);
  EXPECT_TRUE(session->Events().OfType("help").empty()) << "a plain click is no question";
  CtlSetContextHelpMode(TRUE);
  SendMessage(Bar()->GetSafeHwnd(), WM_PARENTNOTIFY, WM_LBUTTONDOWN, 0);
  const std::vector<win::Event> help = session->Events().OfType("help");
  ASSERT_EQ(help.size(), 1u);
  // 6110 is IDD_LAYER_RIBBON, the topic OnParentNotify asks for, and not the host template
  // IDD_LAYER_BAR, which is 6019.
  EXPECT_EQ(help[0].textId, 6110);
}

TEST_F(layer_Bar, TheLayersButtonOpensTheLayersDialogOfTheGroupsModule) {
  win::UserAnswer answer;
  answer.kind = win::UserAnswer::Kind::Dialog;
  answer.id = 6115;
  answer.button = IDCANCEL;
  // Queued first, since the dialog runs inside Press; an answer still pending afterwards would
  // mean that the dialog never opened.
  session->QueueAnswer(std::move(answer));
  Press(IDC_LAYERS_DIALOG);
  EXPECT_EQ(win::Host::Current().User().Pending(), 0u) << "the dialog took the answer";
  EXPECT_EQ(session->Events().OfType("busyState").size(), 2u) << "the dialog ran busy";
  EXPECT_EQ(Errors(), 0u);
}

}  // namespace
}  // namespace layer_testing
