// The class library's paste special dialog (afx/oledlg.h).
#include <algorithm>

#include "afx/dlgtemplate.h"
#include "afx/layout.h"
#include "afx/oledlg.h"
#include "resfile/resfile.h"
#include "win/api.h"

namespace {

resfile::Control PasteItem(int id, const char* kind, const wchar_t* text, int y, std::uint32_t style = 0) {
  return AfxLayoutControl(id, kind, text, 6, y, 200, 12, style);
}

const resfile::Dialog& PasteSpecialTemplate() {
  // Built on the first call and kept for the life of the program, so the address the constructor
  // stores in m_pTemplate stays valid.
  static const resfile::Dialog layout =
      AfxLayout(static_cast<int>(kPasteSpecialDialogId), L"Paste Special", 300, 170, {
        PasteItem(IDC_PS_SOURCETEXT, "static", L"", 6),
        PasteItem(IDC_PS_PASTE, "radio", L"&Paste", 20, WS_GROUP),
        PasteItem(IDC_PS_PASTELINK, "radio", L"Paste &Link", 34),
        PasteItem(IDC_PS_DISPLAYLIST, "listbox", L"", 48),
        PasteItem(IDC_PS_DISPLAYASICON, "checkbox", L"&Display As Icon", 110),
        PasteItem(IDC_PS_RESULTTEXT, "static", L"", 124),
        PasteItem(IDOK, "defbutton", L"OK", 6),
        PasteItem(IDCANCEL, "button", L"Cancel", 22),
      });
  return layout;
}

// The low byte holds the eight OLEUIPASTE_LINKTYPE bits. An entry with one of them, or with
// LINKANYTYPE, counts as a link even if OLEUIPASTE_PASTE is set too; PASTE with ENABLEICON alone
// does not.
bool IsLinkEntry(DWORD flags) { return (flags & (0xFF | OLEUIPASTE_LINKANYTYPE)) != 0; }

// Registering the same name again yields the same id, so ids fetched in separate calls can be
// compared.
CLIPFORMAT Registered(const wchar_t* name) { return static_cast<CLIPFORMAT>(RegisterClipboardFormat(name)); }

}  // namespace

COlePasteSpecialDialog::COlePasteSpecialDialog(DWORD flags, IDataObject* data, CWnd* parent)
    : CDialog(kPasteSpecialDialogId, parent) {
  m_ps.dwFlags = flags;
  // May be null, in which case DoModal takes the clipboard's data object instead.
  m_ps.lpSrcDataObj = data;
  m_pTemplate = &PasteSpecialTemplate();
}

// Null texts are stored as empty strings, since a std::wstring must not be built from null. The
// order of calls matters: an entry's position is the index later reported in nSelectedIndex, and
// it also sets the order of the list.
void COlePasteSpecialDialog::AddFormat(const FORMATETC& format, LPCWSTR formatName, LPCWSTR resultText, DWORD flags) {
  m_entries.push_back({format, formatName ? formatName : L"", resultText ? resultText : L"", flags});
}

void COlePasteSpecialDialog::AddStandardFormats(BOOL enableLink) {
  struct Standard {
    CLIPFORMAT format;
    DWORD tymed;
    const wchar_t* name;
  };
  const Standard standards[] = {
      {Registered(CF_EMBEDSOURCE_NAME), TYMED_ISTORAGE | TYMED_HGLOBAL, L"Object"},
      {Registered(CF_EMBEDDEDOBJECT_NAME), TYMED_ISTORAGE | TYMED_HGLOBAL, L"Object"},
      {CF_ENHMETAFILE, TYMED_HGLOBAL, L"Picture (Enhanced Metafile)"},
      {CF_METAFILEPICT, TYMED_HGLOBAL, L"Picture (Metafile)"},
      {CF_DIB, TYMED_HGLOBAL, L"Device Independent Bitmap"},
      {CF_BITMAP, TYMED_HGLOBAL, L"Bitmap"},
      {Registered(L"PNG"), TYMED_HGLOBAL, L"Picture (PNG)"},
      {Registered(L"JFIF"), TYMED_HGLOBAL, L"Picture (JPEG)"},
      {Registered(L"GIF"), TYMED_HGLOBAL, L"Picture (GIF)"},
  };
  for (const Standard& s : standards)
    AddFormat(ContentFormat(s.format, s.tymed), s.name, s.name, OLEUIPASTE_PASTE | OLEUIPASTE_ENABLEICON);
  // OLEUIPASTE_LINKTYPE1 is what sends this entry to the link list in DoModal.
  if (enableLink)
    AddFormat(ContentFormat(Registered(CF_LINKSOURCE_NAME), TYMED_ISTREAM | TYMED_HGLOBAL), L"Link", L"Link",
              OLEUIPASTE_LINKTYPE1);
}

// Offered in any medium: the caller reads it in the medium it can.
bool COlePasteSpecialDialog::Offered(const FORMATETC& format) const {
  // m_data is set only while DoModal runs, and can be null even then if the clipboard gave no
  // object.
  if (!m_data) return false;
  FORMATETC asked = format;
  // Widened on a copy, so the entry keeps its own medium for GetSelectedFormat.
  asked.tymed = static_cast<DWORD>(-1);
  return m_data->QueryGetData(&asked) == S_OK;
}

// Sorts the offered entries into m_paste and m_link before the window opens, because OnInitDialog
// and FillList read both. They hold indices into m_entries: with only the standard formats added
// and data offering just CF_DIB and CF_BITMAP, m_paste becomes {4, 5} and m_link stays empty.
INT_PTR COlePasteSpecialDialog::DoModal() {
  m_data.reset();
  if (m_ps.lpSrcDataObj) m_data = com::Ref<IDataObject>(m_ps.lpSrcDataObj);
  else OleGetClipboard(m_data.put());
  m_paste.clear();
  m_link.clear();
  std::vector<CLIPFORMAT> pasteSeen, linkSeen;
  for (size_t i = 0; i < m_entries.size(); ++i) {
    const Entry& entry = m_entries[i];
    if (!Offered(entry.format)) continue;
    const bool link = IsLinkEntry(entry.flags);
    auto& seen = link ? linkSeen : pasteSeen;
    // The first entry added for a clipboard format wins within its list. Paste and link are
    // tracked apart, so one format can appear once in each.
    if (std::find(seen.begin(), seen.end(), entry.format.cfFormat) != seen.end()) continue;
    seen.push_back(entry.format.cfFormat);
    (link ? m_link : m_paste).push_back(static_cast<int>(i));
  }
  // Cleared on each run, so that a cancelled dialog does not report the choice of an earlier one.
  m_ps.nSelectedIndex = -1;
  m_ps.fLink = FALSE;
  const INT_PTR result = CDialog::DoModal();
  // The data is let go here, but m_entries stays, so the selection can still be queried after the
  // dialog closes.
  m_data.reset();
  return result;
}

BOOL COlePasteSpecialDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  const bool linkable = !m_link.empty();
  // Link is also preselected when it is the only kind on offer. With both lists empty, paste is
  // ticked although its button is disabled.
  const bool startLinked = linkable && ((m_ps.dwFlags & PSF_SELECTPASTELINK) || m_paste.empty());
  CheckDlgButton(IDC_PS_PASTE, startLinked ? BST_UNCHECKED : BST_CHECKED);
  CheckDlgButton(IDC_PS_PASTELINK, startLinked ? BST_CHECKED : BST_UNCHECKED);
  ::EnableWindow(::GetDlgItem(m_hWnd, IDC_PS_PASTELINK), linkable);
  ::EnableWindow(::GetDlgItem(m_hWnd, IDC_PS_PASTE), !m_paste.empty());
  CheckDlgButton(IDC_PS_DISPLAYASICON, m_ps.dwFlags & PSF_CHECKDISPLAYASICON ? BST_CHECKED : BST_UNCHECKED);
  if (m_ps.dwFlags & PSF_DISABLEDISPLAYASICON) ::EnableWindow(::GetDlgItem(m_hWnd, IDC_PS_DISPLAYASICON), FALSE);
  // Must follow the ticks above, since FillList reads them to pick its list.
  FillList();
  return TRUE;
}

bool COlePasteSpecialDialog::LinkChosen() const { return IsDlgButtonChecked(IDC_PS_PASTELINK) == BST_CHECKED; }

// The list shows the paste entries, or the link entries while paste link is ticked; the
// first is chosen.
void COlePasteSpecialDialog::FillList() {
  HWND list = ::GetDlgItem(m_hWnd, IDC_PS_DISPLAYLIST);
  ::SendMessage(list, LB_RESETCONTENT, 0, 0);
  const auto& listed = LinkChosen() ? m_link : m_paste;
  // Rows are added in the order of the index list, so row n stands for listed[n]. OnOK relies on
  // this, and a sorting list box would break it.
  for (int index : listed)
    ::SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(m_entries[static_cast<size_t>(index)].name.c_str()));
  if (!listed.empty()) ::SendMessage(list, LB_SETCURSEL, 0, 0);
  const std::wstring result =
      listed.empty() ? std::wstring() : m_entries[static_cast<size_t>(listed.front())].result;
  SetDlgItemText(IDC_PS_RESULTTEXT, result.c_str());
}

LRESULT COlePasteSpecialDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The caller's hook sees each message first once the window exists; a nonzero return ends the
  // handling.
  if (m_ps.lpfnHook && m_hWnd && m_ps.lpfnHook(m_hWnd, message, wParam, lParam)) return 0;
  if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED &&
      (LOWORD(wParam) == IDC_PS_PASTE || LOWORD(wParam) == IDC_PS_PASTELINK))
    FillList();
  return CDialog::WindowProc(message, wParam, lParam);
}

void COlePasteSpecialDialog::OnOK() {
  const bool link = LinkChosen();
  const auto& listed = link ? m_link : m_paste;
  const LRESULT chosen = ::SendMessage(::GetDlgItem(m_hWnd, IDC_PS_DISPLAYLIST), LB_GETCURSEL, 0, 0);
  if (chosen < 0 || static_cast<size_t>(chosen) >= listed.size()) return;  // nothing chosen: stays open
  // Turns the list row back into a position in m_entries: with m_paste {4, 5}, row 1 gives 5.
  m_ps.nSelectedIndex = listed[static_cast<size_t>(chosen)];
  m_ps.fLink = link;
  EndDialog(IDOK);
}

// Without a valid selection the result is an empty format whose cfFormat is 0. Otherwise the
// reference points into m_entries, so a later AddFormat can invalidate it.
const FORMATETC& COlePasteSpecialDialog::GetSelectedFormat() const {
  static const FORMATETC none{};
  if (m_ps.nSelectedIndex < 0 || static_cast<size_t>(m_ps.nSelectedIndex) >= m_entries.size()) return none;
  return m_entries[static_cast<size_t>(m_ps.nSelectedIndex)].format;
}

UINT COlePasteSpecialDialog::GetSelectionType() const {
  // Tested first, so a link is reported as pasteLink whatever its format.
  if (m_ps.fLink) return pasteLink;
  const CLIPFORMAT format = GetSelectedFormat().cfFormat;
  if (format == Registered(CF_EMBEDSOURCE_NAME) || format == Registered(CF_EMBEDDEDOBJECT_NAME)) return pasteNormal;
  const CLIPFORMAT pictures[] = {CF_ENHMETAFILE, CF_METAFILEPICT, CF_DIB, CF_BITMAP,
                                 Registered(L"PNG"), Registered(L"JFIF"), Registered(L"GIF")};
  if (std::find(std::begin(pictures), std::end(pictures), format) != std::end(pictures)) return pasteStatic;
  // Also reached when nothing was selected, as cfFormat 0 matches none of the formats above.
  return pasteOther;
}
