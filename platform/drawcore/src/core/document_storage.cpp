// The document in structured storage and compound files (drawcore/document_format.h).
#include <algorithm>
#include <cwchar>
#include <deque>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "com/runtime.h"
#include "com/unknown_enum.h"
#include "document_archive.h"
#include "drawcore/document.h"
#include "drawcore/elements/class_ids.h"
#include "drawcore/elements/ole_frame.h"
#include "drawcore/member_walk.h"
#include "stream_checks.h"
#include "win/host.h"
#include "../elements/out_values.h"

namespace drawcore {

namespace {

// Saves and loads a document as streams in an OLE structured storage. A load reads and checks the
// known streams, copies whatever else the storage holds into foreign_, and then fills the
// document; a save puts foreign_ back and writes the document's own streams beside it. The file
// forms open or create a compound file and take the same two paths, and RenderData uses the save
// path for a chosen set of elements. A storage save leaves an initialised document at NoScribble
// until SaveCompleted brings it back to Normal.
constexpr DWORD kChildMode = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
constexpr DWORD kReadChildMode = STGM_READ | STGM_SHARE_EXCLUSIVE;
// Streams longer than this are no stream of ours: a bound on what a read allocates.
constexpr ULONGLONG kLargestStream = 1ull << 31;

HRESULT WriteStream(IStorage* storage, const std::wstring& name, const std::string& bytes) {
  com::Ref<IStream> stream;
  HRESULT hr = storage->CreateStream(name.c_str(), kChildMode | STGM_CREATE, 0, 0, stream.put());
  if (FAILED(hr)) return hr;
  ULONG written = 0;
  hr = stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written);
  // Write can succeed with fewer bytes than asked, and a short stream must count as a failed save.
  if (SUCCEEDED(hr) && written != bytes.size()) hr = STG_E_MEDIUMFULL;
  return hr;
}

// The streams a load reads: their bytes shared with the storage where it shares them (a
// drawing's streams can be large), else copies of them.
struct HeldStreams {
  std::vector<storage::SharedStreamBytes> shared;
  std::deque<std::string> copies;  // where views point: kept in place as more come
  // These point into shared and copies, so they hold only as long as this struct does.
  StreamViews views;
};

// The stream's bytes, added to held; S_FALSE when the storage has no stream of that name.
HRESULT ReadStream(IStorage* storage, const std::wstring& name, HeldStreams* held) {
  com::Ref<IStream> stream;
  HRESULT hr = storage->OpenStream(name.c_str(), nullptr, kReadChildMode, 0, stream.put());
  // LoadStorage tests with FAILED, which S_FALSE passes, so a missing stream just leaves no view.
  if (hr == STG_E_FILENOTFOUND) return S_FALSE;
  if (FAILED(hr)) return hr;
  STATSTG stat{};
  if (FAILED(hr = stream->Stat(&stat, STATFLAG_NONAME))) return hr;
  // Exactly 2147483648 bytes pass and one more is refused. The limit also fits in 32 bits, so the
  // cast to ULONG below cannot cut the size.
  if (stat.cbSize.QuadPart > kLargestStream) return STG_E_DOCFILECORRUPT;
  if (storage::SharedStreamBytes shared = storage::ShareStreamBytes(stream.get()); shared.owner) {
    held->views.emplace_back(name, shared.bytes);
    held->shared.push_back(std::move(shared));
    return S_OK;
  }
  std::string bytes(static_cast<size_t>(stat.cbSize.QuadPart), '\0');
  ULONG read = 0;
  hr = stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read);
  if (SUCCEEDED(hr) && read != bytes.size()) hr = STG_E_DOCFILECORRUPT;
  if (FAILED(hr)) return hr;
  // Moved before the view is made: short strings keep their characters inside the object, so a
  // view of the local would dangle.
  held->copies.push_back(std::move(bytes));
  held->views.emplace_back(name, held->copies.back());
  return S_OK;
}

// The known names as the null-ended list CopyTo excludes.
struct NameList {
  std::vector<std::wstring> names = DocumentArchive::KnownStreams();
  std::vector<LPOLESTR> list;
  NameList() {
    // The list points into names, so names must not change afterwards, and a copied NameList would
    // still point into the first one's strings.
    for (std::wstring& name : names) list.push_back(name.data());
    list.push_back(nullptr);
  }
};

}  // namespace

HRESULT Document::GetClassID(CLSID* out) { return GiveValue(CLSID_DrawingDocument, out); }

HRESULT Document::IsDirty() { return modified_ ? S_OK : S_FALSE; }

HRESULT Document::InitNew(IStorage* storage) {
  if (!storage) return E_POINTER;
  if (storageState_ != StorageState::Uninitialized) return CO_E_ALREADYINITIALIZED;
  storage_ = com::Ref<IStorage>(storage);
  storageState_ = StorageState::Normal;
  return S_OK;
}

HRESULT Document::Load(IStorage* storage) { return DocumentArchive::LoadStorage(*this, storage, nullptr); }

// Fills the document, and sets its storage, foreign_ and state only once Read has succeeded.
// Elements that CheckStreams reports go to leftOut and the load goes on; with a null leftOut, as
// in the storage form of Load, one of them refuses the whole load.
HRESULT DocumentArchive::LoadStorage(Document& document, IStorage* storage,
                                     std::vector<storage::UnreadElement>* leftOut) {
  if (!storage) return E_POINTER;
  if (document.storageState_ != Document::StorageState::Uninitialized || !document.byId_.Empty())
    return CO_E_ALREADYINITIALIZED;
  HeldStreams held;
  for (const std::wstring& name : KnownStreams()) {
    HRESULT hr = ReadStream(storage, name, &held);
    if (FAILED(hr)) return hr == STG_E_ACCESSDENIED ? hr : STG_E_DOCFILECORRUPT;
  }
  StreamViews& streams = held.views;
  std::vector<storage::UnreadElement> found = CheckStreams(&streams);
  if (!found.empty() && !leftOut) return STG_E_DOCFILECORRUPT;
  if (leftOut) leftOut->insert(leftOut->end(), found.begin(), found.end());
  com::Ref<IStorage> foreign;
  HRESULT hr = StgCreateDocfile(nullptr, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, foreign.put());
  NameList known;
  // Excludes the known streams, which the document writes itself. It has to be a copy, since the
  // file form of Load lets go of its storage afterwards.
  if (SUCCEEDED(hr)) hr = storage->CopyTo(0, nullptr, known.list.data(), foreign.get());
  if (FAILED(hr)) return hr;
  if (FAILED(hr = Read(document, streams))) return hr;
  document.foreign_ = std::move(foreign);
  document.storage_ = com::Ref<IStorage>(storage);
  document.storageState_ = Document::StorageState::Normal;
  return S_OK;
}

HRESULT Document::WriteStreams(IStorage* storage, const std::vector<Element*>* only) {
  DocumentStreams streams;
  // The streams are built in memory before the storage is touched, so a failure here leaves it as
  // it was.
  HRESULT hr = DocumentArchive::Write(*this, only, &streams);
  if (SUCCEEDED(hr) && foreign_) hr = foreign_->CopyTo(0, nullptr, nullptr, storage);
  // A part that has nothing to write leaves no stream from an earlier save behind.
  for (const std::wstring& name : DocumentArchive::KnownStreams()) {
    if (FAILED(hr)) break;
    auto it = std::find_if(streams.begin(), streams.end(), [&](const auto& s) { return s.first == name; });
    if (it == streams.end()) {
      HRESULT gone = storage->DestroyElement(name.c_str());
      if (FAILED(gone) && gone != STG_E_FILENOTFOUND) hr = gone;
    }
  }
  for (const auto& [name, bytes] : streams)
    if (SUCCEEDED(hr)) hr = WriteStream(storage, name, bytes);
  if (SUCCEEDED(hr)) hr = WriteClassStg(storage, CLSID_DrawingDocument);
  return hr;
}

// Refused in NoScribble, that is after a save not yet completed, and for the document's own
// storage after HandsOffStorage gave it up. An uninitialised document can be written and stays
// uninitialised.
HRESULT Document::Save(IStorage* storage, BOOL sameAsLoad) {
  if (!storage) return E_POINTER;
  if (storageState_ == StorageState::NoScribble || (storageState_ == StorageState::HandsOff && sameAsLoad))
    return E_UNEXPECTED;
  HRESULT hr = WriteStreams(storage, nullptr);
  if (FAILED(hr)) return hr;
  if (storageState_ != StorageState::Uninitialized) storageState_ = StorageState::NoScribble;
  // A save to another storage leaves the flag as it is; SaveCompleted clears it if the caller
  // hands that storage over.
  if (sameAsLoad) modified_ = false;
  return S_OK;
}

// Null keeps the storage in hand, so it is refused after HandsOffStorage, when there is none.
HRESULT Document::SaveCompleted(IStorage* storage) {
  if (storageState_ == StorageState::HandsOff && !storage) return E_UNEXPECTED;
  if (storageState_ == StorageState::Uninitialized) return E_UNEXPECTED;
  if (storage) {
    storage_ = com::Ref<IStorage>(storage);
    modified_ = false;
  }
  storageState_ = StorageState::Normal;
  return S_OK;
}

HRESULT Document::HandsOffStorage() {
  if (storageState_ == StorageState::Uninitialized) return E_UNEXPECTED;
  storage_ = nullptr;
  storageState_ = StorageState::HandsOff;
  return S_OK;
}

// ---- IPersistFile ---------------------------------------------------------------------------

HRESULT Document::Load(LPCOLESTR fileName, DWORD mode) {
  if (!fileName) return E_POINTER;
  com::Ref<IStorage> file;
  HRESULT hr = StgOpenStorage(fileName, nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, file.put());
  unreadFromFile_ = hr == STG_S_PARTLYREAD ? storage::UnreadElements(file.get()) : std::vector<storage::UnreadElement>();
  // Why a file was refused whole: its directory, its length.
  if (hr == STG_E_DOCFILECORRUPT && !storage::OpenFault().empty()) unreadFromFile_.push_back({L"", storage::OpenFault()});
  // LoadStorage appends to the list that may already hold what the storage layer could not read,
  // so one element from either step turns the result into STG_S_PARTLYREAD.
  if (SUCCEEDED(hr)) hr = DocumentArchive::LoadStorage(*this, file.get(), &unreadFromFile_);
  if (FAILED(hr)) return hr;
  // The file is let go: the document holds all it needs in memory.
  storage_ = nullptr;
  currentFile_ = fileName;
  UpdateAutomaticLinks();
  return unreadFromFile_.empty() ? S_OK : STG_S_PARTLYREAD;
}

void Document::UpdateAutomaticLinks() {
  WalkMembers(Root(), [](Element* element) {
    // The class id first: a cast of each of a million elements costs more than the walk.
    auto* frame = element->ClassId() == CLSID_OleFrame ? dynamic_cast<OleFrame*>(element) : nullptr;
    if (!frame || !frame->IsLinked() || !frame->UpdatesAutomatically()) return true;
    if (frame->UpdateLink() == STG_E_FILENOTFOUND) {
      win::Event event;
      event.type = "linkSourceMissing";
      event.text = frame->LinkPath();
      event.textId = frame->Id();
      win::Host::Current().Events().Append(std::move(event));
    }
    return true;
  });
  // The document opens as its file and its sources have it, with nothing to undo.
  undo_.Clear();
}

// A null name means the current file. A given name with remember false writes a copy: the current
// file, the modified flag and the unread list stay as they were.
HRESULT Document::Save(LPCOLESTR fileName, BOOL remember) {
  if (!fileName && currentFile_.empty()) return E_INVALIDARG;
  std::wstring target = fileName ? fileName : currentFile_;
  com::Ref<IStorage> file;
  HRESULT hr = StgCreateDocfile(target.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_TRANSACTED,
                                0, file.put());
  if (SUCCEEDED(hr)) hr = WriteStreams(file.get(), nullptr);
  // The file is transacted, so what WriteStreams wrote reaches it only with this Commit; a failed
  // write skips it.
  if (SUCCEEDED(hr)) hr = file->Commit(STGC_DEFAULT);
  if (FAILED(hr)) return hr;
  if (remember || !fileName) {
    currentFile_ = target;
    modified_ = false;
    unreadFromFile_.clear();
  }
  return S_OK;
}

HRESULT Document::SaveCompleted(LPCOLESTR fileName) { return S_OK; }

HRESULT Document::GetCurFile(LPOLESTR* fileName) {
  if (!fileName) return E_POINTER;
  std::wstring name = currentFile_.empty() ? L"*.dwg2" : currentFile_;
  // The caller frees this with CoTaskMemFree. One is added for the ending null: the 6 characters
  // of *.dwg2 take 7.
  auto* copy = static_cast<LPOLESTR>(CoTaskMemAlloc((name.size() + 1) * sizeof(wchar_t)));
  if (!copy) return E_OUTOFMEMORY;
  wmemcpy(copy, name.c_str(), name.size() + 1);
  *fileName = copy;
  return currentFile_.empty() ? S_FALSE : S_OK;
}

// ---- Rendering a set of elements ----------------------------------------------------------

HRESULT Document::RenderData(IEnumUnknown* graphics, void** storage, void* medium) {
  if (!graphics || !storage) return E_POINTER;
  *storage = nullptr;
  graphics->Reset();
  std::vector<IUnknown*> items = com::Drain(graphics);
  std::set<const Element*> chosen;
  for (IUnknown* item : items)
    if (Element* element = Element::From(item); element && element->OwnerDocument() == this && !element->IsFree())
      chosen.insert(element);
  com::ReleaseAll(items);
  // In drawing order, as the document holds them; a member goes with its chosen holder.
  std::vector<Element*> elements;
  // Goes into a holder only when the holder is not chosen itself. If G holds A and B, choosing G
  // and A gives G alone; choosing just A gives A.
  std::function<void(MemberList&)> walk = [&](MemberList& list) {
    for (Element* element : list.Members()) {
      if (chosen.count(element)) elements.push_back(element);
      else if (MemberList* members = element->OwnMembers()) walk(*members);
    }
  };
  walk(Root());
  com::Ref<IStorage> rendered;
  HRESULT hr = StgCreateDocfile(nullptr, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, rendered.put());
  if (SUCCEEDED(hr)) {
    com::Ref<IStorage> keep = std::move(foreign_);  // a rendering carries the elements alone
    hr = WriteStreams(rendered.get(), &elements);
    // Put back before the result is tested, so a failed rendering does not lose it for later
    // saves.
    foreign_ = std::move(keep);
  }
  if (FAILED(hr)) return hr;
  if (auto* out = static_cast<STGMEDIUM*>(medium)) {
    out->tymed = TYMED_ISTORAGE;
    // The medium gets its own reference besides the one detached into storage; with pUnkForRelease
    // null, ReleaseStgMedium releases pstg.
    out->pstg = rendered.get();
    out->pstg->AddRef();
    out->pUnkForRelease = nullptr;
  }
  *storage = rendered.detach();
  return S_OK;
}

}  // namespace drawcore
