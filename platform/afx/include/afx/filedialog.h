// The class library's file dialog: the user chooses a file to open or a name to save under.
// Its layout is the library's own (template id kFileDialogId) with the classic controls of
// the common file dialog and their ids below; a subclass may hide controls, fill them and
// handle their messages as on any dialog.
//
// Headless, the scripted user answers it (`answer filedialog PATH`, `answer filedialog
// cancel`; with no answer the user cancels). PATH is what the user goes to and opens:
// - a PATH ending in a separator ('\' or '/') names a folder; the dialog opens the name
//   its file-name box holds in that folder (an empty box leaves the dialog open: cancel);
// - with the file-name box hidden the user can only choose a folder, so any PATH is one;
// - any other PATH is the file itself.
// After OK the chosen path is in m_ofn.lpstrFile, with the offsets of its file name and
// extension; the default extension is added to a name that has none. Each dialog is
// recorded as Event{"fileDialog", text = the chosen path (empty when cancelled), caption =
// the title, answer = IDOK or IDCANCEL}. The dialog is painted once before the user acts.
#pragma once

#include "afx/dialog.h"

constexpr UINT kFileDialogId = 1536;
// Control ids of the common file dialog.
constexpr int kFileDialogHelpButton = 1038;     // pshHelp
constexpr int kFileDialogReadOnlyBox = 1040;    // chx1
constexpr int kFileDialogFolderText = 1088;     // stc1: the current folder
constexpr int kFileDialogTypeLabel = 1089;      // stc2
constexpr int kFileDialogNameLabel = 1090;      // stc3
constexpr int kFileDialogFileList = 1120;       // lst1
constexpr int kFileDialogFolderList = 1121;     // lst2: the current folder's path, one entry a level
constexpr int kFileDialogTypeBox = 1136;        // cmb1
constexpr int kFileDialogDriveBox = 1137;       // cmb2
constexpr int kFileDialogNameBox = 1152;        // edt1: the file name

// Flags of the request.
constexpr DWORD OFN_READONLY = 0x1;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x2;
constexpr DWORD OFN_HIDEREADONLY = 0x4;
constexpr DWORD OFN_NOCHANGEDIR = 0x8;
constexpr DWORD OFN_PATHMUSTEXIST = 0x800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x1000;
constexpr DWORD OFN_ENABLEHOOK = 0x20;
constexpr DWORD OFN_ENABLETEMPLATE = 0x40;  // the layout is hInstance's dialog lpTemplateName
constexpr DWORD OFN_EXPLORER = 0x80000;

// The request record: what the dialog starts from and, after OK, what the user chose.
struct OPENFILENAME {
  DWORD lStructSize = sizeof(OPENFILENAME);
  HWND hwndOwner = nullptr;
  LPCWSTR lpstrFilter = nullptr;     // pairs of "label|patterns|" as the class library takes them
  LPWSTR lpstrFile = nullptr;        // in: the starting name; out: the chosen path
  DWORD nMaxFile = 0;                // characters of lpstrFile, its terminating zero included
  LPCWSTR lpstrInitialDir = nullptr; // the folder the dialog starts in
  LPCWSTR lpstrTitle = nullptr;      // null: "Open" or "Save As"
  DWORD Flags = 0;
  WORD nFileOffset = 0;              // where the file name starts in lpstrFile
  WORD nFileExtension = 0;           // where the extension starts (after the dot); 0: none
  LPCWSTR lpstrDefExt = nullptr;
  HINSTANCE hInstance = nullptr;     // with OFN_ENABLETEMPLATE: the library of the layout
  UINT lpTemplateName = 0;           // its dialog id; it has the controls of the ids above
};

class CFileDialog : public CDialog {
  DECLARE_DYNAMIC(CFileDialog)

 public:
  explicit CFileDialog(BOOL openFileDialog, LPCWSTR defaultExtension = nullptr, LPCWSTR fileName = nullptr,
                       DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCWSTR filter = nullptr,
                       CWnd* parent = nullptr);

  // IDOK with the chosen path in m_ofn, or IDCANCEL.
  INT_PTR DoModal() override;
  BOOL OnInitDialog() override;
  void OnOK() override;

  CString GetPathName() const;
  CString GetFileName() const;
  CString GetFileExt() const;
  CString GetFileTitle() const;  // the file name without its extension

  OPENFILENAME m_ofn;

 protected:
  void AnswerAsUser() override;
  void RecordModalEnd(const CString& caption, int result) override;

 private:
  void FillFolderList();
  std::wstring ChosenPath() const;
  BOOL StorePath(const std::wstring& path);
  BOOL m_bOpenFileDialog;
  std::wstring m_defaultExtension;
  std::wstring m_filter;
  std::wstring m_answer;  // where the scripted user goes
  wchar_t m_szFileName[260] = {};
};
