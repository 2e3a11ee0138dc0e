/*
 * Tests the file dialog with queued answers in place of a user. A path, or null for a cancel, goes
 * into the host's queue; DoModal takes it, and the test compares the resulting path, its parts and
 * the recorded event. One answer serves one DoModal, and with none queued the dialog cancels. The
 * host is reset before and after a test, so answers and events do not carry over.
 */
#include "afx/filedialog.h"

#include <gtest/gtest.h>

#include <string>

#include "afx/afx.h"
#include "win/file_answers.h"
#include "win/host.h"

namespace {

class afx_FileDialog : public ::testing::Test {
 protected:
  void SetUp() override { win::Host::Reset(win::HostOptions{}); }
  void TearDown() override { win::Host::Reset(win::HostOptions{}); }

  // Queues the path the user picks. Null stands for a user who cancels.
  static void Answer(const wchar_t* path) {
    win::Host::Current().User().Queue(win::FileDialogAnswer(path ? path : L""));
  }
  static std::vector<win::Event> Recorded() { return win::Host::Current().Events().OfType("fileDialog"); }
};

TEST_F(afx_FileDialog, TheChosenFileIsThePathWithItsNameAndExtensionOffsets) {
  struct Case {
    // Added when the last part of the path has no extension of its own. In C:\v1.2\plan the dot
    // belongs to the folder, so the result is still plan.dft.
    const wchar_t* defaultExtension;
    const wchar_t* answer;
    const wchar_t* path;
    const wchar_t* name;
    const wchar_t* extension;
  } cases[] = {
      {nullptr, L"C:\\Drawings\\plan.dgn", L"C:\\Drawings\\plan.dgn", L"plan.dgn", L"dgn"},
      {L"dft", L"C:\\Drawings\\plan", L"C:\\Drawings\\plan.dft", L"plan.dft", L"dft"},
      {L"dft", L"C:\\v1.2\\plan", L"C:\\v1.2\\plan.dft", L"plan.dft", L"dft"},
      {nullptr, L"/home/a/b.c.txt", L"/home/a/b.c.txt", L"b.c.txt", L"txt"},
      {nullptr, L"plain", L"plain", L"plain", L""},
  };
  for (const Case& c : cases) {
    CFileDialog dialog(TRUE, c.defaultExtension);
    Answer(c.answer);
    ASSERT_EQ(dialog.DoModal(), IDOK) << c.answer;
    EXPECT_EQ(dialog.GetPathName(), c.path);
    EXPECT_EQ(dialog.GetFileName(), c.name);
    EXPECT_EQ(dialog.GetFileExt(), c.extension);
    // The offset counts characters from the start of the buffer: 12 for C:\Drawings\plan.dgn,
    // where the name begins.
    EXPECT_EQ(std::wstring(dialog.m_ofn.lpstrFile).substr(dialog.m_ofn.nFileOffset), c.name);
    EXPECT_EQ(Recorded().back().text, c.path);
    EXPECT_EQ(Recorded().back().caption, L"Open");
  }
}

TEST_F(afx_FileDialog, AFolderAnswerOpensTheNameOfTheFileNameBox) {
  // The starting path supplies the name report.txt; its folder C:\old gives way to the folder in
  // the answer.
  CFileDialog named(FALSE, nullptr, L"C:\\old\\report.txt");
  Answer(L"D:\\new\\");
  ASSERT_EQ(named.DoModal(), IDOK);
  EXPECT_EQ(named.GetPathName(), L"D:\\new\\report.txt");
  EXPECT_EQ(Recorded().back().caption, L"Save As");

  CFileDialog slashes(TRUE, nullptr, L"a.txt");
  // The doubled slash at the end must not show up in the joined path.
  Answer(L"/srv/files//");
  ASSERT_EQ(slashes.DoModal(), IDOK);
  EXPECT_EQ(slashes.GetPathName(), L"/srv/files/a.txt");

  CFileDialog unnamed(TRUE);
  Answer(L"D:\\new\\");
  EXPECT_EQ(unnamed.DoModal(), IDCANCEL) << "no name to open: the dialog stays open and the user gives up";
  EXPECT_EQ(Recorded().back().answer, IDCANCEL);
  EXPECT_EQ(Recorded().back().text, L"");
}

TEST_F(afx_FileDialog, CancelNoAnswerAndAPathTooLongForTheBufferAllCancel) {
  CFileDialog dialog(TRUE, nullptr, L"kept.txt");
  Answer(nullptr);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(dialog.GetPathName(), L"kept.txt") << "the caller's buffer is left alone";
  EXPECT_EQ(dialog.DoModal(), IDCANCEL) << "no answer queued";

  wchar_t small[8] = L"";
  CFileDialog tight(TRUE);
  // Swaps in a caller's buffer. nMaxFile counts the closing null, so seven characters fit;
  // C:\toolong.txt has 14 and is refused with the buffer untouched.
  tight.m_ofn.lpstrFile = small;
  tight.m_ofn.nMaxFile = 8;
  Answer(L"C:\\toolong.txt");
  EXPECT_EQ(tight.DoModal(), IDCANCEL);
  EXPECT_STREQ(small, L"");
  Answer(L"C:\\ab.c");
  EXPECT_EQ(tight.DoModal(), IDOK) << "seven characters and the end fill the eight";
  EXPECT_STREQ(small, L"C:\\ab.c");
  // Two runs of the first dialog and two of the second: the cancelled ones are recorded as well.
  EXPECT_EQ(Recorded().size(), 4u);
}

TEST_F(afx_FileDialog, TheFolderListShowsTheStartingFolderLevelByLevel) {
  // Copies the folder list while the dialog is open, because the control can be read just as long
  // as its window exists.
  struct Probe : CFileDialog {
    Probe() : CFileDialog(TRUE) {}
    std::vector<std::wstring> levels;
    BOOL OnInitDialog() override {
      // The base class sets the dialog up first; the list is read after that.
      CFileDialog::OnInitDialog();
      CListBox* list = static_cast<CListBox*>(GetDlgItem(kFileDialogFolderList));
      for (int i = 0; i < list->GetCount(); ++i) {
        CString text;
        list->GetText(i, text);
        levels.push_back(text.Str());
      }
      return TRUE;
    }
  } probe;
  // No answer is queued, so DoModal cancels by itself, but OnInitDialog has filled levels by then.
  // The root keeps its backslash as "C:\", while the folders below it appear as bare names.
  probe.m_ofn.lpstrInitialDir = L"C:\\Program Files\\Fonts";
  probe.DoModal();
  EXPECT_EQ(probe.levels, (std::vector<std::wstring>{L"C:\\", L"Program Files", L"Fonts"}));
}

}  // namespace
