/*
 * Shows the home folder preference, lets the user type or pick another, and stores it when the
 * sheet applies. Initialisation makes the page font once, hands it to the sheet, the sheet's owner
 * and the page's controls, then fills the edit from the application store. Picking a folder
 * changes only the edit; the edit's text is the sole state between browsing and applying, and the
 * apply step reads it back and writes it under the same key.
 */
#include "browsehome.h"

#include <cwchar>
#include <cwctype>

#include "afx/wnd.h"
#include "basekit/errors.h"
#include "basekit/fontcharset.h"
#include "basekit/usertext.h"
#include "drawcore/eng.h"
#include "prefkeeper/prefhelper.h"
#include "stampdlgids.h"
#include "symbspt/fldbrwsdlg.h"
#include "win/api.h"
#include "win/textapi.h"

namespace {

constexpr char kHomeKey[] = "Browse-Home";
constexpr DWORD kPickFlags = 0x46;  // hide read-only, overwrite prompt, own layout
constexpr LONG kDefaultFontHeight = 8;
constexpr DWORD kPitchAndFamily = 0x32;

// The page's children and theirs.
void SetFontOfChildren(HWND window, HFONT font) {
  // Walks depth first through the children and their siblings. The window passed in gets no font
  // itself, so a caller that wants it changed must send it WM_SETFONT separately.
  for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    SendMessage(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    SetFontOfChildren(child, font);
  }
}

std::wstring EditText(HWND page, int id) {
  HWND edit = GetDlgItem(page, id);
  // The extra place is for the terminating null that GetWindowText writes, and the last resize
  // drops it again. A text of 2 characters uses a buffer of 3 and returns 2; an empty edit returns
  // an empty string.
  std::wstring text(static_cast<size_t>(GetWindowTextLength(edit)) + 1, L'\0');
  GetWindowText(edit, text.data(), static_cast<int>(text.size()));
  text.resize(text.size() - 1);
  return text;
}

}  // namespace

BrowseHomePageExt::BrowseHomePageExt(IUnknown* outer)
    : SymbolPageExt(outer, {IDD_BROWSE_HOME, IDS_BROWSE_HOME_TITLE, IDD_BROWSE_HOME}) {}

BrowseHomePageExt::~BrowseHomePageExt() {
  // WM_SETFONT passes no ownership to the windows, so the font stays this object's to delete.
  if (m_hFont) DeleteObject(m_hFont);
}

void BrowseHomePageExt::MakeFont() {
  GUserText face, height;
  face.LoadStringResource(Resources(), IDS_PAGE_FONT_FACE);
  height.LoadStringResource(Resources(), IDS_PAGE_FONT_HEIGHT);
  long size = kDefaultFontHeight;
  // Text that does not begin with a number gives a result other than 1, and the height falls back
  // to 8.
  if (swscanf(height.c_str(), L"%ld", &size) != 1) size = kDefaultFontHeight;
  m_hFont = CreateFont(static_cast<int>(size), 0, 0, 0, 0, FALSE, FALSE, FALSE,
                       LangIDToFontCharSet(GetUserDefaultLangID()), 0, 0, 0, kPitchAndFamily, face.c_str());
}

BOOL BrowseHomePageExt::OnInitDialog(HWND page) {
  if (!m_hFont) MakeFont();
  HWND sheet = GetParent(page);
  SendMessage(sheet, WM_SETFONT, reinterpret_cast<WPARAM>(m_hFont), TRUE);
  if (HWND owner = GetParent(sheet)) SendMessage(owner, WM_SETFONT, reinterpret_cast<WPARAM>(m_hFont), TRUE);
  SetFontOfChildren(page, m_hFont);
  KalPrefHelper preferences;
  HRESULT hr = preferences.InitStorageAssociation(KalPrefHelper::kApplicationStore, nullptr);
  if (FAILED(hr)) HRerr(hr, nullptr, kSource, __LINE__);
  std::wstring home;
  if (preferences.GetPrefString(nullptr, kHomeKey, &home) == S_OK) SetDlgItemText(page, IDC_HOME_FOLDER, home.c_str());
  return TRUE;
}

// A file path in the edit starts the picker in the file's folder; the folder picked comes
// back in lower case without its trailing separator.
void BrowseHomePageExt::Browse(HWND page) {
  std::wstring start = EditText(page, IDC_HOME_FOLDER);
  // A dot marks the text as a file path: "C:\Lib\a.b" is cut to "C:\Lib\". Text without a dot is
  // used whole.
  if (start.find(L'.') != std::wstring::npos) {
    const size_t separator = start.rfind(L'\\');
    if (separator != std::wstring::npos) start.resize(separator + 1);
  }
  FolderBrowseDialog picker(FALSE, nullptr, nullptr, kPickFlags, nullptr, CWnd::FromHandle(GetParent(page)));
  picker.m_ofn.hwndOwner = page;
  // The picker is given a pointer into start, so start must stay alive and unchanged until DoModal
  // returns.
  picker.m_ofn.lpstrInitialDir = start.c_str();
  picker.m_ofn.Flags &= ~OFN_EXPLORER;
  EngEnableModeless(FALSE);
  if (picker.DoModal() == IDOK && picker.m_ofn.lpstrFile) {
    std::wstring folder = picker.m_ofn.lpstrFile;
    // nFileOffset is the index of the file name, so one less also drops the separator: in
    // "C:\Lib\x" it is 7, and 6 characters remain, "C:\Lib". The test for 0 keeps the unsigned
    // subtraction from wrapping.
    folder.resize(picker.m_ofn.nFileOffset > 0 ? picker.m_ofn.nFileOffset - 1u : 0u);
    for (wchar_t& c : folder) c = static_cast<wchar_t>(std::towlower(c));
    SetDlgItemText(page, IDC_HOME_FOLDER, folder.c_str());
  }
  EngEnableModeless(TRUE);
}

INT_PTR BrowseHomePageExt::OnPageMessage(HWND page, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) return OnInitDialog(page);
  if (message == WM_COMMAND && LOWORD(wParam) == IDC_HOME_BROWSE && HIWORD(wParam) == BN_CLICKED) {
    Browse(page);
    return TRUE;
  }
  return FALSE;
}

INT_PTR BrowseHomePageExt::OnApply(HWND page) {
  const std::wstring home = EditText(page, IDC_HOME_FOLDER);
  KalPrefHelper preferences;
  HRESULT hr = preferences.InitStorageAssociation(KalPrefHelper::kApplicationStore, nullptr);
  if (SUCCEEDED(hr)) hr = preferences.SetPrefString(nullptr, kHomeKey, home.c_str());
  if (FAILED(hr)) HRerr(hr, nullptr, kSource, __LINE__);
  // The sheet reads a notification's answer from DWLP_MSGRESULT, not from the return value. A
  // failed store is reported above but does not hold the sheet back.
  SetWindowLongPtr(page, DWLP_MSGRESULT, PSNRET_NOERROR);
  return TRUE;
}
