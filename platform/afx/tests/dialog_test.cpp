/*
 * Runs modal and modeless dialogs, built from a resource table the fixture loads, against a
 * scripted user. A test queues an answer on the current host; DoModal then creates the window,
 * shows the members in the controls, plays the answer and returns the button that ended it. The
 * host's event log tells what was asked and answered. An answer has to be queued before the
 * DoModal that is to use it, otherwise the dialog cancels.
 */
#include <gtest/gtest.h>

#include <cwchar>
#include <string>

#include "afx/afx.h"
#include "resourcesession.h"
#include "win/user_refusal.h"

namespace {

constexpr UINT kDialog = 6073;

// Dialog under test. The starting values of its members are also the expected values wherever the
// controls must not have been read.
class CValueDlg : public CDialog {
 public:
  CValueDlg(HINSTANCE resources, CWnd* parent = nullptr) : CDialog(resources, kDialog, parent) {}

  double m_length = 1;
  int m_count = 2;
  int m_lock = 0;
  int m_shape = 0;
  CString m_style = L"Normal";
  int initialised = 0;

  // The styles have to be in the combo box before the base class runs, because the base call moves
  // the members into the controls and m_style needs an entry to select.
  BOOL OnInitDialog() override {
    ++initialised;
    auto* combo = static_cast<CComboBox*>(GetDlgItem(1011));
    for (const wchar_t* style : {L"Normal", L"Dashed", L"Hidden"}) combo->AddString(style);
    return CDialog::OnInitDialog();
  }
  // The order decides what a failed exchange leaves behind: the length is read and checked against
  // 0 to 1000 first, so a bad length leaves the count and the choices after it untouched.
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Text(dx, 1008, m_length);
    DDV_MinMaxDouble(dx, m_length, 0.0, 1000.0);
    ExchangeValueChoices(dx, m_count, m_lock, m_style, m_shape);
  }

 protected:
  // Ends the dialog with the button's own id and without UpdateData, so what was typed does not
  // reach the members.
  void OnApply() { EndDialog(1040); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CValueDlg, CDialog)
  ON_BN_CLICKED(1040, OnApply)
END_MESSAGE_MAP()

class afx_Dialog : public ResourceSession {
 protected:
  void SetUp() override {
    ResourceSession::SetUp();
    resfile::ResourceTable table;
    // The template and the string share one table, so a single handle serves both the dialogs and
    // LoadString.
    table.dialogs[kDialog] = ValueDialog(kDialog);
    table.strings[12493] = L"Place line";
    resources = Load(table);
  }
  // Queues one reply: the dialog it is meant for, pairs of control id and the text to enter, and
  // the id of the button to press after that.
  void Answer(int dialog, std::vector<std::pair<int, std::wstring>> controls, int button) {
    win::UserAnswer answer;
    answer.kind = win::UserAnswer::Kind::Dialog;
    answer.id = dialog;
    answer.controls = std::move(controls);
    answer.button = button;
    win::Host::Current().User().Queue(answer);
  }
  std::vector<win::Event> Dialogs() { return win::Host::Current().Events().OfType("dialog"); }

  HINSTANCE resources = nullptr;
};

TEST_F(afx_Dialog, ScriptedUserFillsTheControlsAndPressesOk) {
  CValueDlg dialog(resources);
  // For the check box 1010 and the radio button 1021 the text "1" means checked. 1021 is the
  // second button of its group, after 1020, so m_shape becomes index 1.
  Answer(kDialog, {{1008, L"30.5"}, {1009, L"4"}, {1010, L"1"}, {1011, L"Hidden"}, {1021, L"1"}}, IDOK);
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.initialised, 1);
  EXPECT_DOUBLE_EQ(dialog.m_length, 30.5);
  EXPECT_EQ(dialog.m_count, 4);
  EXPECT_EQ(dialog.m_lock, 1);
  EXPECT_EQ(dialog.m_style, L"Hidden");
  EXPECT_EQ(dialog.m_shape, 1) << "checking Closed cleared Open";
  EXPECT_EQ(dialog.m_hWnd, nullptr) << "the dialog window is gone after DoModal";

  auto events = Dialogs();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].textId, static_cast<long>(kDialog));
  EXPECT_EQ(events[0].answer, IDOK);
  EXPECT_EQ(events[0].text, L"Line values");
  EXPECT_EQ(win::Host::Current().User().Pending(), 0u);
}

TEST_F(afx_Dialog, WithoutAScriptTheUserCancels) {
  CValueDlg dialog(resources);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(dialog.initialised, 1);
  EXPECT_DOUBLE_EQ(dialog.m_length, 1);
  EXPECT_EQ(dialog.m_count, 2);
  auto events = Dialogs();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].answer, IDCANCEL);
}

TEST_F(afx_Dialog, AValueThatFailsKeepsTheDialogOpenAndEndsInCancel) {
  // The exchange stops at the first failure: members after it keep their values; a value
  // that converted but failed validation has been stored already.
  struct Case {
    const wchar_t* count;
    const wchar_t* length;
    // m_count after the failed OK. "abc" does not convert, so 2 stays; 11 converts and is stored
    // before its range check fails; a length of -1 or an empty one stops the exchange before the 5
    // is read.
    int countAfter;
  } cases[] = {{L"abc", L"3", 2}, {L"11", L"3", 11}, {L"5", L"-1", 2}, {L"5", L"", 2}};
  for (const Case& c : cases) {
    CValueDlg dialog(resources);
    Answer(kDialog, {{1009, c.count}, {1008, c.length}}, IDOK);
    // The log is not cleared between cases, so the number of boxes before the run is needed to see
    // the one this case adds.
    size_t boxes = win::Host::Current().Events().OfType("messageBox").size();
    EXPECT_EQ(dialog.DoModal(), IDCANCEL) << c.count << " " << c.length;
    EXPECT_EQ(dialog.m_count, c.countAfter) << c.count;
    EXPECT_EQ(dialog.m_lock, 0) << "never read";
    EXPECT_EQ(win::Host::Current().Events().OfType("messageBox").size(), boxes + 1) << "the user is told";
    EXPECT_EQ(Dialogs().back().answer, IDCANCEL);
  }
}

TEST_F(afx_Dialog, AnEntryTheListLacksIsRefusedAndTheDialogCancelled) {
  // The list holds Normal, Dashed and Hidden at 0 to 2. No entry reads "Dotted", and neither #3
  // nor a number too long for a 64-bit integer finds one.
  for (const wchar_t* entry : {L"Dotted", L"#3", L"#99999999999999999999"}) {
    CValueDlg dialog(resources);
    win::UserAnswer answer;
    answer.kind = win::UserAnswer::Kind::Dialog;
    answer.id = kDialog;
    answer.steps = {{win::SheetStep::Action::Choose, 1011, entry}, {win::SheetStep::Action::Look, 1009, L""}};
    answer.button = IDOK;
    win::Host::Current().User().Queue(answer);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL) << "OK is not pressed";
    EXPECT_TRUE(win::Host::Current().Events().OfType("sheetControl").empty()) << "the step after it is not taken";
    // Taking the refusal also clears it, so a round cannot pass on the message of the round
    // before; the check after the loop relies on this too.
    EXPECT_EQ(win::TakeUserStepRefusal(),
              "control 1011 has no entry '" + std::string(entry, entry + std::wcslen(entry)) + "' to choose");
  }
  EXPECT_EQ(win::TakeUserStepRefusal(), "") << "taken";
}

TEST_F(afx_Dialog, OtherButtonsAndOtherDialogsAnswers) {
  CValueDlg dialog(resources);
  Answer(kDialog, {{1009, L"9"}}, 1040);  // Apply ends without reading the controls
  EXPECT_EQ(dialog.DoModal(), 1040);
  EXPECT_EQ(dialog.m_count, 2);

  Answer(kDialog, {{1009, L"8"}}, IDCANCEL);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(dialog.m_count, 2);

  Answer(6999, {{1009, L"7"}}, IDOK);  // meant for another dialog: this one is cancelled
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(dialog.m_count, 2);
  // One object went through DoModal three times, and OnInitDialog ran again for each new window.
  EXPECT_EQ(dialog.initialised, 3);
}

TEST_F(afx_Dialog, StringsLoadFromTheResourceLibrary) {
  CString text(L"unchanged");
  EXPECT_FALSE(text.LoadString(resources, 4711));
  EXPECT_EQ(text, L"unchanged");
  EXPECT_TRUE(text.LoadString(resources, 12493));
  EXPECT_EQ(text, L"Place line");
  // LoadString without an instance reads from the current resource handle. That handle outlives
  // this test, so it is set back to null straight after use.
  AfxSetResourceHandle(resources);
  CString current;
  EXPECT_TRUE(current.LoadString(12493));
  AfxSetResourceHandle(nullptr);
  EXPECT_EQ(current, L"Place line");
  // The copy belongs to the caller and has to be freed with SysFreeString. Its length of 10 leaves
  // out the closing null.
  BSTR copy = current.AllocSysString();
  EXPECT_EQ(SysStringLen(copy), 10u);
  EXPECT_STREQ(copy, L"Place line");
  SysFreeString(copy);
}

TEST_F(afx_Dialog, AMissingTemplateFails) {
  CDialog dialog(resources, 4711);
  // A dialog that cannot be built answers -1, which callers can tell from IDCANCEL, and it records
  // no event because no user was asked.
  EXPECT_EQ(dialog.DoModal(), -1);
  EXPECT_TRUE(Dialogs().empty());
  EXPECT_FALSE(dialog.Create(resources, 4711));
}

TEST_F(afx_Dialog, ModelessDialogLivesUntilDestroyed) {
  CWnd owner;
  ASSERT_TRUE(owner.CreateEx(0, nullptr, L"Owner", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr));
  // The dialog below is given no instance, so Create finds the template through the current
  // handle. The handle is needed just until Create returns.
  AfxSetResourceHandle(resources);
  CValueDlg dialog(nullptr);
  dialog.m_count = 6;
  ASSERT_TRUE(dialog.Create(kDialog, &owner));
  AfxSetResourceHandle(nullptr);
  EXPECT_EQ(dialog.initialised, 1);
  EXPECT_EQ(dialog.GetParent(), &owner);
  CString count;
  dialog.GetDlgItemText(1009, count);
  EXPECT_EQ(count, L"6") << "OnInitDialog showed the members";

  dialog.SetDlgItemText(1009, L"7");
  // Has the effect of pressing OK: the controls are read, which brings the 7 into m_count, and the
  // dialog then ends with IDOK.
  dialog.SendMessage(WM_COMMAND, IDOK);
  EXPECT_EQ(dialog.m_count, 7);
  EXPECT_EQ(dialog.m_nModalResult, IDOK);
  EXPECT_NE(dialog.m_hWnd, nullptr) << "ending a modeless dialog hides it";
  EXPECT_FALSE(dialog.IsWindowVisible());
  EXPECT_TRUE(Dialogs().empty()) << "only modal dialogs ask the user";

  // Shown again first, so that the hidden state checked below comes from WM_CLOSE and not from the
  // OK before it.
  dialog.ShowWindow(SW_SHOW);
  dialog.SendMessage(WM_CLOSE);
  EXPECT_EQ(dialog.m_nModalResult, IDCANCEL) << "closing cancels";
  EXPECT_NE(dialog.m_hWnd, nullptr);
  EXPECT_FALSE(dialog.IsWindowVisible());

  // Destroying the window sets m_hWnd to null, so the handle is kept here to ask IsWindow about it
  // afterwards.
  HWND hwnd = dialog.m_hWnd;
  owner.DestroyWindow();  // takes its dialog along
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_EQ(dialog.m_hWnd, nullptr);
}

}  // namespace
