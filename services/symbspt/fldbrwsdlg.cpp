#include "symbspt/fldbrwsdlg.h"

namespace {

// The controls about files: their labels, the file-name box, the file list, the file types
// and the help button.
constexpr int kFileControls[] = {kFileDialogTypeLabel, kFileDialogNameLabel, kFileDialogNameBox,
                                 kFileDialogFileList,  kFileDialogTypeBox,   kFileDialogHelpButton};
constexpr const wchar_t* kDummyFileName = L"Junk";

}  // namespace

BEGIN_MESSAGE_MAP(FolderBrowseDialog, CFileDialog)
  ON_WM_PAINT()
END_MESSAGE_MAP()

FolderBrowseDialog::FolderBrowseDialog(BOOL openFileDialog, LPCWSTR defaultExtension, LPCWSTR fileName, DWORD flags,
                                       LPCWSTR filter, CWnd* parent)
    : CFileDialog(openFileDialog, defaultExtension, fileName, flags, filter, parent) {}

BOOL FolderBrowseDialog::OnInitDialog() {
  CFileDialog::OnInitDialog();
  CenterWindow();
  for (int id : kFileControls)
    if (CWnd* control = GetDlgItem(id)) control->ShowWindow(SW_HIDE);
  SetDlgItemText(kFileDialogNameBox, kDummyFileName);
  if (CWnd* folders = GetDlgItem(kFileDialogFolderList)) folders->SetFocus();
  return FALSE;  // the focus is set
}

void FolderBrowseDialog::OnPaint() {
  Default();
  if (m_bPainted) return;
  m_bPainted = true;
  SendDlgItemMessage(kFileDialogFolderList, LB_SETCURSEL, 0, 0);
}
