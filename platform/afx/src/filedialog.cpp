/*
 * Runs the common file dialog on the library's own layout or a caller's template. DoModal chooses
 * the layout, OnInitDialog fills the controls from m_ofn, and AnswerAsUser puts the scripted
 * answer into m_answer and presses OK. OnOK then joins that answer with the name box in ChosenPath
 * and writes it through StorePath; the dialog closes only if both succeed. The getters read the
 * result back from the m_ofn buffer and the offsets stored there.
 */
#include "afx/filedialog.h"

#include <algorithm>
#include <cwchar>
#include <string>
#include <vector>

#include "afx/layout.h"
#include "resfile/resfile.h"
#include "win/host.h"

IMPLEMENT_DYNAMIC(CFileDialog, CDialog)

namespace {

resfile::Control FileDialogItem(int id, const char* kind, const wchar_t* text, int y, int cy = 12) {
  return AfxLayoutControl(id, kind, text, 6, y, 160, cy);
}

// The library's own layout of the dialog: the classic common file dialog.
const resfile::Dialog& FileDialogTemplate() {
  static const resfile::Dialog layout = AfxLayout(static_cast<int>(kFileDialogId), L"Open", 280, 150, {
      FileDialogItem(kFileDialogNameLabel, "static", L"File &name:", 4),
      FileDialogItem(kFileDialogNameBox, "edit", L"", 16),
      FileDialogItem(kFileDialogFileList, "listbox", L"", 30, 60),
      FileDialogItem(kFileDialogFolderText, "static", L"", 4),
      FileDialogItem(kFileDialogFolderList, "listbox", L"", 30, 60),
      FileDialogItem(kFileDialogTypeLabel, "static", L"List files of &type:", 94),
      FileDialogItem(kFileDialogTypeBox, "combobox", L"", 106),
      FileDialogItem(kFileDialogDriveBox, "combobox", L"", 122),
      FileDialogItem(kFileDialogReadOnlyBox, "checkbox", L"&Read only", 136),
      FileDialogItem(IDOK, "defbutton", L"OK", 4),
      FileDialogItem(IDCANCEL, "button", L"Cancel", 20),
      FileDialogItem(kFileDialogHelpButton, "button", L"&Help", 36),
  });
  return layout;
}

bool IsSeparator(wchar_t ch) { return ch == L'\\' || ch == L'/'; }

// The separator a path is written with: '/' when it has only those, else '\'.
wchar_t SeparatorOf(const std::wstring& path) {
  return path.find(L'/') != std::wstring::npos && path.find(L'\\') == std::wstring::npos ? L'/' : L'\\';
}

// The size check keeps a path that is a lone separator: "/" stays "/", while "C:\" becomes "C:"
// and gets its separator back in ChosenPath.
std::wstring WithoutTrailingSeparators(std::wstring path) {
  while (path.size() > 1 && IsSeparator(path.back())) path.pop_back();
  return path;
}

// The levels of a folder path as the folder list shows them: the root, then each folder.
std::vector<std::wstring> FolderLevels(const std::wstring& folder) {
  // The first level keeps its separator and later ones lose it: "C:\docs\new" gives "C:\", "docs"
  // and "new".
  std::vector<std::wstring> levels;
  std::wstring level;
  for (wchar_t ch : folder) {
    level += ch;
    if (!IsSeparator(ch)) continue;
    levels.push_back(levels.empty() ? level : level.substr(0, level.size() - 1));
    level.clear();
  }
  if (!level.empty()) levels.push_back(level);
  return levels;
}

}  // namespace

CFileDialog::CFileDialog(BOOL openFileDialog, LPCWSTR defaultExtension, LPCWSTR fileName, DWORD flags,
                         LPCWSTR filter, CWnd* parent)
    : CDialog(kFileDialogId, parent), m_bOpenFileDialog(openFileDialog) {
  // m_ofn points into this object's own strings and buffer, so they must live, and the strings
  // stay unchanged, for as long as m_ofn is used.
  m_pTemplate = &FileDialogTemplate();
  if (defaultExtension) m_defaultExtension = defaultExtension;
  if (filter) m_filter = filter;
  if (fileName) wcsncpy(m_szFileName, fileName, std::size(m_szFileName) - 1);
  m_ofn.hwndOwner = parent ? parent->GetSafeHwnd() : nullptr;
  m_ofn.lpstrFilter = m_filter.empty() ? nullptr : m_filter.c_str();
  m_ofn.lpstrFile = m_szFileName;
  m_ofn.nMaxFile = static_cast<DWORD>(std::size(m_szFileName));
  m_ofn.lpstrDefExt = m_defaultExtension.empty() ? nullptr : m_defaultExtension.c_str();
  m_ofn.Flags = flags;
}

INT_PTR CFileDialog::DoModal() {
  // An answer left from an earlier run must not be taken for this one.
  m_answer.clear();
  // Read here and not in the constructor, so that changes the caller makes to m_ofn before DoModal
  // count. Without both the flag and a template name the library's layout is used.
  const bool ownLayout = (m_ofn.Flags & OFN_ENABLETEMPLATE) && m_ofn.lpTemplateName;
  m_pTemplate = ownLayout ? nullptr : &FileDialogTemplate();
  m_hResources = ownLayout ? m_ofn.hInstance : nullptr;
  m_nIDTemplate = ownLayout ? m_ofn.lpTemplateName : kFileDialogId;
  return CDialog::DoModal();
}

BOOL CFileDialog::OnInitDialog() {
  SetWindowText(m_ofn.lpstrTitle ? m_ofn.lpstrTitle : (m_bOpenFileDialog ? L"Open" : L"Save As"));
  if (m_ofn.lpstrFile) {
    const std::wstring start(m_ofn.lpstrFile);
    // The name box gets the part after the last separator: "C:\docs\a.txt" shows "a.txt".
    const size_t name = start.find_last_of(L"\\/");
    SetDlgItemText(kFileDialogNameBox, (name == std::wstring::npos ? start : start.substr(name + 1)).c_str());
  }
  if (m_ofn.Flags & OFN_HIDEREADONLY) ::ShowWindow(::GetDlgItem(m_hWnd, kFileDialogReadOnlyBox), SW_HIDE);
  FillFolderList();
  Invalidate();
  return TRUE;
}

void CFileDialog::FillFolderList() {
  // Without an initial folder the list holds the single level ".".
  const std::wstring folder = m_ofn.lpstrInitialDir ? m_ofn.lpstrInitialDir : L".";
  SetDlgItemText(kFileDialogFolderText, folder.c_str());
  for (const std::wstring& level : FolderLevels(folder))
    SendDlgItemMessage(kFileDialogFolderList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(level.c_str()));
}

void CFileDialog::AnswerAsUser() {
  // The dialog shows itself before the user acts.
  UpdateWindow();
  auto answer = win::Host::Current().User().Take(win::UserAnswer::Kind::FileDialog);
  // With no answer, or one other than OK, nothing is pressed here and the dialog stays as it is.
  if (!answer || answer->button != IDOK) return;
  // Set before OK is pressed, because ChosenPath reads it.
  m_answer = answer->path;
  Press(IDOK);
}

// An answer that names a file is the path as it stands. If it ends in a separator, or the name box
// is missing or hidden, it is a folder and the name box supplies the file: "C:\out\" with "a.txt"
// gives "C:\out\a.txt". An empty result means nothing was chosen.
std::wstring CFileDialog::ChosenPath() const {
  const HWND nameBox = ::GetDlgItem(m_hWnd, kFileDialogNameBox);
  const bool folderOnly = !nameBox || !::IsWindowVisible(nameBox);
  if (!folderOnly && !m_answer.empty() && !IsSeparator(m_answer.back())) return m_answer;
  CString name;
  GetDlgItemText(kFileDialogNameBox, name);
  if (name.IsEmpty() || m_answer.empty()) return {};
  const std::wstring folder = WithoutTrailingSeparators(m_answer);
  const wchar_t separator = SeparatorOf(folder);
  return IsSeparator(folder.back()) ? folder + name.Str() : folder + separator + name.Str();
}

void CFileDialog::OnOK() {
  std::wstring path = ChosenPath();
  if (path.empty()) return;  // nothing chosen: stays open
  if (StorePath(path)) EndDialog(IDOK);
}

// Writes the path with its offsets into the caller's buffer; FALSE (the dialog stays open)
// when it does not fit.
BOOL CFileDialog::StorePath(const std::wstring& chosen) {
  std::wstring path = chosen;
  const size_t nameStart = path.find_last_of(L"\\/") == std::wstring::npos ? 0 : path.find_last_of(L"\\/") + 1;
  // A dot counts only within the name. For "C:\v1.2\report" the search starts at 8 and finds none,
  // so a default extension "txt" is added: dot is 14 and nFileExtension becomes 15.
  size_t dot = path.find(L'.', nameStart);
  if (dot != std::wstring::npos) dot = path.rfind(L'.');
  if (dot == std::wstring::npos && !m_defaultExtension.empty()) {
    dot = path.size();
    path += L'.' + m_defaultExtension;
  }
  // The buffer needs one more character for the terminator, and the offsets are WORDs, hence the
  // 0xFFFF limit. The check comes before any write, so a refused path leaves the caller's buffer
  // as it was.
  if (!m_ofn.lpstrFile || path.size() + 1 > m_ofn.nMaxFile || path.size() > 0xFFFF) return FALSE;
  std::copy(path.begin(), path.end(), m_ofn.lpstrFile);
  m_ofn.lpstrFile[path.size()] = L'\0';
  m_ofn.nFileOffset = static_cast<WORD>(nameStart);
  m_ofn.nFileExtension = dot == std::wstring::npos ? 0 : static_cast<WORD>(dot + 1);
  return TRUE;
}

void CFileDialog::RecordModalEnd(const CString& caption, int result) {
  win::Event event;
  event.type = "fileDialog";
  // After a cancel the buffer may still hold the starting name, so the path is recorded only for
  // OK.
  event.text = result == IDOK ? GetPathName().Str() : std::wstring();
  event.caption = caption.Str();
  event.answer = result;
  win::Host::Current().Events().Append(std::move(event));
}

CString CFileDialog::GetPathName() const { return m_ofn.lpstrFile ? CString(m_ofn.lpstrFile) : CString(); }

CString CFileDialog::GetFileName() const {
  if (!m_ofn.lpstrFile) return {};
  const std::wstring path(m_ofn.lpstrFile);
  // The offset is held to the length because substr throws when it starts past the end, which
  // could happen if the buffer was shortened since.
  return CString(path.substr(std::min<size_t>(m_ofn.nFileOffset, path.size())));
}

CString CFileDialog::GetFileExt() const {
  if (!m_ofn.lpstrFile || m_ofn.nFileExtension == 0) return {};
  const std::wstring path(m_ofn.lpstrFile);
  return CString(path.substr(std::min<size_t>(m_ofn.nFileExtension, path.size())));
}

CString CFileDialog::GetFileTitle() const {
  const std::wstring name = GetFileName().Str();
  // Only the last extension goes: "a.tar.gz" gives "a.tar".
  const size_t dot = name.rfind(L'.');
  return CString(dot == std::wstring::npos ? name : name.substr(0, dot));
}
