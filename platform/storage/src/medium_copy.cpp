/*
 * Copies transfer data from block to block or from stream to stream, with CopyOfGlobal allocating
 * a block of the source's size and leaving the copying, and the check that it fits, to
 * CopyBlockInto.
 */
#include "storage/medium_copy.h"

#include <cstring>

#include "com/ref.h"

namespace storage {

HGLOBAL CopyOfGlobal(HGLOBAL block) {
  HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, GlobalSize(block));
  if (copy && FAILED(CopyBlockInto(block, copy))) {
    GlobalFree(copy);
    return nullptr;
  }
  return copy;
}

HRESULT CopyBlockInto(HGLOBAL block, HGLOBAL target) {
  const SIZE_T size = GlobalSize(block);
  // A target larger than the source is accepted; its bytes past size keep what they held.
  if (!target || GlobalSize(target) < size) return STG_E_MEDIUMFULL;
  if (size > 0) {
    std::memcpy(GlobalLock(target), GlobalLock(block), size);
    GlobalUnlock(block);
  }
  GlobalUnlock(target);
  return S_OK;
}

HRESULT CopyStreamFromStart(IStream* stream, IStream* target) {
  if (!stream || !target) return E_INVALIDARG;
  com::Ref<IStream> reader;
  ULARGE_INTEGER all{};
  all.QuadPart = ~0ULL;
  // The clone has a seek position of its own, so the caller's stream stays where it was.
  HRESULT hr = stream->Clone(reader.put());
  if (SUCCEEDED(hr)) hr = reader->Seek(LARGE_INTEGER{}, STREAM_SEEK_SET, nullptr);
  return SUCCEEDED(hr) ? reader->CopyTo(target, all, nullptr, nullptr) : hr;
}

HRESULT CanonicalFormat(const FORMATETC* format, FORMATETC* canonical) {
  if (!format || !canonical) return E_INVALIDARG;
  *canonical = *format;
  canonical->ptd = nullptr;
  return DATA_S_SAMEFORMATETC;
}

}  // namespace storage
