/*
 * Keeps a list of clipboard formats, each with a storage medium it owns, and serves them to COM
 * clients through a nested IDataObject. CacheData takes over the caller's medium; GetData hands
 * out an independent copy and GetDataHere fills a medium the client brings, both matching the
 * request through Find. A static pointer remembers the source last placed on the clipboard, so
 * that it can be recognised later and forgotten when it is flushed or destroyed.
 */
#include "afx/oledatasource.h"

#include <algorithm>
#include <vector>

#include "com/ref.h"
#include "storage/medium_copy.h"

IMPLEMENT_DYNAMIC(COleDataSource, CCmdTarget)

BEGIN_INTERFACE_MAP(COleDataSource, CCmdTarget)
  INTERFACE_PART(COleDataSource, IID_IDataObject, DataObject)
END_INTERFACE_MAP()

IMPLEMENT_IUNKNOWN_PART(COleDataSource, DataObject)

namespace {

constexpr DWORD kMemoryStorage = STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_CREATE;

COleDataSource*& ClipboardSource() {
  static COleDataSource* source = nullptr;
  return source;
}

// A new stream on global memory with the stream's bytes from its start, its seek pointer at
// the start; the source's seek pointer is left alone.
HRESULT CopyOfStream(IStream* stream, IStream** copy) {
  com::Ref<IStream> made;
  // TRUE ties the memory block to the stream: the last release of the stream frees it, so the
  // client has nothing else to clean up.
  HRESULT hr = CreateStreamOnHGlobal(nullptr, TRUE, made.put());
  if (SUCCEEDED(hr)) hr = storage::CopyStreamFromStart(stream, made.get());
  if (SUCCEEDED(hr)) hr = made->Seek(LARGE_INTEGER{}, STREAM_SEEK_SET, nullptr);
  if (SUCCEEDED(hr)) *copy = made.detach();
  return hr;
}

HRESULT CopyOfBlock(HGLOBAL block, HGLOBAL* copy) {
  *copy = storage::CopyOfGlobal(block);
  return *copy ? S_OK : E_OUTOFMEMORY;
}

HRESULT CopyOfStorage(IStorage* storage, IStorage** copy) {
  com::Ref<IStorage> made;
  // The null name asks for a temporary compound file with a generated name.
  HRESULT hr = StgCreateDocfile(nullptr, kMemoryStorage, 0, made.put());
  if (SUCCEEDED(hr)) hr = storage->CopyTo(0, nullptr, nullptr, made.get());
  if (SUCCEEDED(hr)) *copy = made.detach();
  return hr;
}

}  // namespace

COleDataSource::COleDataSource() = default;

COleDataSource::~COleDataSource() {
  // Without this, GetClipboardOwner could use a pointer to a destroyed source.
  if (ClipboardSource() == this) ClipboardSource() = nullptr;
  Empty();
}

void COleDataSource::CacheGlobalData(CLIPFORMAT cfFormat, HGLOBAL hGlobal, LPFORMATETC lpFormatEtc) {
  STGMEDIUM medium{};
  medium.tymed = TYMED_HGLOBAL;
  medium.hGlobal = hGlobal;
  CacheData(cfFormat, &medium, lpFormatEtc);
}

// Ownership of the medium moves to the cache: its structure is copied into the entry and the
// caller's is zeroed, so a later ReleaseStgMedium by the caller frees nothing.
void COleDataSource::CacheData(CLIPFORMAT cfFormat, STGMEDIUM* lpStgMedium, LPFORMATETC lpFormatEtc) {
  if (!lpStgMedium) return;
  Entry entry{lpFormatEtc ? *lpFormatEtc : ContentFormat(cfFormat, lpStgMedium->tymed), *lpStgMedium};
  entry.format.cfFormat = cfFormat;
  // The stored tymed names the one medium really held, not the mask the caller may have passed.
  // With TYMED_HGLOBAL | TYMED_ISTREAM (1 | 4 = 5) and a stream medium, the entry records 4.
  entry.format.tymed = lpStgMedium->tymed;
  // The target device block belongs to the caller, so no pointer to it is kept in the entry or
  // later given out by EnumFormatEtc.
  entry.format.ptd = nullptr;
  *lpStgMedium = STGMEDIUM{};
  // One entry is kept per clipboard format, whatever its aspect or medium. Caching the same format
  // again replaces the old data, whose medium is released first.
  auto same = std::find_if(m_entries.begin(), m_entries.end(),
                           [&](const Entry& cached) { return cached.format.cfFormat == cfFormat; });
  if (same == m_entries.end()) {
    m_entries.push_back(entry);
  } else {
    ReleaseStgMedium(&same->medium);
    *same = entry;
  }
}

void COleDataSource::Empty() {
  for (Entry& entry : m_entries) ReleaseStgMedium(&entry.medium);
  m_entries.clear();
}

// Uses up the creator's reference whether or not the clipboard accepts the source. After a failure
// the object may already be gone, so only the local result is read past the release.
HRESULT COleDataSource::SetClipboard() {
  const HRESULT hr = OleSetClipboard(GetDataObject());
  if (SUCCEEDED(hr)) ClipboardSource() = this;
  InternalRelease();  // the clipboard holds its own reference while the source is its
  return hr;
}

COleDataSource* COleDataSource::GetClipboardOwner() {
  COleDataSource* source = ClipboardSource();
  // Another program may have taken the clipboard since, so the remembered pointer counts only if
  // OLE confirms that its data object is still the current one.
  return source && OleIsCurrentClipboard(source->GetDataObject()) == S_OK ? source : nullptr;
}

void COleDataSource::FlushClipboard() {
  // Forgotten before the flush, because OLE then renders the data and releases the data object,
  // which may destroy this source.
  ClipboardSource() = nullptr;
  OleFlushClipboard();
}

// The first entry with the requested clipboard format settles the answer, which suffices because
// CacheData keeps one per format. The error tells which field did not fit.
HRESULT COleDataSource::Find(const FORMATETC* format, const Entry** entry) const {
  if (!format) return E_INVALIDARG;
  bool cached = false;
  for (const Entry& candidate : m_entries) {
    if (candidate.format.cfFormat != format->cfFormat) continue;
    cached = true;
    if (candidate.format.dwAspect != format->dwAspect) return DV_E_DVASPECT;
    if (candidate.format.lindex != format->lindex) return DV_E_LINDEX;
    // The request may offer several media as bits: 5 (HGLOBAL 1, ISTREAM 4) matches a stream
    // entry, since 4 & 5 is 4, while a request for 1 alone gives 0 and is refused.
    if (!(candidate.format.tymed & format->tymed)) return DV_E_TYMED;
    *entry = &candidate;
    return S_OK;
  }
  return cached ? DV_E_TYMED : DV_E_FORMATETC;
}

HRESULT COleDataSource::XDataObject::GetData(FORMATETC* format, STGMEDIUM* medium) {
  METHOD_PROLOGUE(COleDataSource, DataObject)
  if (!medium) return E_INVALIDARG;
  *medium = STGMEDIUM{};
  const Entry* entry = nullptr;
  if (HRESULT hr = pThis->Find(format, &entry); FAILED(hr)) return hr;
  HRESULT hr = E_UNEXPECTED;
  switch (entry->medium.tymed) {
    case TYMED_HGLOBAL: hr = CopyOfBlock(entry->medium.hGlobal, &medium->hGlobal); break;
    case TYMED_ISTREAM: hr = CopyOfStream(entry->medium.pstm, &medium->pstm); break;
    case TYMED_ISTORAGE: hr = CopyOfStorage(entry->medium.pstg, &medium->pstg); break;
    default: break;
  }
  if (FAILED(hr)) {
    // The client's tymed is still zero here, so a local medium with the entry's type is built to
    // make ReleaseStgMedium free the right kind. hGlobal shares a union with pstm and pstg, so it
    // carries whichever pointer was set.
    STGMEDIUM partial{};
    partial.tymed = entry->medium.tymed;
    partial.hGlobal = medium->hGlobal;
    ReleaseStgMedium(&partial);
    *medium = STGMEDIUM{};
    return hr;
  }
  // Set only after the copy succeeds; a failed call leaves the client with an empty medium.
  medium->tymed = entry->medium.tymed;
  return S_OK;
}

HRESULT COleDataSource::XDataObject::GetDataHere(FORMATETC* format, STGMEDIUM* medium) {
  METHOD_PROLOGUE(COleDataSource, DataObject)
  if (!medium || !format) return E_INVALIDARG;
  FORMATETC asked = *format;
  // The type of the medium the client brought replaces the mask in the format, so an entry matches
  // only if it is held in that same kind of medium; nothing is converted.
  asked.tymed = medium->tymed;
  const Entry* entry = nullptr;
  if (HRESULT hr = pThis->Find(&asked, &entry); FAILED(hr)) return hr;
  if (entry->medium.tymed == TYMED_HGLOBAL) return storage::CopyBlockInto(entry->medium.hGlobal, medium->hGlobal);
  if (entry->medium.tymed == TYMED_ISTREAM) return storage::CopyStreamFromStart(entry->medium.pstm, medium->pstm);
  return medium->pstg ? entry->medium.pstg->CopyTo(0, nullptr, nullptr, medium->pstg) : E_INVALIDARG;
}

HRESULT COleDataSource::XDataObject::QueryGetData(FORMATETC* format) {
  METHOD_PROLOGUE(COleDataSource, DataObject)
  const Entry* entry = nullptr;
  // Runs the same match as GetData without copying, so both report the same reason for a mismatch.
  return pThis->Find(format, &entry);
}

HRESULT COleDataSource::XDataObject::GetCanonicalFormatEtc(FORMATETC* format, FORMATETC* canonical) {
  return storage::CanonicalFormat(format, canonical);
}

HRESULT COleDataSource::XDataObject::SetData(FORMATETC*, STGMEDIUM*, BOOL) { return E_NOTIMPL; }

HRESULT COleDataSource::XDataObject::EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) {
  METHOD_PROLOGUE(COleDataSource, DataObject)
  if (!out) return E_POINTER;
  *out = nullptr;
  // Only the reading direction is listed, since SetData accepts nothing.
  if (direction != DATADIR_GET) return E_NOTIMPL;
  std::vector<FORMATETC> formats;
  for (const Entry& entry : pThis->m_entries) formats.push_back(entry.format);
  return CreateFormatEnumerator(static_cast<UINT>(formats.size()), formats.data(), out);
}

HRESULT COleDataSource::XDataObject::DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) {
  return OLE_E_ADVISENOTSUPPORTED;
}

HRESULT COleDataSource::XDataObject::DUnadvise(DWORD) { return OLE_E_ADVISENOTSUPPORTED; }

HRESULT COleDataSource::XDataObject::EnumDAdvise(IEnumSTATDATA**) { return OLE_E_ADVISENOTSUPPORTED; }
