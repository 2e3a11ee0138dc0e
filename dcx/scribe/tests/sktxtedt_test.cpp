// The in-place text edit command on a placed box: typing, clipboard letters and ribbon picks
// go to the box (never to the active text style), box values reshape it, a release off the
// text or a right click ends the command through the engine; and the callback server the
// registry names is told when an edit ends.
#include <gtest/gtest.h>

#include "drawcore/command_interfaces.h"
#include "editfixture.h"
#include "shell/script.h"
#include "win/api.h"
#include "win/host.h"
#include "win/keyboard.h"

namespace scribe_testing {
namespace {

// Character indexes in the tests count into this title: 0 to 4 are "Small", 5 is the space and 6
// to 10 are "house".
const std::wstring kEditTitle = L"Small house";

class scribe_TextEdit : public EditSession {
 protected:
  void SetUp() override {
    EditSession::SetUp();
    box = PlaceBox(10, 40, kEditTitle);
    // Ends the command left from placing, so that the tests begin with a finished box and nothing
    // running.
    session->StopActiveCommand();
    // A fatal failure in SetUp keeps the test body from running, so the tests can use box without
    // checking it.
    ASSERT_TRUE(box);
  }
  void StartEdit() {
    // The selection has to come first: the command takes its box from it at the start, and without
    // one it edits nothing.
    Select({box});
    StartCommand("Text_Edit_Command");
  }
  // Two presses on the word holding character index: the word is selected.
  void SelectWord(size_t index) {
    // The point is worked out from the original title, so this is right only while the text up to
    // index is unchanged.
    Press(CharAt(10, 40, kEditTitle, index));
    Press(CharAt(10, 40, kEditTitle, index));
  }
  com::Ref<IUnknown> ActiveStyle() {
    com::Ref<IUnknown> active;
    HGetActiveTextStyle(DocumentUnknown(), active.put());
    return active;
  }
  // A plain pointer that holds no reference; the box has to be kept alive by the drawing.
  IUnknown* box = nullptr;
};

TEST_F(scribe_TextEdit, TheSelectedBoxOpensWithItsValuesAndTypedCharactersGoIntoIt) {
  StartEdit();
  EXPECT_EQ(Running(), "Text_Edit_Command");
  EXPECT_DOUBLE_EQ(Field(IDC_TEXT_SIZE), kCharSize);
  EXPECT_NEAR(Field(IDC_BOX_WIDTH), BoxField(Boxes()[0], "width"), 1e-9);
  EXPECT_NEAR(Field(IDC_BOX_HEIGHT), BoxField(Boxes()[0], "height"), 1e-9);
  // Index 7 is the "o" of "house", so that word is selected and the typing replaces it.
  SelectWord(7);
  Chars(L"home");
  EXPECT_EQ(BoxText(), "Small home");
  EXPECT_EQ(Running(), "Text_Edit_Command") << "a release on the text keeps the command";
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(scribe_TextEdit, ClipboardLettersAreStepsOfTheirOwnAndOpenNoTypingStep) {
  StartEdit();
  // Counted after the start, so that the differences below belong to the clipboard letters alone.
  const size_t before = UndoSteps();
  SelectWord(1);  // "Small "
  session->Key('X', shell::kCtrl);
  // The selected word includes the space after it, so the cut leaves no blank at the front.
  EXPECT_EQ(BoxText(), "house");
  EXPECT_EQ(UndoSteps(), before + 1);
  EXPECT_EQ(UndoNames()[0], L"Cut Text");
  // The caret goes behind "house"; the pasted word brings its trailing space along and ends the
  // text.
  session->Key(VK_END);
  session->Key('V', shell::kCtrl);
  EXPECT_EQ(BoxText(), "houseSmall ");
  EXPECT_EQ(UndoSteps(), before + 2);
  EXPECT_EQ(UndoNames()[0], L"Paste Text");
  EXPECT_FALSE(UndoGroupOpen()) << "no typing step is left open between them";
}

TEST_F(scribe_TextEdit, BoldFromTheRibbonGoesToTheTextAndNotToTheActiveStyle) {
  // The reference is held through the test, so an equal pointer at the end really means the same
  // style object.
  com::Ref<IUnknown> active = ActiveStyle();
  StartEdit();  // the first paragraph is selected at the wake-up
  Press(IDC_TEXT_BOLD);
  EXPECT_TRUE(FirstFormat()["bold"]);
  // Bold on part of the paragraph would have split it into two runs.
  EXPECT_EQ(Boxes()[0]["geometry"]["runs"].size(), 1u) << "the whole paragraph";
  EXPECT_EQ(ActiveStyle().get(), active.get());
}

TEST_F(scribe_TextEdit, APickedStyleGoesToTheSelectionAndANewNameMakesAStyleOfTheCaretParagraph) {
  com::Ref<IUnknown> active = ActiveStyle();
  StartEdit();
  std::string error;
  ASSERT_TRUE(session->ChooseInRibbon(IDC_TEXT_STYLE, "Normal", &error)) << error;
  EXPECT_EQ(FirstFormat()["style"], "Normal");
  EXPECT_EQ(ActiveStyle().get(), active.get()) << "a pick is not made the active style";
  // Taken after the pick above, so the one step counted below covers making the style and giving
  // it to the paragraph together.
  const size_t before = UndoSteps();
  // "Heading" is not in the list yet, so this creates a style rather than choosing one.
  ASSERT_TRUE(session->EditRibbonCombo(IDC_TEXT_STYLE, "Heading", &error)) << error;
  com::Ref<IUnknown> heading;
  EXPECT_EQ(HGetTextStyle(DocumentUnknown(), L"Heading", heading.put()), S_OK);
  EXPECT_EQ(FirstFormat()["style"], "Heading");
  EXPECT_EQ(ActiveStyle().get(), active.get()) << "nor is the new style";
  EXPECT_EQ(UndoSteps(), before + 1);
  EXPECT_EQ(UndoNames()[0], L"Edit Text");
}

TEST_F(scribe_TextEdit, BoxValuesTypedReshapeTheBoxAndTheSelectionSurvives) {
  StartEdit();
  // Selected before the ribbon fields are used; the typing at the end shows whether the selection
  // outlived all of them.
  SelectWord(7);  // "house"
  Type(IDC_BOX_WIDTH, "30 m");
  Type(IDC_BOX_HEIGHT, "20 m");
  Type(IDC_BOX_ANGLE, "90");
  EXPECT_NEAR(BoxField(Boxes()[0], "width"), 30.0, 1e-9);
  EXPECT_NEAR(BoxField(Boxes()[0], "height"), 20.0, 1e-9);
  // The 90 typed is in degrees, the stored angle in radians.
  EXPECT_NEAR(BoxField(Boxes()[0], "angle"), 3.14159265358979 / 2, 1e-9);
  const size_t beeps = Beeps();
  Type(IDC_BOX_WIDTH, "0");
  EXPECT_EQ(Beeps(), beeps + 1);
  EXPECT_NEAR(BoxField(Boxes()[0], "width"), 30.0, 1e-9) << "a zero width keeps the old one";
  EXPECT_NEAR(Field(IDC_BOX_WIDTH), 30.0, 1e-9);
  Type(IDC_BOX_HEIGHT, "0");
  // The counter runs on, so the second refusal makes two beeps since it was noted.
  EXPECT_EQ(Beeps(), beeps + 2);
  EXPECT_NEAR(BoxField(Boxes()[0], "height"), 20.0, 1e-9) << "a zero height keeps the old one";
  Chars(L"flat");
  EXPECT_EQ(BoxText(), "Small flat") << "the selection made before is typed over";
}

TEST_F(scribe_TextEdit, AReleaseOffTheTextOrARightClickEndsTheCommandThroughTheEngine) {
  // Both endings run in one session, so the second pass also shows that the box can be edited
  // again after the first.
  for (bool right : {false, true}) {
    SCOPED_TRACE(right ? "right click" : "release off the text");
    StartEdit();
    // The point lies 30 below the top of a box that holds one line, clear of its text.
    right ? RightClick(60, 10) : Click(60, 10);
    session->Pump();
    EXPECT_NE(Running(), "Text_Edit_Command");
    EXPECT_EQ(MainRibbon(), nullptr) << "the ribbons went with the command";
    EXPECT_TRUE(Selected().empty()) << "without a callback server the selection is cleared";
    EXPECT_FALSE(UndoGroupOpen());
  }
}

// The edit command keeps no input-method composition: the composition messages place no
// input-method window and hold back no press, so a release off the text still ends the edit.
TEST_F(scribe_TextEdit, AnInputMethodCompositionHoldsNoPressBack) {
  win::SetKeyboardLanguage(0x0411);  // a language that types through an input method
  StartEdit();
  for (UINT message : {WM_IME_STARTCOMPOSITION, WM_IME_COMPOSITION}) {
    // Posted messages wait in the queue, so Pump has to deliver them before the events are looked
    // at.
    PostMessage(session->ViewWindow(), message, 0, 1);
    session->Pump();
  }
  EXPECT_TRUE(session->Events().OfType("positionIME").empty());
  Click(60, 10);
  session->Pump();
  EXPECT_NE(Running(), "Text_Edit_Command") << "the release off the text is not held back";
  EXPECT_FALSE(UndoGroupOpen());
}

TEST_F(scribe_TextEdit, AFirstSelectedElementThatIsNoTextBoxRefusesTheStart) {
  AddLine(0, 0, 20, 0);
  // The line comes first and the text box second: the first element decides, and the command does
  // not search on for a box it could edit.
  Select({Doc()->Elements().back()->Identity(), box});
  std::string error;
  EXPECT_FALSE(session->Start("Text_Edit_Command", "", &error));
  EXPECT_GT(Errors(), 0u);
  EXPECT_NE(Running(), "Text_Edit_Command");
}

TEST_F(scribe_TextEdit, AnEmptySelectionGivesTheRibbonsAndNoEditing) {
  // Nothing is selected, so the command runs with its ribbons but has no box for the character to
  // reach.
  StartCommand("Text_Edit_Command");
  EXPECT_NE(MainRibbon(), nullptr);
  Chars(L"Z");
  EXPECT_EQ(BoxText(), "Small house");
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(scribe_TextEdit, AfterASleepThatIsNotFinalTheBoxIsNoLongerEdited) {
  StartEdit();
  com::Ref<IVexCommand> command = COM_QUERY_AS(IVexCommand, session->ActiveCommand());
  ASSERT_TRUE(command);
  // Sleep and wake-up are called on the command itself. The argument 0 marks a sleep that is not
  // final, so the command lives on but has let go of its box.
  ASSERT_EQ(command->Sleep(0), S_OK);
  ASSERT_EQ(command->WakeUp(0), S_OK);
  Chars(L"Z");
  EXPECT_EQ(BoxText(), "Small house");
}

// ---- The callback server -------------------------------------------------------------------

constexpr char kEditCallbackKey[] = "SOFTWARE\\Norvel\\Applications\\Draft2D\\CLSID\\{1BE2048A-3119-11d2-BC8A-08003649F702}\\";

class scribe_EditCallback : public scribe_TextEdit {
 protected:
  // The constructor runs before SetUp, so the folder is set by the time the base fixture prepares
  // the session.
  scribe_EditCallback() { modulesFolder = SCRIBE_CALLBACK_MODULES; }
  void SetSetting(const char* name, const std::string& value) {
    std::string error;
    // The setting's name is appended directly, which is why the key constant ends in a backslash.
    // Settings are written before StartEdit in the tests below.
    ASSERT_TRUE(session->SetRegistryValue(HKEY_LOCAL_MACHINE, std::string(kEditCallbackKey) + name, "", value, false, &error))
        << error;
  }
  // Gives the notices recorded in the session so far, so an empty result means the server was not
  // told.
  std::vector<win::Event> Notified() { return session->Events().OfType("editNotify"); }
};

TEST_F(scribe_EditCallback, TheRegistryNamesTheServerAndWhetherTheEditIsOneUndoStep) {
  struct Case {
    const char* what;
    std::string server;  // empty: no value
    bool stepOpen;       // an undo group is open while the box is edited
    bool notified;
    bool selectionCleared;
    bool failed;
  };
  const std::string tooLong(200, 'S');  // 400 bytes: beyond the value buffer
  // Undo is on in all four rows. Without a usable server name it has no effect and the selection
  // is cleared at the end. A name that can not be turned into a server still opens the step and
  // keeps the selection, but gives an error in place of the notice.
  for (const Case& c : {Case{"no server: Undo is never read", "", false, false, true, false},
                        Case{"a server with the undo setting on", "ScribeTest.EditNotify", true, true, false, false},
                        Case{"a server that can not be made", "ScribeTest.Missing", true, false, false, true},
                        Case{"an over-long value counts as none", tooLong, false, false, true, false}}) {
    SCOPED_TRACE(c.what);
    // Starts over for each row, so that settings and undo steps of the row before do not count.
    Fresh();
    if (!c.server.empty()) SetSetting("CallbackServer", c.server);
    SetSetting("Undo", "1");
    // Counted before the edit starts, because with a server the step is opened at the start and
    // not at the first character.
    const size_t steps = UndoSteps();
    StartEdit();
    EXPECT_EQ(UndoGroupOpen(), c.stepOpen);
    SelectWord(7);
    Chars(L"home");
    RightClick(60, 10);
    session->Pump();
    EXPECT_NE(Running(), "Text_Edit_Command");
    EXPECT_EQ(MainRibbon(), nullptr) << "the ribbons are torn down on every path";
    EXPECT_FALSE(UndoGroupOpen()) << "no group stays open";
    EXPECT_EQ(Selected().empty(), c.selectionCleared);
    EXPECT_EQ(Errors() > 0, c.failed);
    ASSERT_EQ(Notified().size(), c.notified ? 1u : 0u);
    // The typing may still leave a step of its own; what must be missing is one under the
    // command's name.
    if (!c.stepOpen) {
      EXPECT_NE(UndoNames()[0], L"Edit Text") << "the command opened no step";
    }
    if (c.stepOpen) {
      EXPECT_EQ(UndoSteps(), steps + 1);
      EXPECT_EQ(UndoNames()[0], L"Edit Text");
      // One undo has to bring back "house" in full, although a word was replaced by four separate
      // characters.
      ASSERT_TRUE(Undo());
      EXPECT_EQ(BoxText(), "Small house") << "the edit is one step";
    }
    if (c.notified) {
      EXPECT_EQ(Notified()[0].answer, 1) << "the server is given the application";
      EXPECT_EQ(Notified()[0].flags, 0u) << "the step is closed before the server is told";
      EXPECT_EQ(Notified()[0].textId, 12580);
    }
  }
}

TEST_F(scribe_EditCallback, WithTheUndoSettingOffTheServerIsToldAndNoStepIsOpened) {
  SetSetting("CallbackServer", "ScribeTest.EditNotify");
  SetSetting("Undo", "0");
  StartEdit();
  EXPECT_FALSE(UndoGroupOpen());
  // Nothing was typed, and the server is told all the same.
  RightClick(60, 10);
  session->Pump();
  ASSERT_EQ(Notified().size(), 1u);
  // 12580 arrives when the edit was one undo step, so without a step another value must come.
  EXPECT_NE(Notified()[0].textId, 12580);
  EXPECT_EQ(Selected().size(), 1u) << "with a server the selection stays";
}

TEST_F(scribe_EditCallback, AFailingEngineCallAtTheEndIsReportedAndTheRibbonsStillGo) {
  SetSetting("CallbackServer", "ScribeTest.EditNotify");
  SetSetting("Undo", "1");
  StartEdit();
  Chars(L"!");
  // Set after the start and the typing, so that it strikes while the edit is ending. The server is
  // to be given the application, so without it no notice can go out.
  FailEngineCall("EngGetApplication", kInjectedFailure, 1);
  RightClick(60, 10);
  session->Pump();
  EXPECT_GT(Errors(), 0u);
  EXPECT_GE(ErrorsFrom("EngGetApplication"), 1u) << "reported with the failing call's own result";
  EXPECT_TRUE(Notified().empty());
  EXPECT_EQ(MainRibbon(), nullptr);
  EXPECT_FALSE(UndoGroupOpen());
  // The group is closed on the failing path as well, not rolled back, so the typed character can
  // still be undone by name.
  EXPECT_EQ(UndoNames()[0], L"Edit Text") << "what was typed is kept as the edit's step";
}

}  // namespace
}  // namespace scribe_testing
