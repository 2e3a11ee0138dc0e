// The document site library: a document's site object and its link container.
#include "embedsite/embedsite.h"

#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "afx/oledlg.h"
#include "com/counted.h"
#include "com/moniker.h"
#include "com/ref.h"
#include "com/runtime.h"
#include "drawcore/document.h"
#include "drawcore/elements/ole_frame.h"
#include "drawcore/eng.h"
#include "drawcore/member_walk.h"
#include "drawcore/select_set.h"
#include "resfile/utf8.h"
#include "storage/storage.h"
#include "win/host.h"

namespace {

// Gives out one site object per document and carries out link edits on that document's frames. The
// export looks the document up in a map of live sites and makes a site when there is none; a site
// enters itself in the map when built and leaves it when destroyed. Link methods turn an id into a
// frame with Link, and those that alter the document pass their edit to Change, which wraps it in
// an undo group and reports the change. Nothing is cached about the links, so each call sees the
// document as it is then.
VEX_IID(CLSID_DocumentSite, 7E3F1A01-5C2B-4D61-9A40-3D1E0A6B2E70);  // private

void Record(const char* type, const std::wstring& text, int answer) {
  win::Event event;
  event.type = type;
  event.text = text;
  event.answer = answer;
  win::Host::Current().Events().Append(std::move(event));
}

// Narrow task-memory text (the ANSI code page is UTF-8 here).
LPSTR TaskText(const std::string& text) {
  // The caller owns the copy and frees it with CoTaskMemFree. The extra byte is for the
  // terminating zero; null comes back when memory runs out.
  auto* copy = static_cast<LPSTR>(CoTaskMemAlloc(text.size() + 1));
  if (copy) std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

// Cuts at the first "!": "plan.vxd!42" gives "plan.vxd". Without one, find gives npos and the
// whole name is kept.
std::wstring FilePart(const std::wstring& name) { return name.substr(0, name.find(L'!')); }

// The error_code overload answers false where the other would throw, for example on an unreadable
// folder. Directories do not count as files.
bool FileThere(const std::wstring& path) {
  std::error_code error;
  return !path.empty() && std::filesystem::is_regular_file(resfile::WideToUtf8Lossy(path), error);
}

struct LinkType {
  const wchar_t* extension;
  const char* full;
  const char* brief;
};
// Extensions are written in lower case with their dot, the form TypeOf compares against.
constexpr LinkType kLinkTypes[] = {
    {L".png", "PNG Image", "PNG"},   {L".jpg", "JPEG Image", "JPEG"},  {L".jpeg", "JPEG Image", "JPEG"},
    {L".gif", "GIF Image", "GIF"},   {L".bmp", "Bitmap Image", "Bitmap"},
};

// Pass the file part: the extension of "chart.png!3" would be ".png!3" and match nothing. ".PNG"
// is lowered first and matches. The reference stays valid because the table and the fallback are
// both static.
const LinkType& TypeOf(const std::wstring& path) {
  static constexpr LinkType kFile{L"", "File", "File"};
  std::wstring extension = std::filesystem::path(path).extension().wstring();
  for (wchar_t& c : extension) c = static_cast<wchar_t>(std::towlower(c));
  for (const LinkType& type : kLinkTypes)
    if (extension == type.extension) return type;
  return kFile;
}

class DocumentSite;
// The pointers hold no reference, so the map does not keep a site alive; an entry lasts exactly as
// long as its site.
std::map<drawcore::Document*, DocumentSite*>& Sites() {
  static std::map<drawcore::Document*, DocumentSite*> sites;
  return sites;
}

class DocumentSite final : public com::Counted<IVexSiteObject, IOleUILinkContainer> {
 public:
  explicit DocumentSite(drawcore::Document* document) : document_(document) { Sites()[document] = this; }
  // The body runs before the members are destroyed, so document_ is still set and gives the right
  // key.
  ~DocumentSite() { Sites().erase(document_.get()); }
  DocumentSite(const DocumentSite&) = delete;
  DocumentSite& operator=(const DocumentSite&) = delete;

  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    // Both bases bring their own IUnknown, so it is answered through the same one each time;
    // callers compare that pointer to tell whether two interfaces belong to one object.
    if (iid == IID_IUnknown || iid == IID_IVexClassInfo) *out = static_cast<IVexSiteObject*>(this);
    else if (iid == IID_IVexLinkContainer) *out = static_cast<IOleUILinkContainer*>(this);
    else return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }

  // ---- IVexClassInfo, the site object -------------------------------------------------------
  HRESULT GetClassId(CLSID* out) override {
    if (!out) return E_POINTER;
    *out = CLSID_DocumentSite;
    return S_OK;
  }
  HRESULT GetOwnerRecord(LONG* out) override {
    if (!out) return E_POINTER;
    *out = 0;
    return S_OK;
  }
  // Marks the run in the event log and opens no undo group, so the edits made between begin and
  // end remain separate steps.
  HRESULT BeginLinkEdits(LONG reserved) override {
    Record("siteBegin", L"", reserved);
    return S_OK;
  }
  HRESULT EndLinkEdits() override {
    Record("siteEnd", L"", 0);
    return S_OK;
  }

  // ---- IOleUILinkContainer -----------------------------------------------------------------
  DWORD GetNextLink(DWORD link) override {
    // Asking with 0 starts out past, so the first linked frame is the answer. With linked frames
    // 5, 9 and 12, asking with 5 gives 9, and 12 gives 0. A frame that has stopped being linked is
    // skipped, so asking with its id gives 0: fetch the next id before cancelling a link.
    bool past = link == 0;
    DWORD next = 0;
    drawcore::WalkMembers(document_->Root(), [&](drawcore::Element* element) {
      auto* frame = dynamic_cast<drawcore::OleFrame*>(element);
      if (!frame || !frame->IsLinked()) return true;
      if (past) next = static_cast<DWORD>(frame->Id());
      // Must follow the test above, or a frame would be given as its own successor.
      past = static_cast<DWORD>(frame->Id()) == link;
      return next == 0;
    });
    return next;
  }
  HRESULT SetLinkUpdateOptions(DWORD link, DWORD options) override {
    drawcore::OleFrame* frame = Link(link);
    if (!frame) return E_INVALIDARG;
    if (options != OLEUPDATE_ALWAYS && options != OLEUPDATE_ONCALL) return E_INVALIDARG;
    const bool automatic = options == OLEUPDATE_ALWAYS;
    // Returns before Change, so setting the same option again adds no undo step and does not mark
    // the document changed.
    if (frame->UpdatesAutomatically() == automatic) return S_OK;
    return Change(L"Link Update Options", [&] { return frame->SetUpdatesAutomatically(automatic); });
  }
  HRESULT GetLinkUpdateOptions(DWORD link, DWORD* options) override {
    if (!options) return E_POINTER;
    drawcore::OleFrame* frame = Link(link);
    if (!frame) return E_INVALIDARG;
    *options = frame->UpdatesAutomatically() ? OLEUPDATE_ALWAYS : OLEUPDATE_ONCALL;
    return S_OK;
  }
  HRESULT SetLinkSource(DWORD link, LPSTR displayName, ULONG /*fileNameLength*/, ULONG* eaten,
                        BOOL validateSource) override {
    // Zeroed first, so that a refused name reports nothing consumed.
    if (eaten) *eaten = 0;
    drawcore::OleFrame* frame = Link(link);
    if (!frame) return E_INVALIDARG;
    if (!displayName || !*displayName) return E_INVALIDARG;
    const std::wstring name = resfile::Utf8ToWideLossy(displayName);
    // Checks the file part alone: "plan.vxd!42" passes if plan.vxd is there, whether or not it has
    // an item 42.
    if (validateSource && !FileThere(FilePart(name))) return MK_E_NOOBJECT;
    com::Ref<IMoniker> moniker;
    // Built before the undo group opens, so a name that makes no moniker leaves the undo history
    // untouched.
    HRESULT hr = MonikerOf(name, moniker);
    if (FAILED(hr)) return hr;
    hr = Change(L"Change Link Source", [&] { return frame->SetLinkSource(moniker.get(), 1, 0); });
    // Counts bytes of the narrow text, not characters.
    if (SUCCEEDED(hr) && eaten) *eaten = static_cast<ULONG>(std::strlen(displayName));
    return hr;
  }
  HRESULT GetLinkSource(DWORD link, LPSTR* displayName, ULONG* fileNameLength, LPSTR* fullLinkType,
                        LPSTR* shortLinkType, BOOL* sourceAvailable, BOOL* selected) override {
    // Cleared before the id is checked, so a caller that frees these after a failure finds null
    // rather than stray pointers.
    for (LPSTR* text : {displayName, fullLinkType, shortLinkType})
      if (text) *text = nullptr;
    drawcore::OleFrame* frame = Link(link);
    if (!frame) return E_INVALIDARG;
    const std::wstring& name = frame->LinkPath();
    const LinkType& type = TypeOf(FilePart(name));
    if (displayName && !(*displayName = TaskText(resfile::WideToUtf8Lossy(name)))) return E_OUTOFMEMORY;
    // The length in UTF-8 bytes, to match the display name: for "plan.vxd!42" it is 8, the offset
    // of the "!".
    if (fileNameLength) *fileNameLength = static_cast<ULONG>(resfile::WideToUtf8Lossy(FilePart(name)).size());
    if (fullLinkType) *fullLinkType = TaskText(type.full);
    if (shortLinkType) *shortLinkType = TaskText(type.brief);
    if (sourceAvailable) *sourceAvailable = FileThere(FilePart(name));
    if (selected) *selected = document_->Selection()->Contains(frame->Identity()) == S_OK;
    return S_OK;
  }
  HRESULT OpenLinkSource(DWORD link) override {
    drawcore::OleFrame* frame = Link(link);
    if (!frame) return E_INVALIDARG;
    const bool there = FileThere(FilePart(frame->LinkPath()));
    // Recorded in both cases; a missing file is logged with answer 0 before the error is returned.
    Record("openLinkSource", frame->LinkPath(), there ? 1 : 0);
    return there ? S_OK : STG_E_FILENOTFOUND;
  }
  HRESULT UpdateLink(DWORD link, BOOL /*errorMessage*/, BOOL /*reserved*/) override {
    drawcore::OleFrame* frame = Link(link);
    if (!frame) return E_INVALIDARG;
    return Change(L"Update Link", [&] { return frame->UpdateLink(); });
  }
  HRESULT CancelLink(DWORD link) override {
    drawcore::OleFrame* frame = Link(link);
    if (!frame) return E_INVALIDARG;
    DWORD status = 0;
    frame->GetStatus(&status);
    // Refused before Change, so no undo step is opened.
    if (status & kVexOleStatusCannotBreak) return E_ACCESSDENIED;
    return Change(L"Break Link", [&] { return frame->BreakLink(); });
  }

 private:
  // Null unless the id names an OleFrame that is linked and has an owner; the cast also turns an
  // id that finds nothing into null. The methods answer null with E_INVALIDARG.
  drawcore::OleFrame* Link(DWORD link) const {
    auto* frame = dynamic_cast<drawcore::OleFrame*>(document_->FindElement(static_cast<LONG>(link)));
    return frame && frame->IsLinked() && frame->Owner() ? frame : nullptr;
  }

  static HRESULT MonikerOf(const std::wstring& name, com::Ref<IMoniker>& moniker) {
    const size_t bang = name.find(L'!');
    HRESULT hr = CreateFileMoniker(name.substr(0, bang).c_str(), moniker.put());
    // Without a "!" the file moniker is already the whole result.
    if (FAILED(hr) || bang == std::wstring::npos) return hr;
    com::Ref<IMoniker> item, composite;
    // For "plan.vxd!42" the item moniker is "42" with "!" as its delimiter, joined to the right of
    // the file moniker.
    if (FAILED(hr = CreateItemMoniker(L"!", name.substr(bang + 1).c_str(), item.put()))) return hr;
    if (FAILED(hr = CreateGenericComposite(moniker.get(), item.get(), composite.put()))) return hr;
    moniker = composite;
    return S_OK;
  }

  // One change of a link as an undo step of its own; a failed one leaves nothing behind.
  template <class Edit>
  HRESULT Change(const wchar_t* name, Edit edit) {
    // If the group cannot be opened, the edit does not run at all.
    HRESULT hr = document_->Undo().BeginGroup(0, name);
    if (FAILED(hr)) return hr;
    hr = edit();
    // Has to run whether the edit succeeded or not, so put no return between BeginGroup and here.
    // True drops the group and what the edit did.
    document_->Undo().EndGroup(FAILED(hr));
    // Told after the group is closed, and only for an edit that succeeded.
    if (SUCCEEDED(hr)) EngDocumentChanged(document_->Identity());
    return hr;
  }

  // Keeps the document alive as long as its site, so the address used as map key cannot pass to
  // another document while the entry exists.
  com::Ref<drawcore::Document> document_;
};

}  // namespace

extern "C" VEX_DLLEXPORT HRESULT EmbGetDocumentSite(IUnknown* persistManager, REFIID iid, void** site) {
  if (!site) return E_POINTER;
  *site = nullptr;
  drawcore::Document* document = drawcore::Document::From(persistManager);
  if (!document) return E_INVALIDARG;
  auto found = Sites().find(document);
  // A live site is shared: the caller gets one more reference to it, or E_NOINTERFACE with the
  // site unchanged.
  if (found != Sites().end()) return found->second->QueryInterface(iid, site);
  auto* made = new DocumentSite(document);
  const HRESULT hr = made->QueryInterface(iid, site);
  // Drops the reference the site was created with and leaves the caller's. If the query failed,
  // this was the last one: the site is destroyed and takes itself out of the map.
  made->Release();
  return hr;
}
