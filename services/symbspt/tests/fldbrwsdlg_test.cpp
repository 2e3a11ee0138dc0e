/*
 * Drives the folder chooser against a simulated Windows host, with the user's answer queued before
 * DoModal. The tests look at the dialog at three moments: after its initialisation, after its
 * first paint, and after it closes with OK or Cancel. Small subclasses record the state while the
 * window still exists, and the checks follow once DoModal has returned.
 */
#include "symbspt/fldbrwsdlg.h"

#include <gtest/gtest.h>

#include <string>

#include "afx/afx.h"
#include "win/file_answers.h"
#include "win/host.h"

namespace {

class symbspt_FolderBrowse : public ::testing::Test {
 protected:
  void SetUp() override { win::Host::Reset(win::HostOptions{}); }
  void TearDown() override { win::Host::Reset(win::HostOptions{}); }

  // A null path is queued as an empty one, which the tests expect to end in IDCANCEL.
  static void Answer(const wchar_t* path) {
    win::Host::Current().User().Queue(win::FileDialogAnswer(path ? path : L""));
  }
};

// Records what the user sees when the dialog has opened and painted, before the user acts.
class SeenFolderBrowse : public FolderBrowseDialog {
 public:
  SeenFolderBrowse() : FolderBrowseDialog(TRUE) {}
  std::vector<int> visible;
  std::wstring name;
  int focus = 0;
  // Starts at -2 so that an unrecorded value differs from -1, the list's answer for no selection.
  int selected = -2;
  RECT rect{};

 protected:
  BOOL OnInitDialog() override {
    // The base runs first, so what is recorded is the state after the file controls are hidden and
    // the focus is set.
    const BOOL result = FolderBrowseDialog::OnInitDialog();
    // Nine controls are asked in this order, and the test compares the visible ones in the same
    // order.
    for (int id : {kFileDialogTypeLabel, kFileDialogNameLabel, kFileDialogNameBox, kFileDialogFileList,
                   kFileDialogTypeBox, kFileDialogHelpButton, kFileDialogFolderList, kFileDialogDriveBox, IDOK})
      if (GetDlgItem(id)->IsWindowVisible()) visible.push_back(id);
    CString text;
    GetDlgItemText(kFileDialogNameBox, text);
    name = text.Str();
    focus = CWnd::GetFocus() ? CWnd::GetFocus()->GetDlgCtrlID() : 0;
    selected = static_cast<int>(SendDlgItemMessage(kFileDialogFolderList, LB_GETCURSEL));
    GetWindowRect(&rect);
    return result;
  }
};

TEST_F(symbspt_FolderBrowse, OpensWithOnlyTheFoldersShownAndTheDummyNameHidden) {
  SeenFolderBrowse dialog;
  dialog.m_ofn.lpstrInitialDir = L"C:\\Fonts";
  Answer(nullptr);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(dialog.visible, (std::vector<int>{kFileDialogFolderList, kFileDialogDriveBox, IDOK}));
  EXPECT_EQ(dialog.name, L"Junk");
  EXPECT_EQ(dialog.focus, kFileDialogFolderList);
  EXPECT_EQ(dialog.selected, -1) << "nothing selected before the first paint";
  const auto& input = win::Host::Current().Input();
  EXPECT_EQ((dialog.rect.left + dialog.rect.right) / 2, input.screenWidth / 2) << "centred on the screen";
  EXPECT_EQ((dialog.rect.top + dialog.rect.bottom) / 2, input.screenHeight / 2);
}

TEST_F(symbspt_FolderBrowse, TheFirstPaintSelectsTheFirstFolderEntry) {
  struct Painted : FolderBrowseDialog {
    Painted() : FolderBrowseDialog(TRUE) {}
    int selectedWhenAsked = -2;
    // The selection is read after the base call; the expected 0 shows that the first paint has
    // happened by then.
    void AnswerAsUser() override {
      CFileDialog::AnswerAsUser();
      selectedWhenAsked = static_cast<int>(SendDlgItemMessage(kFileDialogFolderList, LB_GETCURSEL));
    }
  } dialog;
  dialog.m_ofn.lpstrInitialDir = L"C:\\Fonts";
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(dialog.selectedWhenAsked, 0);
}

TEST_F(symbspt_FolderBrowse, TheChosenFolderIsThePathCutAtTheFileNameOffset) {
  // The folder comes with and without a trailing separator, and with a space. For C:\Fonts the
  // path is C:\Fonts\Junk and the offset 9, so the part kept ends in the separator.
  for (const wchar_t* chosen : {L"C:\\Fonts", L"C:\\Fonts\\", L"C:\\My Fonts\\Extra"}) {
    FolderBrowseDialog dialog(TRUE);
    Answer(chosen);
    ASSERT_EQ(dialog.DoModal(), IDOK) << chosen;
    const std::wstring path = dialog.GetPathName().Str();
    EXPECT_EQ(path.substr(dialog.m_ofn.nFileOffset), L"Junk");
    std::wstring folder = chosen;
    // The expected folder gets the separator that the cut path retains.
    if (folder.back() != L'\\') folder += L'\\';
    EXPECT_EQ(path.substr(0, dialog.m_ofn.nFileOffset), folder);
  }
  // A cancelled dialog must leave no path behind, not even the dummy name.
  FolderBrowseDialog cancelled(TRUE);
  Answer(nullptr);
  EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
  EXPECT_EQ(cancelled.GetPathName(), L"");
}

}  // namespace
