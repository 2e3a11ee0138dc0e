/*
 * Presents the system clipboard as a data object that holds no data of its own: reads open the
 * clipboard, look the format up afresh and close it again on return. FindBlock checks the request
 * and picks one medium, and the callers turn the clipboard's block into that medium. Setting data
 * is answered with E_NOTIMPL and advise connections are refused.
 */
#include "clipboard_data.h"

#include <new>
#include <utility>
#include <vector>

#include "com/ref.h"
#include "format_enum.h"
#include "storage/medium_copy.h"

namespace storage::detail {
namespace {

constexpr DWORD kByteMedia = TYMED_HGLOBAL | TYMED_ISTREAM;
constexpr DWORD kMemoryRoot = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;

// The bytes of block written at the stream's seek pointer.
HRESULT WriteBlockTo(HANDLE block, IStream* stream) {
  if (!stream) return E_INVALIDARG;
  const SIZE_T size = GlobalSize(block);
  HRESULT hr = stream->Write(GlobalLock(block), static_cast<ULONG>(size), nullptr);
  GlobalUnlock(block);
  return hr;
}

}  // namespace

HGLOBAL BytesOfStream(IStream* stream) {
  // Made with FALSE, the stream does not free its block when released, so on success the block
  // passes to the caller.
  com::Ref<IStream> bytes;
  HGLOBAL block = nullptr;
  HRESULT hr = stream ? CreateStreamOnHGlobal(nullptr, FALSE, bytes.put()) : E_INVALIDARG;
  if (SUCCEEDED(hr)) hr = CopyStreamFromStart(stream, bytes.get());
  if (SUCCEEDED(hr)) hr = GetHGlobalFromStream(bytes.get(), &block);
  // A failed copy leaves a block that releasing the stream would not free, so it is fetched and
  // freed here.
  if (FAILED(hr) && bytes && SUCCEEDED(GetHGlobalFromStream(bytes.get(), &block))) {
    GlobalFree(block);
    block = nullptr;
  }
  return SUCCEEDED(hr) ? block : nullptr;
}

ClipboardData* ClipboardData::Create() { return new (std::nothrow) ClipboardData(); }

// The clipboard must be open. The block found still belongs to it, so callers must not free it.
HRESULT ClipboardData::FindBlock(const FORMATETC* format, HANDLE* block, DWORD* tymed) {
  if (!format) return E_INVALIDARG;
  if (format->dwAspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
  if (format->lindex != -1) return DV_E_LINDEX;
  *block = GetClipboardData(format->cfFormat);
  if (!*block) return DV_E_FORMATETC;
  // The first match wins: a request for TYMED_HGLOBAL | TYMED_ISTORAGE gets TYMED_HGLOBAL, even
  // when the block holds a storage.
  if (format->tymed & TYMED_HGLOBAL) *tymed = TYMED_HGLOBAL;
  else if (format->tymed & TYMED_ISTREAM) *tymed = TYMED_ISTREAM;
  else if ((format->tymed & TYMED_ISTORAGE) && StgIsStorageHGlobal(*block)) *tymed = TYMED_ISTORAGE;
  else return DV_E_TYMED;
  return S_OK;
}

// The medium is cleared first and its tymed set last, so a failure leaves it at TYMED_NULL with
// nothing to release.
HRESULT ClipboardData::GetData(FORMATETC* format, STGMEDIUM* medium) {
  if (!medium) return E_INVALIDARG;
  *medium = STGMEDIUM{};
  const ClipboardOpen clipboard;
  if (!clipboard.IsOpen()) return CLIPBRD_E_CANT_OPEN;
  HANDLE block = nullptr;
  DWORD tymed = TYMED_NULL;
  if (HRESULT hr = FindBlock(format, &block, &tymed); FAILED(hr)) return hr;
  if (tymed == TYMED_HGLOBAL) {
    medium->hGlobal = CopyOfGlobal(block);
    if (!medium->hGlobal) return E_OUTOFMEMORY;
  } else if (tymed == TYMED_ISTREAM) {
    HGLOBAL copy = CopyOfGlobal(block);
    if (!copy) return E_OUTOFMEMORY;
    // With TRUE the stream owns the copy and frees it on its last release; if no stream was made,
    // the copy is still ours to free.
    if (HRESULT hr = CreateStreamOnHGlobal(copy, TRUE, &medium->pstm); FAILED(hr)) {
      GlobalFree(copy);
      return hr;
    }
  } else if (HRESULT hr = StgOpenStorageOnHGlobal(block, kMemoryRoot, &medium->pstg); FAILED(hr)) {
    return hr;
  }
  medium->tymed = tymed;
  return S_OK;
}

HRESULT ClipboardData::GetDataHere(FORMATETC* format, STGMEDIUM* medium) {
  if (!medium || !format) return E_INVALIDARG;
  if (medium->tymed != TYMED_HGLOBAL && medium->tymed != TYMED_ISTREAM && medium->tymed != TYMED_ISTORAGE)
    return DV_E_TYMED;
  // The caller's medium decides, not the format's mask: with TYMED_HGLOBAL | TYMED_ISTREAM in the
  // format and a stream in the medium, FindBlock must choose the stream. The copy leaves the
  // caller's format unchanged.
  FORMATETC asked = *format;
  asked.tymed = medium->tymed;
  const ClipboardOpen clipboard;
  if (!clipboard.IsOpen()) return CLIPBRD_E_CANT_OPEN;
  HANDLE block = nullptr;
  DWORD tymed = TYMED_NULL;
  if (HRESULT hr = FindBlock(&asked, &block, &tymed); FAILED(hr)) return hr;
  if (tymed == TYMED_HGLOBAL) return CopyBlockInto(block, medium->hGlobal);
  if (tymed == TYMED_ISTREAM) return WriteBlockTo(block, medium->pstm);
  if (!medium->pstg) return E_INVALIDARG;
  com::Ref<IStorage> source;
  HRESULT hr = StgOpenStorageOnHGlobal(block, kMemoryRoot, source.put());
  // Nothing is excluded, so the whole content is copied into the caller's storage.
  return SUCCEEDED(hr) ? source->CopyTo(0, nullptr, nullptr, medium->pstg) : hr;
}

// Uses the same lookup as GetData, but a clipboard that cannot be opened gives CLIPBRD_E_CANT_OPEN
// even if the format is there.
HRESULT ClipboardData::QueryGetData(FORMATETC* format) {
  const ClipboardOpen clipboard;
  if (!clipboard.IsOpen()) return CLIPBRD_E_CANT_OPEN;
  HANDLE block = nullptr;
  DWORD tymed = TYMED_NULL;
  return FindBlock(format, &block, &tymed);
}

HRESULT ClipboardData::GetCanonicalFormatEtc(FORMATETC* format, FORMATETC* canonical) {
  return CanonicalFormat(format, canonical);
}

HRESULT ClipboardData::SetData(FORMATETC*, STGMEDIUM*, BOOL) { return E_NOTIMPL; }

HRESULT ClipboardData::EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (direction != DATADIR_GET) return E_NOTIMPL;
  const ClipboardOpen clipboard;
  if (!clipboard.IsOpen()) return CLIPBRD_E_CANT_OPEN;
  std::vector<FORMATETC> formats;
  // Zero starts the walk, each format leads to the next, and zero ends it.
  for (UINT format = EnumClipboardFormats(0); format != 0; format = EnumClipboardFormats(format)) {
    // The same test as in FindBlock, so TYMED_ISTORAGE is listed just where a request for it can
    // be met.
    const bool storage = StgIsStorageHGlobal(GetClipboardData(format));
    formats.push_back(ContentFormat(static_cast<CLIPFORMAT>(format), storage ? kByteMedia | TYMED_ISTORAGE : kByteMedia));
  }
  // The enumerator takes over the finished list, so it needs no open clipboard and does not follow
  // later changes.
  FormatEnum* made = FormatEnum::Create(std::move(formats));
  if (!made) return E_OUTOFMEMORY;
  *out = made;
  return S_OK;
}

HRESULT ClipboardData::DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) { return OLE_E_ADVISENOTSUPPORTED; }
HRESULT ClipboardData::DUnadvise(DWORD) { return OLE_E_ADVISENOTSUPPORTED; }
HRESULT ClipboardData::EnumDAdvise(IEnumSTATDATA**) { return OLE_E_ADVISENOTSUPPORTED; }

}  // namespace storage::detail
