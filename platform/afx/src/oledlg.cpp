/*
 * Runs the Insert Object dialog over the caller's m_io structure. DoModal collects the insertable
 * classes that are not excluded, OnInitDialog lists them and sets the buttons from the flags, and
 * OnOK writes the choice back to m_io before closing. The rows of the list box and the elements of
 * m_listed must stay in the same order, because OnOK uses the selected row as an index.
 */
#include "afx/oledlg.h"

#include <algorithm>

#include "afx/dlgtemplate.h"
#include "afx/layout.h"
#include "com/guid.h"
#include "com/olereg.h"
#include "com/runtime.h"
#include "resfile/resfile.h"
#include "win/api.h"
#include "win/textapi.h"

namespace {

resfile::Control Item(int id, const char* kind, const wchar_t* text, int y, std::uint32_t style = 0) {
  return AfxLayoutControl(id, kind, text, 6, y, 180, 12, style);
}

// The library's own layout of the dialog.
const resfile::Dialog& InsertObjectTemplate() {
  // Static because each dialog keeps a pointer to it in m_pTemplate.
  static const resfile::Dialog layout =
      AfxLayout(static_cast<int>(kInsertObjectDialogId), L"Insert Object", 290, 150, {
        Item(IDC_IO_CREATENEW, "radio", L"Create &New", 6, WS_GROUP),
        Item(IDC_IO_CREATEFROMFILE, "radio", L"Create from &File", 20),
        Item(IDC_IO_OBJECTTYPELIST, "listbox", L"", 34),
        Item(IDC_IO_FILE, "edit", L"", 80),
        Item(IDC_IO_LINKFILE, "checkbox", L"&Link", 96),
        Item(IDC_IO_DISPLAYASICON, "checkbox", L"&Display As Icon", 110),
        Item(IDC_IO_CHANGEICON, "button", L"Change &Icon...", 124),
        Item(IDOK, "defbutton", L"OK", 6),
        Item(IDCANCEL, "button", L"Cancel", 22),
      });
  return layout;
}

}  // namespace

COleInsertDialog::COleInsertDialog(DWORD flags, CWnd* parent) : CDialog(kInsertObjectDialogId, parent) {
  m_io.dwFlags = flags;
  m_pTemplate = &InsertObjectTemplate();
}

bool COleInsertDialog::Excluded(const CLSID& clsid) const {
  // The pointer is tested along with the count, so a count without an array excludes nothing.
  for (UINT i = 0; i < m_io.cClsidExclude && m_io.lpClsidExclude; ++i)
    if (m_io.lpClsidExclude[i] == clsid) return true;
  return false;
}

INT_PTR COleInsertDialog::DoModal() {
  // Cleared on each run, so showing the same dialog object again does not list classes twice.
  m_listed.clear();
  for (const CLSID& clsid : com::InsertableClasses())
    if (!Excluded(clsid)) m_listed.push_back(clsid);
  return CDialog::DoModal();
}

BOOL COleInsertDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  HWND list = ::GetDlgItem(m_hWnd, IDC_IO_OBJECTTYPELIST);
  // Each class adds one row, even without a registered name, to keep rows and m_listed in step. A
  // sorting style on the list box would break this, as LB_ADDSTRING would then choose the
  // position.
  for (const CLSID& clsid : m_listed) {
    LPOLESTR userType = nullptr;
    // The GUID text serves as the name when the registry gives no user type.
    std::wstring name = com::FormatGuid(clsid);
    if (SUCCEEDED(OleRegGetUserType(clsid, 1, &userType)) && userType) {
      name = userType;
      CoTaskMemFree(userType);
    }
    ::SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
  }
  if (!m_listed.empty()) ::SendMessage(list, LB_SETCURSEL, 0, 0);
  const bool fromFile = (m_io.dwFlags & IOF_SELECTCREATEFROMFILE) != 0;
  // The two radio buttons are set from one flag, so exactly one starts checked.
  CheckDlgButton(IDC_IO_CREATEFROMFILE, fromFile ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_IO_CREATENEW, fromFile ? BST_UNCHECKED : BST_CHECKED);
  CheckDlgButton(IDC_IO_LINKFILE, m_io.dwFlags & IOF_CHECKLINK ? BST_CHECKED : BST_UNCHECKED);
  if (m_io.dwFlags & IOF_DISABLEDISPLAYASICON) ::EnableWindow(::GetDlgItem(m_hWnd, IDC_IO_DISPLAYASICON), FALSE);
  return TRUE;
}

void COleInsertDialog::OnOK() {
  if (IsDlgButtonChecked(IDC_IO_CREATENEW) == BST_CHECKED) {
    const LRESULT chosen = ::SendMessage(::GetDlgItem(m_hWnd, IDC_IO_OBJECTTYPELIST), LB_GETCURSEL, 0, 0);
    // LB_ERR is -1 and must be caught while still signed.
    if (chosen < 0 || static_cast<size_t>(chosen) >= m_listed.size()) return;  // nothing chosen: stays open
    m_io.clsid = m_listed[static_cast<size_t>(chosen)];
    m_io.dwFlags = (m_io.dwFlags & ~IOF_SELECTCREATEFROMFILE) | IOF_SELECTCREATENEW;
  } else {
    CString file;
    GetDlgItemText(IDC_IO_FILE, file);
    if (file.IsEmpty() || !m_io.lpszFile || m_io.cchFile == 0) return;  // no file: stays open
    // The length -1 includes the terminating zero, in the count as well: "a.txt" needs 6 bytes, so
    // with cchFile 5 the call returns 0 and the dialog stays open.
    const int written = WideCharToMultiByte(0 /* the ANSI code page */, 0, file.Str().c_str(), -1, m_io.lpszFile,
                                            static_cast<int>(m_io.cchFile), nullptr, nullptr);
    if (written <= 0) return;  // longer than the caller's buffer: stays open
    // One source flag is cleared as the other is set, so the caller never sees both after OK.
    m_io.dwFlags = (m_io.dwFlags & ~IOF_SELECTCREATENEW) | IOF_SELECTCREATEFROMFILE;
  }
  // Reached only once a class or file has been accepted, and applied in both modes.
  if (IsDlgButtonChecked(IDC_IO_LINKFILE) == BST_CHECKED)
    m_io.dwFlags |= IOF_CHECKLINK;
  else
    m_io.dwFlags &= ~IOF_CHECKLINK;
  EndDialog(IDOK);
}

LRESULT COleInsertDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The caller's hook sees each message first once the window handle is known. A nonzero answer
  // ends the handling, and the window procedure then returns 0.
  if (m_io.lpfnHook && m_hWnd && m_io.lpfnHook(m_hWnd, message, wParam, lParam)) return 0;
  return CDialog::WindowProc(message, wParam, lParam);
}
