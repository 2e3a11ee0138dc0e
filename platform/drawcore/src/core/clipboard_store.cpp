/*
 * Puts copies of drawing elements on the clipboard and hands out fresh clones on paste. Put writes
 * a serial number and a dump into one storage per format, and keeps the clones under the same
 * serial. Pasting never parses the dump: Holds reads the serial back from a data object, and only
 * a match with serial_ lets TakeFrom clone the kept copies. serial_ and copies_ therefore have to
 * change together, which Put does only once the clipboard has accepted the data.
 */
#include "clipboard_store.h"

#include <cstring>
#include <nlohmann/json.hpp>
#include <string>

#include "afx/oledatasource.h"
#include "drawcore/elements/ole_frame.h"
#include "storage/object_descriptor.h"
#include "win/windows.h"

namespace drawcore {

namespace {

constexpr wchar_t kContents[] = L"Contents";
// Structured storage demands exclusive sharing for streams inside a storage, so the same mode
// serves both calls.
constexpr DWORD kMemoryStorage = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;

// A storage in memory holding the serial and the dump in its stream "Contents".
com::Ref<IStorage> NativeStorage(unsigned long serial, const std::string& dump) {
  com::Ref<IStorage> storage;
  com::Ref<IStream> stream;
  HRESULT hr = StgCreateDocfile(nullptr, kMemoryStorage | STGM_CREATE, 0, storage.put());
  if (SUCCEEDED(hr)) hr = storage->CreateStream(kContents, kMemoryStorage, 0, 0, stream.put());
  // The serial has to come first, as raw bytes of this size, because SerialOf reads just the start
  // of the stream.
  if (SUCCEEDED(hr)) hr = stream->Write(&serial, sizeof serial, nullptr);
  if (SUCCEEDED(hr)) hr = stream->Write(dump.data(), static_cast<ULONG>(dump.size()), nullptr);
  // Each step runs only if the one before succeeded, so a half-written storage is never returned.
  return SUCCEEDED(hr) ? storage : nullptr;
}

// The serial number at the start of the native storage's "Contents"; 0 when none.
unsigned long SerialOf(IStorage* storage) {
  com::Ref<IStream> stream;
  unsigned long serial = 0;
  ULONG read = 0;
  // A short read counts as no serial. 0 can stand for that because Put starts numbering at 1.
  if (FAILED(storage->OpenStream(kContents, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, stream.put())) ||
      FAILED(stream->Read(&serial, sizeof serial, &read)) || read != sizeof serial)
    return 0;
  return serial;
}

// A copied linked frame also offers its link, as containers of linked objects do: "Link
// Source" (the link's path) and "Link Source Descriptor" (the path as its source of copy), so
// that paste special can paste a link to the same source.
void OfferLink(COleDataSource& source, const OleFrame& frame) {
  const std::wstring& path = frame.LinkPath();
  // Includes the terminating null: a path of 4 characters takes 5 units, 10 bytes with two-byte
  // characters.
  const size_t bytes = (path.size() + 1) * sizeof(wchar_t);
  // Clipboard memory has to be movable, hence the lock around the copy.
  HGLOBAL moniker = GlobalAlloc(GMEM_MOVEABLE, bytes);
  if (!moniker) return;
  std::memcpy(GlobalLock(moniker), path.c_str(), bytes);
  GlobalUnlock(moniker);
  // The data source takes over the handle, so it isn't freed here.
  source.CacheGlobalData(static_cast<CLIPFORMAT>(RegisterClipboardFormat(CF_LINKSOURCE_NAME)), moniker);
  storage::ObjectDescriptor descriptor;
  descriptor.fullUserTypeName = frame.HeldObject().label;
  descriptor.sourceOfCopy = path;
  if (HGLOBAL block = storage::PackObjectDescriptor(descriptor))
    source.CacheGlobalData(static_cast<CLIPFORMAT>(RegisterClipboardFormat(CF_LINKSRCDESCRIPTOR_NAME)), block);
}

}  // namespace

ClipboardStore& ClipboardStore::Get() {
  // One store for the whole process, built at the first call, so every copy and paste sees the
  // same serial and copies.
  static ClipboardStore store;
  return store;
}

// Registering a name again returns the same id, so there is no need to keep it.
UINT ClipboardStore::Format() { return RegisterClipboardFormat(L"Marlo2D"); }

UINT ClipboardStore::ServiceFormat() { return RegisterClipboardFormat(L"Marlo2D Service Graphics"); }

bool ClipboardStore::Put(const std::vector<Element*>& elements) {
  nlohmann::json dump = nlohmann::json::array();
  std::vector<com::Ref<Element>> copies;
  for (Element* element : elements) {
    // Clone returns an owned reference, which Adopt takes over without adding another. Later edits
    // to the originals don't reach these copies.
    copies.push_back(com::Ref<Element>::Adopt(element->Clone()));
    nlohmann::json entry;
    element->WriteDump(entry);
    dump.push_back(entry);
  }
  // Kept local until the clipboard accepts the data, so a failed Put leaves the old serial and
  // copies in place.
  const unsigned long serial = serial_ + 1;
  const std::string text = dump.dump();
  auto* source = new COleDataSource;
  // Each format gets a storage of its own, because each medium gives its storage away.
  for (UINT format : {ServiceFormat(), Format()}) {
    com::Ref<IStorage> storage = NativeStorage(serial, text);
    if (!storage) {
      source->InternalRelease();
      return false;
    }
    STGMEDIUM medium{};
    medium.tymed = TYMED_ISTORAGE;
    // The reference moves into the medium and then to the data source; releasing it here as well
    // would be one release too many.
    medium.pstg = storage.detach();
    source->CacheData(static_cast<CLIPFORMAT>(format), &medium);
  }
  // A link is offered only when a single linked frame is copied, since the link formats describe
  // one source.
  if (elements.size() == 1)
    if (const auto* frame = dynamic_cast<const OleFrame*>(elements.front()); frame && !frame->LinkPath().empty())
      OfferLink(*source, *frame);
  if (FAILED(source->SetClipboard()) || !IsClipboardFormatAvailable(Format())) return false;
  serial_ = serial;
  copies_ = std::move(copies);
  return true;
}

void ClipboardStore::Clear() {
  // With no copies left, Holds refuses every data object, even though the flushed data can still
  // carry the last serial.
  copies_.clear();
  OleFlushClipboard();
}

bool ClipboardStore::Holds(IDataObject* data, UINT format) {
  FORMATETC native = ContentFormat(static_cast<CLIPFORMAT>(format), TYMED_ISTORAGE);
  STGMEDIUM medium{};
  // The tests run in this order so that no medium is requested when nothing could match. A failed
  // GetData leaves nothing to release.
  if (copies_.empty() || !data || FAILED(data->GetData(&native, &medium))) return false;
  // After two Puts serial_ is 2, so a data object still giving the first storage with serial 1 is
  // refused.
  const bool ours = medium.tymed == TYMED_ISTORAGE && SerialOf(medium.pstg) == serial_;
  ReleaseStgMedium(&medium);
  return ours;
}

bool ClipboardStore::Available() {
  if (copies_.empty() || !IsClipboardFormatAvailable(Format())) return false;
  com::Ref<IDataObject> clipboard;
  return SUCCEEDED(OleGetClipboard(clipboard.put())) && Holds(clipboard.get(), Format());
}

std::vector<Element*> ClipboardStore::Take() {
  com::Ref<IDataObject> clipboard;
  if (!IsClipboardFormatAvailable(Format()) || FAILED(OleGetClipboard(clipboard.put()))) return {};
  return TakeFrom(clipboard.get());
}

std::vector<Element*> ClipboardStore::TakeFrom(IDataObject* data) { return TakeFrom(data, Format()); }

std::vector<Element*> ClipboardStore::TakeFrom(IDataObject* data, UINT format) {
  std::vector<Element*> result;
  if (!Holds(data, format)) return result;
  // Cloned again for each paste, so the same content can be pasted repeatedly without the results
  // sharing elements.
  for (const auto& copy : copies_) result.push_back(copy->Clone());
  return result;
}

}  // namespace drawcore
