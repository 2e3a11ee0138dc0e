#include "editlink.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "afx/filedialog.h"
#include "afx/oledlg.h"
#include "afx/oledoc.h"
#include "basekit/errors.h"
#include "cmdframe/cmdframe.h"
#include "cmdframe/cmdlibrary.h"
#include "com/moniker.h"
#include "com/ref.h"
#include "com/runtime.h"
#include "drawcore/app_interfaces.h"
#include "drawcore/embedding.h"
#include "drawcore/frame_interfaces.h"
#include "embedsite/embedsite.h"
#include "resfile/utf8.h"
#include "win/api.h"

IMPLEMENT_VEX_COMMAND(EditLinkCmd, VexMsgTarget, CLSID_EditLinkCmd, kEditLinkProgId)

namespace {

constexpr char kHookSource[] = "dcx\\copy\\editlink";
constexpr LONG kLinkUsable = 1;
// The open-file dialog of change source: the file must exist, the read-only box is hidden.
constexpr DWORD kChangeSourceFlags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
constexpr int kMessageChars = 512;
constexpr size_t kPathChars = 32768;

HRESULT ReportHook(HRESULT hr, int line) { return HRerr(hr, nullptr, kHookSource, line); }

// What the hook works with: built by WakeUp on its stack, the dialog's custom data.
struct LinkHookRecord {
  OLEUICHANGESOURCE changeSource;
  IVexSiteObject* site = nullptr;
  IVexOleDocument* document = nullptr;  // the per-link query
  COleLinksDialog* dialog = nullptr;
};

// Set at WM_INITDIALOG, cleared by the command's destructor.
LinkHookRecord* g_record = nullptr;
HWND g_dialog = nullptr;

// The hook's own state: the chosen link's full link type, whether its source file is there,
// and whether the class library's dialog procedure is handling a command for the hook.
struct HookState {
  std::string fullLinkType;
  bool sourceExists = false;
  bool busy = false;
};
HookState& Hook() {
  static HookState state;
  return state;
}

// The chosen link's item; empty when the link query fails.
com::Ref<IVexOleItem> ChosenItem() {
  com::Ref<IVexOleItem> item;
  if (g_record && g_record->document && g_record->changeSource.dwLink)
    g_record->document->GetLinkItem(g_record->changeSource.dwLink, IID_IVexOleItem, item.put_void());
  return item;
}

bool Usable(IVexOleItem* item) {
  LONG state = 0;
  return item && SUCCEEDED(item->GetLinkState(&state)) && state == kLinkUsable;
}

bool OpensForReading(const char* name) {
  std::error_code error;
  if (!name || !*name || !std::filesystem::is_regular_file(name, error)) return false;
  return std::ifstream(name, std::ios::binary).good();
}

// Open source is enabled only while the record's display name names a file that reads.
void EnableOpenSource(HWND dialog) {
  Hook().sourceExists = OpensForReading(g_record->changeSource.lpszDisplayName);
  EnableWindow(GetDlgItem(dialog, IDC_EL_OPENSOURCE), Hook().sourceExists);
}

bool RefreshButtons(HWND dialog, IVexOleItem* item) {
  if (!Usable(item)) return false;
  for (int id : {IDC_EL_UPDATENOW, IDC_EL_CHANGESOURCE, IDC_EL_CANCELLINK, IDC_EL_LINKSOURCE, IDC_EL_LINKTYPE})
    EnableWindow(GetDlgItem(dialog, id), TRUE);
  EnableOpenSource(dialog);
  const char* name = g_record->changeSource.lpszDisplayName;
  SetDlgItemText(dialog, IDC_EL_LINKSOURCE, resfile::Utf8ToWideLossy(name ? name : "").c_str());
  SetDlgItemText(dialog, IDC_EL_LINKTYPE, resfile::Utf8ToWideLossy(Hook().fullLinkType).c_str());
  EnableWindow(GetDlgItem(dialog, IDC_EL_AUTOMATIC), FALSE);
  EnableWindow(GetDlgItem(dialog, IDC_EL_MANUAL), FALSE);
  CheckDlgButton(dialog, IDC_EL_AUTOMATIC, BST_UNCHECKED);
  CheckDlgButton(dialog, IDC_EL_MANUAL, BST_CHECKED);
  return true;
}

// The list's current entry becomes the record's link, walked from the container's first link
// each time; true when its state is usable and the buttons were refreshed.
bool ChooseListedLink(HWND dialog) {
  const LRESULT index = SendMessage(GetDlgItem(dialog, IDC_EL_LINKSLISTBOX), LB_GETCURSEL, 0, 0);
  if (index < 0 || !g_record) return false;
  OLEUICHANGESOURCE& record = g_record->changeSource;
  DWORD link = record.lpOleUILinkContainer->GetNextLink(0);
  for (LRESULT i = 0; link != 0 && i < index; ++i) link = record.lpOleUILinkContainer->GetNextLink(link);
  if (link == 0) return false;
  record.dwLink = link;
  LPSTR name = nullptr, type = nullptr;
  ULONG length = 0;
  if (FAILED(record.lpOleUILinkContainer->GetLinkSource(link, &name, &length, &type, nullptr, nullptr, nullptr)))
    return false;
  CoTaskMemFree(record.lpszDisplayName);
  record.lpszDisplayName = name;
  record.nFileLength = length;
  Hook().fullLinkType = type ? type : "";
  CoTaskMemFree(type);
  return RefreshButtons(dialog, ChosenItem().get());
}

// The record takes the new path in a block of the path's own length.
HRESULT ReplaceDisplayName(OLEUICHANGESOURCE& record, const std::string& path) {
  auto* block = static_cast<LPSTR>(CoTaskMemAlloc(path.size() + 1));
  if (!block) return E_OUTOFMEMORY;
  std::memcpy(block, path.c_str(), path.size() + 1);
  CoTaskMemFree(record.lpszDisplayName);
  record.lpszDisplayName = block;
  record.nFileLength = static_cast<ULONG>(path.size());
  return S_OK;
}

// The file name the open-file dialog starts with: the display name's file part, a blank
// when there is no name.
std::wstring InitialFileName(const char* name) {
  if (!name || !*name) return L" ";
  const std::string text = name;
  return resfile::Utf8ToWideLossy(text.substr(0, text.find('!')));
}

UINT ChangeSource(HWND dialog) {
  com::Ref<IVexOleItem> item = ChosenItem();
  if (!item) return 0;
  OLEUICHANGESOURCE& record = g_record->changeSource;
  const std::wstring initial = InitialFileName(record.lpszDisplayName);
  CFileDialog files(TRUE, nullptr, nullptr, kChangeSourceFlags, nullptr, CWnd::FromHandle(dialog));
  // A path of any length the file system takes, not only the dialog's own 260 characters.
  std::wstring chosen(kPathChars, L'\0');
  initial.copy(chosen.data(), std::min(initial.size(), chosen.size() - 1));
  files.m_ofn.lpstrFile = chosen.data();
  files.m_ofn.nMaxFile = static_cast<DWORD>(chosen.size());
  if (files.DoModal() == IDOK) {
    const std::wstring path = files.GetPathName().Str();
    com::Ref<IMoniker> moniker;
    HRESULT hr = CreateFileMoniker(path.c_str(), moniker.put());
    if (SUCCEEDED(hr)) hr = item->SetLinkSource(moniker.get(), 1, 0);
    if (SUCCEEDED(hr)) {
      if (FAILED(ReplaceDisplayName(record, resfile::WideToUtf8Lossy(path)))) ReportHook(E_OUTOFMEMORY, __LINE__);
      else SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDC_EL_UPDATENOW, BN_CLICKED), 0);
    }
  }
  return Usable(item.get()) ? 1 : 0;
}

bool Unbreakable() {
  com::Ref<IVexOleItem> item = ChosenItem();
  DWORD status = 0;
  return item && SUCCEEDED(item->GetStatus(&status)) && (status & kVexOleStatusCannotBreak) != 0;
}

// The link stays; the user is told why only when the application allows it.
UINT RefuseBreak(HWND dialog) {
  com::Ref<IVexApplicationService> application;
  LONG shown = 0;
  if (FAILED(EngGetApplication(IID_IVexApplicationService, application.put_void())) || !application ||
      FAILED(application->GetLinkRefusalMessage(&shown)) || !shown)
    return 1;
  HINSTANCE resources = nullptr;
  CmdFrameGetResourceHandle(&resources);
  wchar_t text[kMessageChars] = L"", caption[kMessageChars] = L"";
  LoadString(resources, IDS_LINK_CANNOT_BREAK, text, kMessageChars);
  application->GetCaption(caption, kMessageChars);
  MessageBox(dialog, text, caption, MB_OK | MB_TASKMODAL);
  return 1;
}

// The class library's dialog handles the command first; the hook then shows the chosen
// link as it is now (after a break, the entry that took the broken one's place). The
// command was handled either way, so the dialog never handles it a second time.
UINT PassThrough(HWND dialog, WPARAM wParam, LPARAM lParam) {
  Hook().busy = true;
  SendMessage(dialog, WM_COMMAND, wParam, lParam);
  Hook().busy = false;
  if (!g_record || !g_record->site) return 1;
  if (com::Ref<IVexOleItem> item = ChosenItem()) {
    if (Hook().fullLinkType.empty()) {
      LPSTR type = nullptr;
      g_record->changeSource.lpOleUILinkContainer->GetLinkSource(g_record->changeSource.dwLink, nullptr, nullptr,
                                                                 &type, nullptr, nullptr, nullptr);
      Hook().fullLinkType = type ? type : "";
      CoTaskMemFree(type);
    }
    RefreshButtons(dialog, item.get());
  } else {
    ChooseListedLink(dialog);
  }
  return 1;
}

// The break-link button sits a little up and left of the class library's place for it.
void MoveBreakButton(HWND dialog) {
  HWND button = GetDlgItem(dialog, IDC_EL_CANCELLINK);
  RECT rect{};
  if (!button || !GetWindowRect(button, &rect)) return;
  POINT corner{rect.left, rect.top};
  ScreenToClient(dialog, &corner);
  MoveWindow(button, corner.x - 2, corner.y - 9, rect.right - rect.left, rect.bottom - rect.top, TRUE);
}

UINT InitDialog(HWND dialog, WPARAM wParam, LPARAM lParam) {
  const auto* request = reinterpret_cast<const OLEUIEDITLINKS*>(lParam);
  g_record = request ? reinterpret_cast<LinkHookRecord*>(request->lCustData) : nullptr;
  g_dialog = dialog;
  Hook() = HookState{};
  MoveBreakButton(dialog);
  Hook().busy = true;
  const LRESULT answer = SendMessage(dialog, WM_INITDIALOG, wParam, lParam);
  Hook().busy = false;
  return static_cast<UINT>(answer);
}

// A run of the site's link edits: begun with 0, ended when it goes.
class LinkEdits {
 public:
  explicit LinkEdits(IVexSiteObject* site) : m_site(site) {}
  ~LinkEdits() { m_site->EndLinkEdits(); }
  LinkEdits(const LinkEdits&) = delete;
  LinkEdits& operator=(const LinkEdits&) = delete;

 private:
  IVexSiteObject* m_site;
};

}  // namespace

UINT LinksHook(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (Hook().busy) return 0;
  if (message == WM_INITDIALOG) return InitDialog(dialog, wParam, lParam);
  const int id = message == WM_COMMAND ? LOWORD(wParam) : 0;
  if (id == IDC_EL_HELP) {
    SendMessage(dialog, WM_COMMAND, ID_HELP, 0);
    return 1;
  }
  if (id == IDC_EL_LINKSLISTBOX) return ChooseListedLink(dialog) ? 1 : 0;
  if (message == WM_COMPAREITEM) return static_cast<UINT>(-1);
  if (g_record) EnableOpenSource(dialog);
  switch (id) {
    case IDC_EL_CHANGESOURCE: return ChangeSource(dialog);
    case IDC_EL_CANCELLINK: return Unbreakable() ? RefuseBreak(dialog) : PassThrough(dialog, wParam, lParam);
    case IDC_EL_UPDATENOW: return PassThrough(dialog, wParam, lParam);
    default: return 0;
  }
}

EditLinkCmd::~EditLinkCmd() {
  g_record = nullptr;
  g_dialog = nullptr;
}

HRESULT EditLinkCmd::WakeUp(LONG flags) {
  HRESULT hr = VexMsgTarget::WakeUp(flags);
  if (FAILED(hr)) return Report(hr);
  com::Ref<IVexPersistManager> persist;
  if (FAILED(hr = EngGetObjectDocument(m_pView, persist.put()))) return Report(hr);
  CmdLibrary library(kEmbedsiteLibrary);  // freed after every site object it gave
  auto getSite = library.Export<EmbGetDocumentSiteFunction>(kEmbGetDocumentSite);
  if (!getSite) return Report(HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND));
  com::Ref<IUnknown> site;
  if (FAILED(hr = getSite(persist.get(), IID_IUnknown, site.put_void()))) return Report(hr);
  com::Ref<IVexSiteObject> siteObject;
  if (FAILED(hr = site->QueryInterface(IID_IVexClassInfo, siteObject.put_void()))) return Report(hr);
  if (FAILED(hr = siteObject->BeginLinkEdits(0))) return Report(hr);
  LinkEdits edits(siteObject.get());
  com::Ref<IOleUILinkContainer> container;
  if (FAILED(hr = site->QueryInterface(IID_IVexLinkContainer, container.put_void()))) return Report(hr);
  HWND window = nullptr;
  if (!m_pView || FAILED(m_pView->GetWindow(&window)) || !window) return Report(E_POINTER);
  com::Ref<IVexOleDocument> document = COM_QUERY_AS(IVexOleDocument, persist.get(), &hr);
  if (!document) return Report(hr);
  com::Ref<IUnknown> libraryDocument;
  if (FAILED(hr = document->GetDocumentObject(IID_IUnknown, libraryDocument.put_void()))) return Report(hr);
  COleDocument* oleDocument = COleDocument::FromUnknown(libraryDocument.get());
  if (!oleDocument) return S_OK;  // no class library document: no dialog
  LinkHookRecord record;
  record.changeSource.hWndOwner = window;
  record.changeSource.lpOleUILinkContainer = container.get();
  record.site = siteObject.get();
  record.document = document.get();
  COleLinksDialog dialog(oleDocument, nullptr, 0, CWnd::FromHandle(window));
  record.dialog = &dialog;
  dialog.m_el.hWndOwner = window;
  dialog.m_el.lpfnHook = LinksHook;
  dialog.m_el.lCustData = reinterpret_cast<LPARAM>(&record);
  dialog.m_el.lpOleUILinkContainer = container.get();
  dialog.DoModal();
  CoTaskMemFree(record.changeSource.lpszDisplayName);
  return S_OK;
}
