// The folder chooser: the class library's file-open dialog with everything about files
// hidden, so the user can only pick a folder. After OK the dialog's path is a dummy file
// ("Junk") in the chosen folder: the caller keeps the path up to the file-name offset
// (m_ofn.nFileOffset).
#pragma once

#include "afx/filedialog.h"

class FolderBrowseDialog : public CFileDialog {
 public:
  FolderBrowseDialog(BOOL openFileDialog, LPCWSTR defaultExtension = nullptr, LPCWSTR fileName = nullptr,
                     DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCWSTR filter = nullptr,
                     CWnd* parent = nullptr);

  BOOL OnInitDialog() override;

 protected:
  void OnPaint();
  DECLARE_MESSAGE_MAP()

 private:
  bool m_bPainted = false;
};
