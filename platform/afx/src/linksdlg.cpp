// The class library's links dialog (afx/oledlg.h).
#include <string>

#include "afx/dlgtemplate.h"
#include "afx/filedialog.h"
#include "afx/layout.h"
#include "afx/oledlg.h"
#include "com/runtime.h"
#include "resfile/resfile.h"
#include "win/api.h"
#include "win/textapi.h"

namespace {

constexpr UINT kAnsiCodePage = 0;  // narrow text is UTF-8 here

resfile::Control LinksItem(int id, const char* kind, const wchar_t* text, int y, std::uint32_t style = 0) {
  return AfxLayoutControl(id, kind, text, 6, y, 260, 12, style);
}

const resfile::Dialog& LinksTemplate() {
  // Built once on first use and shared; dialogs keep a pointer to it, which stays valid because
  // the layout is static.
  static const resfile::Dialog layout =
      AfxLayout(static_cast<int>(kEditLinksDialogId), L"Links", 340, 200, {
        LinksItem(IDC_EL_LINKSLISTBOX, "listbox", L"", 6),
        LinksItem(IDC_EL_LINKSOURCE, "static", L"", 90),
        LinksItem(IDC_EL_LINKTYPE, "static", L"", 104),
        LinksItem(IDC_EL_AUTOMATIC, "radio", L"&Automatic", 118, WS_GROUP),
        LinksItem(IDC_EL_MANUAL, "radio", L"&Manual", 132),
        LinksItem(IDC_EL_UPDATENOW, "button", L"&Update Now", 146),
        LinksItem(IDC_EL_OPENSOURCE, "button", L"&Open Source", 160),
        LinksItem(IDC_EL_CHANGESOURCE, "button", L"&Change Source...", 174),
        LinksItem(IDC_EL_CANCELLINK, "button", L"&Break Link", 188),
        LinksItem(IDC_EL_HELP, "button", L"&Help", 202),
        LinksItem(IDOK, "defbutton", L"OK", 216),
        LinksItem(IDCANCEL, "button", L"Cancel", 230),
      });
  return layout;
}

// Task-memory narrow text as wide text; the memory is freed.
std::wstring TakeText(LPSTR text) {
  // A null pointer gives an empty text, so callers can pass on what GetLinkSource left unset.
  if (!text) return {};
  const int size = MultiByteToWideChar(kAnsiCodePage, 0, text, -1, nullptr, 0);
  // With -1 as the length the size includes the terminator: "abc" gives 4, and the resize below
  // cuts it to 3. If the conversion fails the string is one null character, so the find still
  // succeeds and the result is empty.
  std::wstring wide(size > 0 ? static_cast<size_t>(size) : 1, L'\0');
  if (size > 0) MultiByteToWideChar(kAnsiCodePage, 0, text, -1, wide.data(), size);
  CoTaskMemFree(text);
  wide.resize(wide.find(L'\0'));
  return wide;
}

// The reverse of TakeText, with the same sizing; the caller keeps its text.
std::string NarrowText(const std::wstring& text) {
  const int size = WideCharToMultiByte(kAnsiCodePage, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string narrow(size > 0 ? static_cast<size_t>(size) : 1, '\0');
  if (size > 0) WideCharToMultiByte(kAnsiCodePage, 0, text.c_str(), -1, narrow.data(), size, nullptr, nullptr);
  narrow.resize(narrow.find('\0'));
  return narrow;
}

}  // namespace

// The view is not used. No link container is set here; without one the list stays empty and
// OnCommand does nothing.
COleLinksDialog::COleLinksDialog(COleDocument* document, CView* /*view*/, DWORD flags, CWnd* parent)
    : CDialog(kEditLinksDialogId, parent), m_pDocument(document) {
  m_el.dwFlags = flags;
  m_pTemplate = &LinksTemplate();
}

INT_PTR COleLinksDialog::DoModal() {
  m_links.clear();
  return CDialog::DoModal();
}

BOOL COleLinksDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  FillList();
  // ShowLink runs either way, because selecting by message sends no LBN_SELCHANGE and the buttons
  // would keep their initial state.
  if (!m_links.empty()) {
    ::SendMessage(::GetDlgItem(m_hWnd, IDC_EL_LINKSLISTBOX), LB_SETCURSEL, 0, 0);
    ShowLink(m_links.front());
  } else {
    ShowLink(0);
  }
  return TRUE;
}

LRESULT COleLinksDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The hook comes first, and a nonzero answer from it ends the message: neither OnCommand nor
  // CDialog sees it.
  if (m_el.lpfnHook && m_hWnd) {
    // The hook hears the dialog's start with the request record, as OLE dialogs give it.
    const LPARAM hookParam = message == WM_INITDIALOG && lParam == 0 ? reinterpret_cast<LPARAM>(&m_el) : lParam;
    if (m_el.lpfnHook(m_hWnd, message, wParam, hookParam)) return message == WM_INITDIALOG ? TRUE : 0;
  }
  // CDialog still gets the command afterwards, so IDOK and IDCANCEL, which OnCommand ignores,
  // reach it.
  if (message == WM_COMMAND) OnCommand(LOWORD(wParam), HIWORD(wParam));
  return CDialog::WindowProc(message, wParam, lParam);
}

// Row i of the list box and m_links[i] are the same link, which ChosenLink relies on. The two are
// therefore emptied and filled together, and the list box must not sort its entries.
void COleLinksDialog::FillList() {
  m_links.clear();
  HWND list = ::GetDlgItem(m_hWnd, IDC_EL_LINKSLISTBOX);
  ::SendMessage(list, LB_RESETCONTENT, 0, 0);
  IOleUILinkContainer* container = m_el.lpOleUILinkContainer;
  // 0 both starts the walk and ends it, so it can stand for "no link" elsewhere in the dialog.
  for (DWORD link = container ? container->GetNextLink(0) : 0; link != 0; link = container->GetNextLink(link)) {
    m_links.push_back(link);
    ::SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(EntryText(link).c_str()));
  }
}

// Needs a container. TakeText frees the two strings the container allocated.
std::wstring COleLinksDialog::EntryText(DWORD link) const {
  LPSTR name = nullptr, type = nullptr;
  m_el.lpOleUILinkContainer->GetLinkSource(link, &name, nullptr, &type, nullptr, nullptr, nullptr);
  // Preset, so that the entry reads "Manual" if the container doesn't give its options.
  DWORD options = OLEUPDATE_ONCALL;
  m_el.lpOleUILinkContainer->GetLinkUpdateOptions(link, &options);
  return TakeText(name) + L"\t" + TakeText(type) + L"\t" + (options == OLEUPDATE_ALWAYS ? L"Automatic" : L"Manual");
}

DWORD COleLinksDialog::ChosenLink() const {
  const LRESULT chosen = ::SendMessage(::GetDlgItem(m_hWnd, IDC_EL_LINKSLISTBOX), LB_GETCURSEL, 0, 0);
  // LB_GETCURSEL gives -1 when nothing is selected, which becomes link 0.
  return chosen >= 0 && static_cast<size_t>(chosen) < m_links.size() ? m_links[static_cast<size_t>(chosen)] : 0;
}

// The link's source and type, its update options and the buttons that act on it; with no
// link everything that acts on one is disabled.
void COleLinksDialog::ShowLink(DWORD link) {
  LPSTR name = nullptr, type = nullptr;
  BOOL available = FALSE;
  DWORD options = OLEUPDATE_ONCALL;
  // The test for 0 comes first, so ShowLink(0) never touches the container and works without one.
  // A link whose source can't be read is shown as no link.
  const bool shown = link != 0 &&
                     SUCCEEDED(m_el.lpOleUILinkContainer->GetLinkSource(link, &name, nullptr, &type, nullptr,
                                                                        &available, nullptr));
  if (shown) m_el.lpOleUILinkContainer->GetLinkUpdateOptions(link, &options);
  // TakeText also frees the strings, so each is passed to it once.
  SetDlgItemText(IDC_EL_LINKSOURCE, TakeText(name).c_str());
  SetDlgItemText(IDC_EL_LINKTYPE, TakeText(type).c_str());
  CheckDlgButton(IDC_EL_AUTOMATIC, shown && options == OLEUPDATE_ALWAYS ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_EL_MANUAL, shown && options != OLEUPDATE_ALWAYS ? BST_CHECKED : BST_UNCHECKED);
  for (int id : {IDC_EL_AUTOMATIC, IDC_EL_MANUAL, IDC_EL_UPDATENOW, IDC_EL_CHANGESOURCE, IDC_EL_CANCELLINK})
    ::EnableWindow(::GetDlgItem(m_hWnd, id), shown);
  ::EnableWindow(::GetDlgItem(m_hWnd, IDC_EL_OPENSOURCE), shown && available);
}

// A list box has no message to change an entry's text, so the entry is deleted and inserted again
// at the same row. That keeps the rows in step with m_links, but deleting drops the selection,
// which has to be set again.
void COleLinksDialog::RefreshChosenEntry() {
  HWND list = ::GetDlgItem(m_hWnd, IDC_EL_LINKSLISTBOX);
  const LRESULT chosen = ::SendMessage(list, LB_GETCURSEL, 0, 0);
  const DWORD link = ChosenLink();
  // Leaves before the row is used, since it is -1 when nothing is selected.
  if (link == 0) return ShowLink(0);
  ::SendMessage(list, LB_DELETESTRING, static_cast<WPARAM>(chosen), 0);
  ::SendMessage(list, LB_INSERTSTRING, static_cast<WPARAM>(chosen), reinterpret_cast<LPARAM>(EntryText(link).c_str()));
  ::SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(chosen), 0);
  ShowLink(link);
}

void COleLinksDialog::OnCommand(int id, int code) {
  IOleUILinkContainer* container = m_el.lpOleUILinkContainer;
  // The methods called below use the container without checking it, so they depend on this test.
  if (!container) return;
  const DWORD link = ChosenLink();
  switch (id) {
    case IDC_EL_LINKSLISTBOX:
      if (code == LBN_SELCHANGE) ShowLink(link);
      return;
    case IDC_EL_UPDATENOW:
      if (link) container->UpdateLink(link, TRUE, FALSE);
      // The entry is read again from the container, so it shows what the link now is even if the
      // update failed.
      return RefreshChosenEntry();
    case IDC_EL_OPENSOURCE:
      if (link) container->OpenLinkSource(link);
      return;
    case IDC_EL_CANCELLINK: return BreakChosenLink();
    case IDC_EL_CHANGESOURCE: return ChangeChosenSource();
    case IDC_EL_AUTOMATIC:
    case IDC_EL_MANUAL:
      // The container holds the setting and the radio buttons only show it; the refresh sets them
      // from its answer, so a refused change springs back.
      if (link) container->SetLinkUpdateOptions(link, id == IDC_EL_AUTOMATIC ? OLEUPDATE_ALWAYS : OLEUPDATE_ONCALL);
      return RefreshChosenEntry();
    case IDC_EL_HELP:
    case ID_HELP: ::WinHelp(m_hWnd, nullptr, HELP_CONTEXT, kEditLinksDialogId); return;
    default: return;
  }
}

// A broken link leaves the list; the entry that takes its place is chosen.
void COleLinksDialog::BreakChosenLink() {
  const DWORD link = ChosenLink();
  // If the container refuses, both the list and m_links stay as they are.
  if (!link || FAILED(m_el.lpOleUILinkContainer->CancelLink(link))) return;
  HWND list = ::GetDlgItem(m_hWnd, IDC_EL_LINKSLISTBOX);
  const LRESULT chosen = ::SendMessage(list, LB_GETCURSEL, 0, 0);
  ::SendMessage(list, LB_DELETESTRING, static_cast<WPARAM>(chosen), 0);
  // The same row leaves both the list box and m_links, or later choices would act on the wrong
  // link.
  m_links.erase(m_links.begin() + chosen);
  if (m_links.empty()) return ShowLink(0);
  // With three links, breaking row 0 selects the new row 0; breaking row 2 leaves two, so row 1 is
  // selected.
  const LRESULT next = chosen < static_cast<LRESULT>(m_links.size()) ? chosen : chosen - 1;
  ::SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(next), 0);
  ShowLink(m_links[static_cast<size_t>(next)]);
}

void COleLinksDialog::ChangeChosenSource() {
  const DWORD link = ChosenLink();
  if (!link) return;
  CFileDialog files(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, nullptr, this);
  // Cancelling the file dialog leaves the link untouched.
  if (files.DoModal() != IDOK) return;
  std::string name = NarrowText(files.GetPathName().Str());
  ULONG eaten = 0;
  // The length covers the whole name in bytes, so the container takes all of it as the file part,
  // with no item after it.
  m_el.lpOleUILinkContainer->SetLinkSource(link, name.data(), static_cast<ULONG>(name.size()), &eaten, TRUE);
  RefreshChosenEntry();
}
