// The prefix dialog of the dimension placement commands, acting as the user: the prefix
// button shows and hides it, the special-code buttons write their code at the caret, the
// text lists remember the texts committed last, Apply commits all four texts.
#include <gtest/gtest.h>

#include "afx/modstate.h"
#include "gaugingfixture.h"

namespace gauging_testing {
namespace {

// Control ids of the dialog's four text lists and its Apply button. They do not follow the order
// of the boxes: 1521 is the superfix, 1522 the suffix.
constexpr int kPrefixText = 1519;
constexpr int kSuffixText = 1522;
constexpr int kSuperfixText = 1521;
constexpr int kSubfixText = 1523;
constexpr int kApply = 1007;

class gauging_PrefixDialog : public DimensionSession {
 protected:
  void SetUp() override {
    DimensionSession::SetUp();
    StartCommand("Dim_Distance_Command");
    // Taken before the button first opens the dialog, so that a later comparison also covers the
    // making of the dialog.
    resourcesBefore = AfxGetResourceHandle();
    Press(IDC_DIM_PREFIX);
  }
  // The user selects characters from to end of a text box (the caret where they are equal).
  void Select(int combo, int from, int to) {
    ::SetFocus(Control(combo));
    SendMessage(Control(combo), CB_SETEDITSEL, 0, MAKELPARAM(from, to));
  }
  // The message returns both ends packed in one value, the start in the low word and the end in
  // the high word; equal ends mean a bare caret.
  std::pair<int, int> Selection(int combo) {
    const auto selection = static_cast<DWORD>(SendMessage(Control(combo), CB_GETEDITSEL, 0, 0));
    return {LOWORD(selection), HIWORD(selection)};
  }
  // Text put into a box without leaving it.
  void Retype(int combo, const wchar_t* text) {
    ::SetFocus(Control(combo));
    ::SetWindowText(Control(combo), text);
  }
  bool ButtonDown(int button) { return SendMessage(Control(button), BM_GETCHECK, 0, 0) == BST_CHECKED; }

  HINSTANCE resourcesBefore = nullptr;
};

TEST_F(gauging_PrefixDialog, TheDialogIsMadeFromTheModulesLibraryAndLeavesTheCurrentOneAsItWas) {
  ASSERT_NE(Control(kPrefixText), nullptr) << "the dialog and its bitmaps came from the module's library";
  EXPECT_EQ(AfxGetResourceHandle(), resourcesBefore);
  // The first press hides the dialog that SetUp opened, the second shows it again.
  Press(IDC_DIM_PREFIX);
  Press(IDC_DIM_PREFIX);
  EXPECT_EQ(AfxGetResourceHandle(), resourcesBefore) << "hidden and shown again";
}

TEST_F(gauging_PrefixDialog, ACodeButtonReplacesTheSelectionOrGoesInAtTheCaretAndLeavesTheCaretAfterIt) {
  ASSERT_NE(Control(kPrefixText), nullptr) << "the prefix button shows the dialog";
  Edit(kPrefixText, "R12");
  // Characters 1 to 3 of "R12" are "12". The code %D takes their place, which leaves "R%D" with
  // the caret at 3.
  Select(kPrefixText, 1, 3);
  Press(1702);
  EXPECT_EQ(Text(kPrefixText), L"R%D");
  EXPECT_EQ(Selection(kPrefixText), std::make_pair(3, 3));
  Edit(kSuffixText, "ab");
  // With nothing selected, %T goes in between "a" and "b", and the caret moves from 1 to 3.
  Select(kSuffixText, 1, 1);
  Press(20297);
  EXPECT_EQ(Text(kSuffixText), L"a%Tb");
  EXPECT_EQ(Selection(kSuffixText), std::make_pair(3, 3));
  EXPECT_EQ(Text(kPrefixText), L"R%D") << "the code goes to the box that had the focus last";
}

TEST_F(gauging_PrefixDialog, AFifthNewTextDropsTheOldestAndGoesInFirst) {
  // Each Edit commits its text, and the newest goes in just below the empty entry that stays on
  // top.
  for (const char* text : {"t1", "t2", "t3", "t4"}) Edit(kSuffixText, text);
  EXPECT_EQ(Entries(kSuffixText), (std::vector<std::wstring>{L"", L"t4", L"t3", L"t2", L"t1"}));
  // The list holds four texts besides the empty entry, so t1 falls off the end.
  Edit(kSuffixText, "t5");
  EXPECT_EQ(Entries(kSuffixText), (std::vector<std::wstring>{L"", L"t5", L"t4", L"t3", L"t2"}));
  // The match ignores case, and it neither moves t3 to the front nor changes its spelling.
  Edit(kSuffixText, "T3");
  EXPECT_EQ(Entries(kSuffixText), (std::vector<std::wstring>{L"", L"t5", L"t4", L"t3", L"t2"}))
      << "a text the list has, in any case, is not added again";
  Edit(kSuffixText, "");
  EXPECT_EQ(Entries(kSuffixText).size(), 5u) << "an empty text is never added";
}

TEST_F(gauging_PrefixDialog, ApplyCommitsAllFourTextsIntoTheirLists) {
  // Each Retype moves the focus on to its own box, so the subfix is the last one being edited when
  // Apply is pressed.
  Retype(kPrefixText, L"2x");
  Retype(kSuffixText, L"typ.");
  Retype(kSuperfixText, L"max");
  Retype(kSubfixText, L"ref");
  Press(kApply);
  EXPECT_EQ(Entries(kPrefixText), (std::vector<std::wstring>{L"", L"2x"}));
  EXPECT_EQ(Entries(kSuffixText), (std::vector<std::wstring>{L"", L"typ."}));
  EXPECT_EQ(Entries(kSuperfixText), (std::vector<std::wstring>{L"", L"max"}));
  EXPECT_EQ(Entries(kSubfixText), (std::vector<std::wstring>{L"", L"ref"}));
  EXPECT_NE(Control(kApply), nullptr) << "Apply leaves the dialog open";
}

TEST_F(gauging_PrefixDialog, CloseAndOKHideTheDialogAndReleaseThePrefixButtonWhichShowsItAgainAsItWas) {
  Edit(kPrefixText, "2x");
  // Both buttons must act alike. Each pass ends with the dialog shown again, which the next pass
  // needs in order to find its button.
  for (int button : {IDCANCEL, IDOK}) {
    SCOPED_TRACE(button);
    Press(button);
    EXPECT_EQ(Control(kPrefixText), nullptr) << "hidden";
    EXPECT_FALSE(ButtonDown(IDC_DIM_PREFIX));
    Press(IDC_DIM_PREFIX);
    EXPECT_TRUE(ButtonDown(IDC_DIM_PREFIX));
    EXPECT_EQ(Text(kPrefixText), L"2x");
    // Hiding and showing the dialog must not add the text a second time.
    EXPECT_EQ(Entries(kPrefixText), (std::vector<std::wstring>{L"", L"2x"}));
  }
  Press(IDC_DIM_PREFIX);
  EXPECT_EQ(Control(kPrefixText), nullptr) << "releasing the button hides it";
}

TEST_F(gauging_PrefixDialog, TheRememberedTextsSurviveApplyAndAReloadOfTheDialog) {
  Edit(kSuffixText, "typ.");
  Edit(kSuffixText, "max.");
  Press(kApply);
  // Stopping the command takes its dialog away, so the lists read below belong to a newly opened
  // one.
  session->StopActiveCommand();
  StartCommand("Dim_Distance_Command");
  Press(IDC_DIM_PREFIX);
  // "max." was committed last and also comes first alphabetically, so this expectation holds for
  // either order.
  EXPECT_EQ(Entries(kSuffixText), (std::vector<std::wstring>{L"", L"max.", L"typ."})) << "the sorted list";
  EXPECT_EQ(Text(kSuffixText), L"max.") << "the command kept its text";
}

TEST_F(gauging_PrefixDialog, OKRightAfterTypingHandsTheCommandTheTextsCommittedBefore) {
  AddParallelLines();
  Edit(kPrefixText, "2x");
  Press(kApply);
  // 3x is typed but not committed when OK is pressed, so the dimension placed below carries the 2x
  // that Apply committed.
  Retype(kPrefixText, L"3x");
  Press(IDOK);
  // The first two clicks take the lines at y = 10 and y = 30, the third places the dimension.
  Click(20, 10);
  Click(20, 30);
  Click(50, 20);
  EXPECT_EQ(OnlyDimension()["geometry"]["prefix"], "2x");
}

// The dialog goes with its command: hidden while another command puts the command to sleep,
// shown again with its texts when the command wakes.
TEST_F(gauging_PrefixDialog, TheDialogIsHiddenWhileTheCommandSleepsAndShownAgainAtWake) {
  // The command that SetUp started is replaced by the same one as the session's idle command,
  // which sleeps while Line_Command runs and wakes when that stops.
  session->StopActiveCommand();
  std::string error;
  ASSERT_TRUE(session->SetIdle("Dim_Distance_Command", &error)) << error;
  session->Pump();
  Press(IDC_DIM_PREFIX);
  Edit(kPrefixText, "2x");
  ASSERT_NE(Control(kPrefixText), nullptr);
  StartCommand("Line_Command");
  EXPECT_EQ(Control(kPrefixText), nullptr) << "hidden while the command sleeps";
  session->StopActiveCommand();
  session->Pump();
  ASSERT_NE(Control(kPrefixText), nullptr) << "shown again at wake";
  EXPECT_EQ(Text(kPrefixText), L"2x");
  EXPECT_TRUE(ButtonDown(IDC_DIM_PREFIX));
}

}  // namespace
}  // namespace gauging_testing
