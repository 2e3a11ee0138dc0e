/*
 * Edits a table of folders held as text in a list box, each row a label, a tab and a folder.
 * OnInitDialog fills the rows from the preferences; typing, browsing and the Delete key change
 * only the rows, and OnOK writes them back. m_nSelectedRow says which row the folder box belongs
 * to, with a negative value for none, and m_bFolderEdited whether its text was changed since it
 * was last set from code. Changed font folders also need a save of their own and an update of the
 * views.
 */
#include "optfiles.h"

#include <array>
#include <string>

#include "afx/dataexchange.h"
#include "afx/listbox.h"
#include "afx/modstate.h"
#include "appverbsids.h"
#include "basekit/errors.h"
#include "cmdframe/cmdreport.h"
#include "optbrowse.h"
#include "prefkeeper/prefsoptions.h"
#include "verbframe/allviews.h"

namespace {

constexpr int IDC_LOCATIONS = 1026;
constexpr int IDC_BROWSE = 1027;
constexpr int IDC_FOLDER_CAPTION = 13036;
constexpr int IDC_FOLDER = 13037;
constexpr UINT kSetTabStops = 0x0192;  // LB_SETTABSTOPS
constexpr int kTabStop = 120;
constexpr int kFolderChars = KalPrefsFileLocations::kFolderChars;

using Getter = HRESULT (KalPrefsFileLocations::*)(wchar_t*) const;
using Setter = HRESULT (KalPrefsFileLocations::*)(const wchar_t*);
// Ties a row's label, a string resource, to the pair of preference methods that read and write its
// folder.
struct Location {
  UINT label;
  Getter get;
  Setter set;
};
// The order here is the order of the rows. OnOK takes a row's number as its index in this table,
// so the list must stay unsorted and hold exactly these rows.
constexpr Location kLocations[] = {
    {9, &KalPrefsFileLocations::GetDocuments, &KalPrefsFileLocations::SetDocuments},
    {11, &KalPrefsFileLocations::GetUserTemplates, &KalPrefsFileLocations::SetUserTemplates},
    {27, &KalPrefsFileLocations::GetFont1, &KalPrefsFileLocations::SetFont1},
    {28, &KalPrefsFileLocations::GetFont2, &KalPrefsFileLocations::SetFont2},
    {29, &KalPrefsFileLocations::GetFont3, &KalPrefsFileLocations::SetFont3},
    {35, &KalPrefsFileLocations::GetMacros, &KalPrefsFileLocations::SetMacros},
    {61512, &KalPrefsFileLocations::GetMstnRefs, &KalPrefsFileLocations::SetMstnRefs},
    {61513, &KalPrefsFileLocations::GetAcadXRefs, &KalPrefsFileLocations::SetAcadXRefs},
};

using FontFolders = std::array<std::wstring, 3>;

FontFolders ReadFontFolders(const KalPrefsFileLocations& prefs) {
  FontFolders folders;
  std::wstring buffer(kFolderChars, L'\0');
  const Getter getters[] = {&KalPrefsFileLocations::GetFont1, &KalPrefsFileLocations::GetFont2,
                            &KalPrefsFileLocations::GetFont3};
  auto folder = folders.begin();
  for (Getter getter : getters) {
    // Emptied each time, so a getter that writes nothing gives an empty folder and not the one
    // read before it.
    buffer[0] = L'\0';
    (prefs.*getter)(buffer.data());
    *folder++ = buffer.c_str();
  }
  return folders;
}

}  // namespace

BEGIN_MESSAGE_MAP(COptionsFileLocations, CKalPropertyPage)
  ON_LBN_SELCHANGE(IDC_LOCATIONS, OnRowSelected)
  ON_LBN_DBLCLK(IDC_LOCATIONS, OnRowDoubleClicked)
  ON_BN_CLICKED(IDC_BROWSE, OnBrowse)
  ON_EN_CHANGE(IDC_FOLDER, OnFolderChanged)
  ON_EN_KILLFOCUS(IDC_FOLDER, OnFolderLeft)
END_MESSAGE_MAP()

COptionsFileLocations::COptionsFileLocations() : CKalPropertyPage(IDD_OPTIONS_FILES) {}

void COptionsFileLocations::DoDataExchange(CDataExchange* dx) {
  CKalPropertyPage::DoDataExchange(dx);
  DDX_LBIndex(dx, IDC_LOCATIONS, m_nSelectedRow);
}

BOOL COptionsFileLocations::OnInitDialog() {
  CKalPropertyPage::OnInitDialog();
  // There is nothing to edit until a row is selected; OnRowSelected enables these controls.
  for (int id : {IDC_FOLDER_CAPTION, IDC_FOLDER})
    if (CWnd* control = GetDlgItem(id)) control->EnableWindow(FALSE);
  KalPrefsFileLocations prefs;
  std::wstring folder(kFolderChars, L'\0');
  for (const Location& location : kLocations) {
    CString label;
    label.LoadString(location.label);
    folder[0] = L'\0';
    (prefs.*location.get)(folder.data());
    // A label Work with the folder C:\Jobs makes the row "Work", tab, "C:\Jobs"; SplitRow takes it
    // apart at the first tab.
    CString row = label + L"\t" + CString(folder.c_str());
    SendDlgItemMessage(IDC_LOCATIONS, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row.GetString()));
  }
  // The tab stop is in dialog units, not pixels, and lines up the folders in a second column.
  int tabStop = kTabStop;
  SendDlgItemMessage(IDC_LOCATIONS, kSetTabStops, 1, reinterpret_cast<LPARAM>(&tabStop));
  if (CWnd* browse = GetDlgItem(IDC_BROWSE)) browse->EnableWindow(FALSE);
  UpdateData(FALSE);
  return TRUE;
}

void COptionsFileLocations::EnableFolderControls(BOOL enable) {
  for (int id : {IDC_FOLDER_CAPTION, IDC_FOLDER, IDC_BROWSE})
    if (CWnd* control = GetDlgItem(id)) control->EnableWindow(enable);
}

void COptionsFileLocations::SplitRow(int row, CString& label, CString& folder) const {
  CString text;
  static_cast<CListBox*>(GetDlgItem(IDC_LOCATIONS))->GetText(row, text);
  const std::wstring& whole = text.Str();
  const size_t tab = whole.find(L'\t');
  // Without a tab the whole text is the label and the folder is empty.
  label = CString(whole.substr(0, tab));
  folder = tab == std::wstring::npos ? CString() : CString(whole.substr(tab + 1));
}

void COptionsFileLocations::ReplaceRow(int row, const CString& label, const CString& folder) {
  auto* list = static_cast<CListBox*>(GetDlgItem(IDC_LOCATIONS));
  // A list box can't change a row's text in place, so the row is taken out and put back at the
  // same index. That loses the selection, which is why it is set again.
  list->DeleteString(static_cast<UINT>(row));
  list->InsertString(row, label + L"\t" + folder);
  list->SetCurSel(row);
}

void COptionsFileLocations::OnRowSelected() {
  UpdateData(TRUE);
  // With no row selected the folder box keeps its state.
  if (m_nSelectedRow < 0) return;
  for (int id : {IDC_FOLDER_CAPTION, IDC_FOLDER})
    if (CWnd* control = GetDlgItem(id)) control->EnableWindow(TRUE);
  CString label, folder;
  SplitRow(m_nSelectedRow, label, folder);
  SetDlgItemText(IDC_FOLDER, folder);
  // Setting the text sends a change notice that runs OnFolderChanged at once, so the flag has to
  // be cleared after the text is set, not before.
  m_bFolderEdited = false;  // the text just shown is no edit
  if (CWnd* browse = GetDlgItem(IDC_BROWSE)) browse->EnableWindow(TRUE);
}

void COptionsFileLocations::OnRowDoubleClicked() {
  // Brings m_nSelectedRow up to date, since OnBrowse works from it alone.
  UpdateData(TRUE);
  OnBrowse();
}

void COptionsFileLocations::OnBrowse() {
  if (m_nSelectedRow < 0) return;
  CString label, folder;
  SplitRow(m_nSelectedRow, label, folder);
  COptionsFolderBrowse dialog(GetParent());
  dialog.m_ofn.hwndOwner = m_hWnd;
  dialog.m_ofn.hInstance = AfxGetResourceHandle();
  dialog.m_ofn.lpTemplateName = IDD_FOLDER_BROWSE;
  dialog.m_ofn.lpstrInitialDir = folder.GetString();
  // Without the Explorer flag the template replaces the chooser's whole layout instead of being
  // added to it as a child.
  dialog.m_ofn.Flags &= ~OFN_EXPLORER;
  if (dialog.DoModal() != IDOK) return;
  std::wstring chosen = dialog.GetPathName().Str();
  // The dialog returns a file path, and the cut keeps what stands before the separator ahead of
  // the name: for C:\Work\x the offset is 8, so 7 characters remain, C:\Work. An offset of 0 gives
  // an empty folder.
  chosen.resize(dialog.m_ofn.nFileOffset > 0 ? dialog.m_ofn.nFileOffset - 1u : 0u);
  ReplaceRow(m_nSelectedRow, label, CString(chosen));
  SetDlgItemText(IDC_FOLDER, chosen.c_str());
  m_bFolderEdited = false;
}

void COptionsFileLocations::OnFolderChanged() { m_bFolderEdited = true; }

void COptionsFileLocations::OnFolderLeft() {
  // Leaving the box without typing must not rewrite the row.
  if (m_nSelectedRow < 0 || !m_bFolderEdited) return;
  m_bFolderEdited = false;
  CString typed;
  GetDlgItemText(IDC_FOLDER, typed);
  CString label, folder;
  SplitRow(m_nSelectedRow, label, folder);
  // The typed text goes into the row without its outer blanks; the preferences are not touched
  // until OK.
  ReplaceRow(m_nSelectedRow, label, typed.Trim());
}

BOOL COptionsFileLocations::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_DELETE && m_nSelectedRow >= 0) ClearSelectedFolder();
  // The key is not used up here: the message goes on to its normal handling after the row is
  // cleared.
  return FALSE;
}

// Needs a selected row. The row stays in the list with its label and an empty folder, so the rows
// still match the table.
void COptionsFileLocations::ClearSelectedFolder() {
  CString label, folder;
  SplitRow(m_nSelectedRow, label, folder);
  auto* list = static_cast<CListBox*>(GetDlgItem(IDC_LOCATIONS));
  list->DeleteString(static_cast<UINT>(m_nSelectedRow));
  list->InsertString(m_nSelectedRow, label + L"\t");
  // From here OnFolderLeft and OnBrowse return early, so losing the focus while the controls are
  // disabled can't write the emptied text into a row.
  m_nSelectedRow = -1;
  list->SetCurSel(-1);
  SetDlgItemText(IDC_FOLDER, L"");
  m_bFolderEdited = false;
  EnableFolderControls(FALSE);
}

void COptionsFileLocations::OnOK() {
  KalPrefsFileLocations prefs;
  // Read before the loop overwrites the stored folders; afterwards there would be nothing to
  // compare with.
  const FontFolders before = ReadFontFolders(prefs);
  for (int row = 0; row < static_cast<int>(std::size(kLocations)); ++row) {
    CString label, folder;
    SplitRow(row, label, folder);
    (prefs.*kLocations[row].set)(folder);
  }
  const FontFolders after = ReadFontFolders(prefs);
  // Only a change in one of the three font folders leads to the save and the update; other folders
  // need just the writes above.
  if (after != before) {
    HRESULT hr = prefs.SaveFontPref(after[0].c_str(), after[1].c_str(), after[2].c_str());
    if (FAILED(hr)) {
      REPORT(hr);
      // The page does not complete its OK, though the folders written in the loop stay stored.
      return;
    }
    // A failed update of the views is reported without holding the page back.
    if (FAILED(hr = UpdateAllViews())) REPORT(hr);
  }
  CKalPropertyPage::OnOK();
}
