// The prefix dialog of the dimension placement commands, acting as the user: the prefix
// button shows and hides it, the special-code buttons write their code at the caret, the
// text lists remember the texts committed last, Apply commits all four texts.
#include <gtest/gtest.h>

#include "afx/modstate.h"
#include "gaugingfixture.h"

namespace gauging_testing {
namespace {

class gauging_PrefixDialog : public DimensionSession {
 protected:
  void SetUp() override {
    DimensionSession::SetUp();
    StartCommand("Dim_Distance_Command");
    resourcesBefore = AfxGetResourceHandle();
    Press(IDC_DIM_PREFIX);
  }
  // The user selects characters from to end of a text box (the caret where they are equal).
  void Select(int combo, int from, int to) {
    ::SetFocus(Control(combo));
    SendMessage(Control(combo), CB_SETEDITSEL, 0, MAKELPARAM(from, to));
  }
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
  ASSERT_NE(Control(IDC_PREFIX_TEXT), nullptr) << "the dialog and its bitmaps came from the module's library";
  EXPECT_EQ(AfxGetResourceHandle(), resourcesBefore);
  Press(IDC_DIM_PREFIX);
  Press(IDC_DIM_PREFIX);
  EXPECT_EQ(AfxGetResourceHandle(), resourcesBefore) << "hidden and shown again";
}

TEST_F(gauging_PrefixDialog, ACodeButtonReplacesTheSelectionOrGoesInAtTheCaretAndLeavesTheCaretAfterIt) {
  ASSERT_NE(Control(IDC_PREFIX_TEXT), nullptr) << "the prefix button shows the dialog";
  Edit(IDC_PREFIX_TEXT, "R12");
  Select(IDC_PREFIX_TEXT, 1, 3);
  Press(1702);
  EXPECT_EQ(Text(IDC_PREFIX_TEXT), L"R%D");
  EXPECT_EQ(Selection(IDC_PREFIX_TEXT), std::make_pair(3, 3));
  Edit(IDC_SUFFIX_TEXT, "ab");
  Select(IDC_SUFFIX_TEXT, 1, 1);
  Press(20297);
  EXPECT_EQ(Text(IDC_SUFFIX_TEXT), L"a%Tb");
  EXPECT_EQ(Selection(IDC_SUFFIX_TEXT), std::make_pair(3, 3));
  EXPECT_EQ(Text(IDC_PREFIX_TEXT), L"R%D") << "the code goes to the box that had the focus last";
}

TEST_F(gauging_PrefixDialog, AFifthNewTextDropsTheOldestAndGoesInFirst) {
  for (const char* text : {"t1", "t2", "t3", "t4"}) Edit(IDC_SUFFIX_TEXT, text);
  EXPECT_EQ(Entries(IDC_SUFFIX_TEXT), (std::vector<std::wstring>{L"", L"t4", L"t3", L"t2", L"t1"}));
  Edit(IDC_SUFFIX_TEXT, "t5");
  EXPECT_EQ(Entries(IDC_SUFFIX_TEXT), (std::vector<std::wstring>{L"", L"t5", L"t4", L"t3", L"t2"}));
  Edit(IDC_SUFFIX_TEXT, "T3");
  EXPECT_EQ(Entries(IDC_SUFFIX_TEXT), (std::vector<std::wstring>{L"", L"t5", L"t4", L"t3", L"t2"}))
      << "a text the list has, in any case, is not added again";
  Edit(IDC_SUFFIX_TEXT, "");
  EXPECT_EQ(Entries(IDC_SUFFIX_TEXT).size(), 5u) << "an empty text is never added";
}

TEST_F(gauging_PrefixDialog, ApplyCommitsAllFourTextsIntoTheirLists) {
  Retype(IDC_PREFIX_TEXT, L"2x");
  Retype(IDC_SUFFIX_TEXT, L"typ.");
  Retype(IDC_SUPERFIX_TEXT, L"max");
  Retype(IDC_SUBFIX_TEXT, L"ref");
  Press(IDC_PREFIX_APPLY);
  EXPECT_EQ(Entries(IDC_PREFIX_TEXT), (std::vector<std::wstring>{L"", L"2x"}));
  EXPECT_EQ(Entries(IDC_SUFFIX_TEXT), (std::vector<std::wstring>{L"", L"typ."}));
  EXPECT_EQ(Entries(IDC_SUPERFIX_TEXT), (std::vector<std::wstring>{L"", L"max"}));
  EXPECT_EQ(Entries(IDC_SUBFIX_TEXT), (std::vector<std::wstring>{L"", L"ref"}));
  EXPECT_NE(Control(IDC_PREFIX_APPLY), nullptr) << "Apply leaves the dialog open";
}

TEST_F(gauging_PrefixDialog, CloseAndOKHideTheDialogAndReleaseThePrefixButtonWhichShowsItAgainAsItWas) {
  Edit(IDC_PREFIX_TEXT, "2x");
  for (int button : {IDCANCEL, IDOK}) {
    SCOPED_TRACE(button);
    Press(button);
    EXPECT_EQ(Control(IDC_PREFIX_TEXT), nullptr) << "hidden";
    EXPECT_FALSE(ButtonDown(IDC_DIM_PREFIX));
    Press(IDC_DIM_PREFIX);
    EXPECT_TRUE(ButtonDown(IDC_DIM_PREFIX));
    EXPECT_EQ(Text(IDC_PREFIX_TEXT), L"2x");
    EXPECT_EQ(Entries(IDC_PREFIX_TEXT), (std::vector<std::wstring>{L"", L"2x"}));
  }
  Press(IDC_DIM_PREFIX);
  EXPECT_EQ(Control(IDC_PREFIX_TEXT), nullptr) << "releasing the button hides it";
}

TEST_F(gauging_PrefixDialog, TheRememberedTextsSurviveApplyAndAReloadOfTheDialog) {
  Edit(IDC_SUFFIX_TEXT, "typ.");
  Edit(IDC_SUFFIX_TEXT, "max.");
  Press(IDC_PREFIX_APPLY);
  session->StopActiveCommand();
  StartCommand("Dim_Distance_Command");
  Press(IDC_DIM_PREFIX);
  EXPECT_EQ(Entries(IDC_SUFFIX_TEXT), (std::vector<std::wstring>{L"", L"max.", L"typ."})) << "the sorted list";
  EXPECT_EQ(Text(IDC_SUFFIX_TEXT), L"max.") << "the command kept its text";
}

TEST_F(gauging_PrefixDialog, OKRightAfterTypingHandsTheCommandTheTextsCommittedBefore) {
  AddParallelLines();
  Edit(IDC_PREFIX_TEXT, "2x");
  Press(IDC_PREFIX_APPLY);
  Retype(IDC_PREFIX_TEXT, L"3x");
  Press(IDOK);
  Click(20, 10);
  Click(20, 30);
  Click(50, 20);
  EXPECT_EQ(OnlyDimension()["geometry"]["prefix"], "2x");
}

// The dialog goes with its command: hidden while another command puts the command to sleep,
// shown again with its texts when the command wakes.
TEST_F(gauging_PrefixDialog, TheDialogIsHiddenWhileTheCommandSleepsAndShownAgainAtWake) {
  session->StopActiveCommand();
  std::string error;
  ASSERT_TRUE(session->SetIdle("Dim_Distance_Command", &error)) << error;
  session->Pump();
  Press(IDC_DIM_PREFIX);
  Edit(IDC_PREFIX_TEXT, "2x");
  ASSERT_NE(Control(IDC_PREFIX_TEXT), nullptr);
  StartCommand("Line_Command");
  EXPECT_EQ(Control(IDC_PREFIX_TEXT), nullptr) << "hidden while the command sleeps";
  session->StopActiveCommand();
  session->Pump();
  ASSERT_NE(Control(IDC_PREFIX_TEXT), nullptr) << "shown again at wake";
  EXPECT_EQ(Text(IDC_PREFIX_TEXT), L"2x");
  EXPECT_TRUE(ButtonDown(IDC_DIM_PREFIX));
}

}  // namespace
}  // namespace gauging_testing
