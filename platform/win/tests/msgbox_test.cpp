// Message boxes are answered by the scripted user or take their default, and are recorded;
// beeps are recorded.
#include "fixture.h"

namespace wintest {
namespace {

using WinMessageBox = SessionTest;

// With nothing queued for the user, the answer follows from the button set and the default-button
// flag. A set with a Cancel button gives IDCANCEL even when MB_DEFBUTTON2 points at No; a flag
// pointing past the last button falls back to the first, so MB_YESNO with MB_DEFBUTTON3 gives
// IDYES.
TEST_F(WinMessageBox, WithoutAnAnswerTheBoxTakesItsDefault) {
  struct {
    UINT flags;
    int expected;
  } const cases[] = {
      {MB_OK, IDOK},
      {MB_OK | MB_ICONWARNING | MB_DEFBUTTON3, IDOK},
      {MB_OKCANCEL, IDCANCEL},
      {MB_YESNOCANCEL | MB_DEFBUTTON2, IDCANCEL},
      {MB_RETRYCANCEL, IDCANCEL},
      {MB_YESNO, IDYES},
      {MB_YESNO | MB_DEFBUTTON2, IDNO},
      {MB_YESNO | MB_DEFBUTTON3, IDYES},
      {MB_ABORTRETRYIGNORE, IDABORT},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, IDIGNORE},
  };
  for (const auto& c : cases) EXPECT_EQ(MessageBox(nullptr, L"Text", L"Caption", c.flags), c.expected) << c.flags;
  // Each call leaves one event, whether or not a user was scripted.
  EXPECT_EQ(Host().Events().OfType("messageBox").size(), std::size(cases));
}

TEST_F(WinMessageBox, TheScriptedUserAnswersAndTheBoxIsRecorded) {
  win::UserAnswer no;
  no.id = IDNO;
  win::UserAnswer dialog;
  dialog.kind = win::UserAnswer::Kind::Dialog;
  dialog.id = 100;
  Host().User().Queue(no);
  Host().User().Queue(dialog);
  EXPECT_EQ(MessageBox(nullptr, L"Save changes?", L"Drafting", MB_YESNOCANCEL | MB_ICONQUESTION), IDNO);
  // IDNO was used up by the first box, so a Dialog answer heads the queue. The box must pass it
  // over, take its default and leave it for a later dialog, hence one answer still pending.
  EXPECT_EQ(win::MessageBoxWithId(nullptr, 4711, L"Nothing selected.", nullptr, MB_OK), IDOK)
      << "a dialog answer is not a message box answer";
  EXPECT_EQ(Host().User().Pending(), 1u);

  const auto boxes = Host().Events().OfType("messageBox");
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, L"Save changes?");
  EXPECT_EQ(boxes[0].caption, L"Drafting");
  EXPECT_EQ(boxes[0].flags, MB_YESNOCANCEL | MB_ICONQUESTION);
  EXPECT_EQ(boxes[0].answer, IDNO);
  // The number given to MessageBoxWithId is recorded beside the text.
  EXPECT_EQ(boxes[1].textId, 4711);
  EXPECT_EQ(boxes[1].answer, IDOK);
}

TEST_F(WinMessageBox, BeepsAreRecordedWithTheirType) {
  MessageBeep(MB_ICONEXCLAMATION);
  // MB_SIMPLEBEEP is 0xFFFFFFFF, so the recorded flags must keep all 32 bits.
  MessageBeep(MB_SIMPLEBEEP);
  const auto beeps = Host().Events().OfType("beep");
  ASSERT_EQ(beeps.size(), 2u);
  EXPECT_EQ(beeps[0].flags, MB_ICONEXCLAMATION);
  EXPECT_EQ(beeps[1].flags, MB_SIMPLEBEEP);
}

}  // namespace
}  // namespace wintest
