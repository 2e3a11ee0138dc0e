/*
 * Edits the list of resource files that a document's style library keeps, working on a copy until
 * OK. Opening starts the undo step, forms the default folder and then fills m_entries and the list
 * box from the librarian; the folder comes first because files reported without one are given it.
 * Adding and removing change only the copy, in which a list box row and its entry share one index.
 * OK replaces the librarian's files from the copy and keeps the step only when the whole sequence
 * succeeds. The two folder variables outlive the dialog and are set afresh at each opening.
 */
#include "styleresdlg.h"

#include <algorithm>
#include <cwctype>
#include <filesystem>

#include "afx/filedialog.h"
#include "basekit/errors.h"
#include "basekit/help.h"
#include "cmdframe/cmdframe.h"
#include "cmdframe/cmdreport.h"
#include "com/ref.h"
#include "com/runtime.h"
#include "daxutil/ustyle.h"
#include "drawcore/app_interfaces.h"
#include "drawcore/eng.h"
#include "rscread/styleresrdr.h"
#include "swatchbookids.h"
#include "win/api.h"

namespace {

constexpr wchar_t kStyleResourcesUndoText[] = L"Edit Style Resources";
constexpr wchar_t kStylesFolderName[] = L"Styles";
constexpr wchar_t kResourceExtension[] = L".rsc";
constexpr wchar_t kSeparator = std::filesystem::path::preferred_separator;
constexpr UINT kResourcesHelpCommand = 1;

// Maps each wchar_t on its own, so the text keeps its length; the mapping follows the C locale in
// force.
std::wstring UpperText(std::wstring text) {
  std::transform(text.begin(), text.end(), text.begin(), [](wchar_t c) { return std::towupper(c); });
  return text;
}

std::wstring LowerText(std::wstring text) {
  std::transform(text.begin(), text.end(), text.begin(), [](wchar_t c) { return std::towlower(c); });
  return text;
}

// The default styles folder and the folder the file dialog opens in, reset at each opening.
std::wstring defaultFolder;
std::wstring initialFolder;

// Ignores case but normalises nothing else: "/srv/Shared" equals "/SRV/SHARED", while a trailing
// separator or a ".." makes two spellings of one folder differ.
bool SameFolder(const std::wstring& a, const std::wstring& b) { return UpperText(a) == UpperText(b); }

// Looked up in the application's own resources, not in this module's library.
constexpr UINT IDS_APPLICATION_ALL_FILES = 130;
constexpr wchar_t kResourcePattern[] = L"*.rsc";
constexpr LONG kFirstSettingRoom = 260;

// The engine setting "TemplatePath", however long: the text is asked for again in a larger
// buffer while it does not fit.
HRESULT ReadTemplatePath(std::wstring* path) {
  path->clear();
  com::Ref<IVexSettingsStore> store;
  HRESULT hr = EngGetPreferenceStore(store.put());
  if (FAILED(hr)) return hr;
  // Tries 260, 520, 1040 characters and so on. The limit is tested before doubling, so the last
  // buffer has 1,064,960 characters; if that is still too small, E_OUTOFMEMORY goes back to the
  // caller.
  for (LONG room = kFirstSettingRoom;; room *= 2) {
    // The buffer is null to its full length, and the copy through c_str() below stops at the first
    // null, which drops the unused rest.
    std::wstring text(static_cast<size_t>(room), L'\0');
    hr = store->GetStringPreference(nullptr, L"TemplatePath", text.data(), room);
    if (hr == E_OUTOFMEMORY && room < (1 << 20)) continue;
    if (FAILED(hr)) return hr;
    *path = text.c_str();
    return S_OK;
  }
}

// The file dialog's filter: the application's own choice of all files (its text up to the
// first comma the label, the rest the patterns), then the style resource files.
HRESULT ResourceFileFilter(HINSTANCE resources, std::wstring* filter) {
  com::Ref<IVexApplicationInfo> application;
  HINSTANCE own = nullptr;
  if (FAILED(EngGetApplication(IID_IVexApplicationInfo2, application.put_void())) || !application ||
      FAILED(application->GetResourceInstance(&own)) || !own)
    return E_FAIL;
  CString all, styles;
  all.LoadString(own, IDS_APPLICATION_ALL_FILES);
  styles.LoadString(resources, IDS_RESOURCES_FILTER);
  std::wstring first = all.Str();
  // A text such as "All,*.*" becomes "All|*.*", a label and its pattern. Without a comma, or with
  // one in first place, the whole text serves as both.
  const size_t comma = first.find(L',');
  if (comma != std::wstring::npos && comma > 0) first = first.substr(0, comma) + L"|" + first.substr(comma + 1);
  else first += L"|" + first;
  *filter = first + L"|" + styles.Str() + L"|" + kResourcePattern + L"||";
  return S_OK;
}

}  // namespace

// Cuts at the last separator: "/srv/Shared/Lines.rsc" gives the folder "/srv/Shared" and the name
// "Lines.rsc". A path without a separator gets the folder the caller supplies: the default folder
// for files the librarian reports, an empty one for files added by hand.
StyleResourcesDlg::Entry StyleResourcesDlg::EntryOf(const std::wstring& path, const std::wstring& folderWhenNone) {
  const size_t cut = path.rfind(kSeparator);
  Entry entry;
  entry.name = cut == std::wstring::npos ? path : path.substr(cut + 1);
  entry.folder = cut == std::wstring::npos ? folderWhenNone : path.substr(0, cut);
  entry.shown = entry.name;
  return entry;
}

BEGIN_MESSAGE_MAP(StyleResourcesDlg, CDialog)
  ON_LBN_SELCHANGE(IDC_RESOURCES_LIST, OnSelectionChanged)
  ON_BN_CLICKED(IDC_RESOURCES_ADD, OnAdd)
  ON_BN_CLICKED(IDC_RESOURCES_REMOVE, OnRemove)
  ON_BN_CLICKED(IDC_STYLES_HELP, OnHelp)
END_MESSAGE_MAP()

StyleResourcesDlg::StyleResourcesDlg(IUnknown* document, CWnd* parent)
    : CDialog(IDD_STYLE_RESOURCES, parent), m_document(document) {}

StyleResourcesDlg::~StyleResourcesDlg() = default;

// ---- Opening --------------------------------------------------------------------------------

BOOL StyleResourcesDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CmdFrameGetResourceHandle(&m_resources);
  m_step = std::make_unique<KalDocumentUndoStep>(m_document.get(), kStyleResourcesUndoText);
  if (FAILED(m_step->Open())) {
    REPORT(m_step->Open());
    return TRUE;
  }
  if (FAILED(FormDefaultFolder()) || FAILED(ListAttachedFiles())) return TRUE;
  if (CWnd* list = GetDlgItem(IDC_RESOURCES_LIST)) list->SetFocus();
  SelectEntry(m_entries.empty() ? -1 : 0);
  return TRUE;
}

// "TemplatePath" followed by the folder "Styles". When the setting can not be read the
// failure is reported and there is no default folder: every file is then attached by its
// full path.
HRESULT StyleResourcesDlg::FormDefaultFolder() {
  defaultFolder.clear();
  std::wstring templates;
  if (HRESULT hr = ReadTemplatePath(&templates); FAILED(hr)) {
    // The failure ends here: S_OK is still returned, so that the opening goes on to list the
    // attached files.
    REPORT(hr);
  } else if (!templates.empty()) {
    // "/t" and "/t/" both give "/t/Styles".
    if (templates.back() != kSeparator) templates += kSeparator;
    defaultFolder = templates + kStylesFolderName;
  }
  initialFolder = defaultFolder;
  return S_OK;
}

// Both references are handed out because they are two interfaces of one object and
// AttachListedFiles needs each of them.
HRESULT StyleResourcesDlg::OpenResourceFiles(com::Ref<IVexStyleLibrarian>& librarian,
                                             com::Ref<IVexStyleResourceFiles>& files) {
  HRESULT hr = GetStyleLibrarian(m_document.get(), librarian.put());
  if (FAILED(hr)) return hr;
  files = COM_QUERY_AS(IVexStyleResourceFiles, librarian.get(), &hr);
  return files ? S_OK : REPORT(hr);
}

HRESULT StyleResourcesDlg::ListAttachedFiles() {
  com::Ref<IVexStyleLibrarian> librarian;
  com::Ref<IVexStyleResourceFiles> files;
  HRESULT hr = OpenResourceFiles(librarian, files);
  if (FAILED(hr)) return hr;
  com::Ref<IEnumVexPaths> paths;
  if (FAILED(files->EnumFiles(0, paths.put()))) return S_OK;
  for (;;) {
    LPOLESTR path = nullptr;
    hr = paths->Next(1, &path, nullptr);
    // A success code other than S_OK marks the end of the enumeration and becomes S_OK; only a
    // real failure is reported.
    if (hr != S_OK) return FAILED(hr) ? REPORT(hr) : S_OK;
    const std::wstring text = path;
    // The path was allocated for the caller, so it is freed here, once its text has been copied.
    CoTaskMemFree(path);
    // A bare name is taken to lie in the default folder, which lets AttachedPath write it back
    // bare. With no default folder the entry's folder stays empty and the name still goes back as
    // it came.
    const Entry entry = EntryOf(text, defaultFolder);
    m_entries.push_back(entry);
    SendDlgItemMessage(IDC_RESOURCES_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.shown.c_str()));
  }
}

// ---- The list -------------------------------------------------------------------------------

void StyleResourcesDlg::SelectEntry(int index) {
  // Sent by the program, LB_SETCURSEL raises no LBN_SELCHANGE, so the folder has to be refreshed
  // explicitly below. An index of -1 clears the selection and disables Remove.
  SendDlgItemMessage(IDC_RESOURCES_LIST, LB_SETCURSEL, static_cast<WPARAM>(index));
  if (CWnd* remove = GetDlgItem(IDC_RESOURCES_REMOVE)) remove->EnableWindow(index >= 0);
  ShowFolder();
}

void StyleResourcesDlg::ShowFolder() {
  const int index = static_cast<int>(SendDlgItemMessage(IDC_RESOURCES_LIST, LB_GETCURSEL));
  const bool shown = index >= 0 && static_cast<size_t>(index) < m_entries.size();
  SetDlgItemText(IDC_RESOURCES_FOLDER, shown ? UpperText(m_entries[static_cast<size_t>(index)].folder).c_str() : L"");
}

void StyleResourcesDlg::OnSelectionChanged() { ShowFolder(); }

HRESULT StyleResourcesDlg::ChooseFile(std::wstring* path) {
  path->clear();
  std::wstring filter;
  HRESULT hr = ResourceFileFilter(m_resources, &filter);
  if (FAILED(hr)) return hr;
  CString title;
  title.LoadString(m_resources, IDS_RESOURCES_OPEN_TITLE);
  CFileDialog dialog(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, filter.c_str(), this);
  // m_ofn holds only pointers, so title and initialFolder must stay unchanged until DoModal
  // returns.
  dialog.m_ofn.lpstrTitle = title.GetString();
  dialog.m_ofn.lpstrInitialDir = initialFolder.c_str();
  if (dialog.DoModal() != IDOK) return S_FALSE;
  *path = dialog.GetPathName().Str();
  return S_OK;
}

void StyleResourcesDlg::OnRemove() {
  const int index = static_cast<int>(SendDlgItemMessage(IDC_RESOURCES_LIST, LB_GETCURSEL));
  if (index < 0 || static_cast<size_t>(index) >= m_entries.size()) return;
  SendDlgItemMessage(IDC_RESOURCES_LIST, LB_DELETESTRING, static_cast<WPARAM>(index));
  m_entries.erase(m_entries.begin() + index);
  const int left = static_cast<int>(m_entries.size());
  // Selects the entry that moved into the gap, or else the new last one: removing index 1 of three
  // gives min(1, 1) = 1, removing index 1 of two gives min(1, 0) = 0.
  SelectEntry(left == 0 ? -1 : std::min(index, left - 1));
}

// ---- Adding ---------------------------------------------------------------------------------

void StyleResourcesDlg::OnAdd() {
  // Goes round again only after the user was told that the chosen file has no style resources.
  // Cancelling (S_FALSE) and failing both leave the loop, but only a failure is reported.
  for (;;) {
    std::wstring path;
    HRESULT hr = ChooseFile(&path);
    if (FAILED(hr)) REPORT(hr);
    if (hr != S_OK) return;
    bool accepted = false, again = false;
    if (FAILED(hr = CheckFile(path, &accepted, &again))) {
      REPORT(hr);
      return;
    }
    if (accepted) AddEntry(path);
    if (!again) return;
  }
}

HRESULT StyleResourcesDlg::CheckFile(const std::wstring& path, bool* accepted, bool* again) {
  *accepted = false;
  *again = false;
  // The search covers the whole path, not just its end: "a/lib.RSC.d/plain.dat" is checked because
  // of its folder, while "a/notes.txt" is accepted unread.
  if (LowerText(path).find(kResourceExtension) == std::wstring::npos) {
    *accepted = true;
    return S_OK;
  }
  StyleResourceReader reader;
  // A file that does not open as a resource file (unreadable, too old, damaged) is not added
  // and not told about.
  if (reader.Open(path.c_str(), FALSE) != S_OK) return S_OK;
  // The style resources' table and the extent of their data are checked too: a damaged one is
  // refused as a file that is no resource file.
  const HRESULT styles = reader.CheckType(StyleResourceReader::kStyleResourceType);
  // Closed before the result is judged, so the file is not held open while the message box waits.
  if (HRESULT hr = reader.Close(); FAILED(hr)) return hr;
  if (styles == S_OK) {
    *accepted = true;
    return S_OK;
  }
  // A failed check drops the file silently. What remains is a success code other than S_OK: a
  // readable file without style resources.
  if (FAILED(styles)) return S_OK;
  CString text, caption;
  text.LoadString(m_resources, IDS_RESOURCES_NO_STYLES);
  caption.LoadString(m_resources, IDS_RESOURCES_NO_STYLES_CAPTION);
  win::MessageBoxWithId(nullptr, IDS_RESOURCES_NO_STYLES, text, caption, MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
  *again = true;
  return S_OK;
}

// Only the first entry whose name begins with the new name decides whether the file is
// listed already: when it lies in the same folder nothing is added.
void StyleResourcesDlg::AddEntry(const std::wstring& path) {
  Entry entry = EntryOf(path, std::wstring());
  // Only the shown text is lowered; name keeps its case because AttachedPath builds the attached
  // path from it.
  entry.shown = LowerText(entry.name);
  auto first = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& listed) {
    return UpperText(listed.shown).starts_with(UpperText(entry.shown));
  });
  if (first != m_entries.end() && SameFolder(first->folder, entry.folder)) return;
  m_entries.push_back(entry);
  const int at = static_cast<int>(SendDlgItemMessage(IDC_RESOURCES_LIST, LB_ADDSTRING, 0,
                                                     reinterpret_cast<LPARAM>(entry.shown.c_str())));
  SelectEntry(at);
  if (CWnd* list = GetDlgItem(IDC_RESOURCES_LIST)) list->SetFocus();
  // The next Add then starts in the folder of the file added last.
  if (!entry.folder.empty()) initialFolder = entry.folder;
}

// ---- Leaving --------------------------------------------------------------------------------

std::wstring StyleResourcesDlg::AttachedPath(const Entry& entry) const {
  if (!defaultFolder.empty() && SameFolder(entry.folder, defaultFolder)) return entry.name;
  return entry.folder.empty() ? entry.name : entry.folder + kSeparator + entry.name;
}

// All files go, then the listed ones come in order; what uses the librarian follows.
HRESULT StyleResourcesDlg::AttachListedFiles() {
  com::Ref<IVexStyleLibrarian> librarian;
  com::Ref<IVexStyleResourceFiles> files;
  HRESULT hr = OpenResourceFiles(librarian, files);
  if (FAILED(hr)) return hr;
  // The files are announced as modified before DetachAll, as the librarian is before
  // ResourceFilesChanged below. A failure returns at once, perhaps with only some files attached,
  // and relies on OnOK to leave the step unkept.
  if (FAILED(hr = EngNotifyModifyContainer(files.get())) || FAILED(hr = files->DetachAll())) return REPORT(hr);
  for (const Entry& entry : m_entries)
    if (FAILED(hr = files->AttachFile(AttachedPath(entry).c_str()))) return REPORT(hr);
  com::Ref<IVexAuxiliaryService> application;
  // Runs left to right and stops at the first failure, so the application hears of the change only
  // after the librarian was updated.
  if (FAILED(hr = EngNotifyModifyContainer(librarian.get())) || FAILED(hr = librarian->ResourceFilesChanged(0)) ||
      FAILED(hr = EngUpdateLibrarian(librarian.get())) ||
      FAILED(hr = EngGetApplication(IID_IVexAuxiliaryService, application.put_void())) ||
      FAILED(hr = application->StyleResourcesChanged(m_document.get())))
    return REPORT(hr);
  return S_OK;
}

// A failure on the way takes back what was detached and attached, so that the library keeps
// the files it had.
void StyleResourcesDlg::OnOK() {
  const bool open = m_step && SUCCEEDED(m_step->Open());
  const HRESULT hr = open ? AttachListedFiles() : E_UNEXPECTED;
  // Keep has to come before Close, since a step closed without it is taken back.
  if (SUCCEEDED(hr)) m_step->Keep();
  if (m_step) m_step->Close();
  EndDialog(SUCCEEDED(hr) ? IDOK : IDCANCEL);
}

void StyleResourcesDlg::OnCancel() {
  // EndDialog only marks the modal loop to end, so the step can still be closed after it.
  EndDialog(IDCANCEL);
  if (m_step) m_step->Close();
}

void StyleResourcesDlg::OnHelp() {
  HRESULT hr = ULocalizedHelp(nullptr, kResourcesHelpCommand, IDD_STYLE_RESOURCES, nullptr, EngGetHelpMode());
  if (FAILED(hr)) REPORT(hr);
}
