#include "global_bytes.h"

#include <new>

namespace storage::detail {

GlobalBytes::~GlobalBytes() {
  if (freeWithStream_) GlobalFree(block_);
}

ULONGLONG GlobalBytes::Size() const { return GlobalSize(block_); }

// The block stays where it is until it is resized, so its address outlives the lock.
const BYTE* GlobalBytes::Data() const {
  auto* bytes = static_cast<const BYTE*>(GlobalLock(block_));
  GlobalUnlock(block_);
  return bytes;
}

BYTE* GlobalBytes::MutableData() { return const_cast<BYTE*>(Data()); }

HRESULT GlobalBytes::Resize(ULONGLONG size) {
  if (size > kMaxStreamSize) return STG_E_MEDIUMFULL;
  try {
    return GlobalReAlloc(block_, size, GMEM_MOVEABLE) ? S_OK : STG_E_MEDIUMFULL;
  } catch (const std::bad_alloc&) {
    return STG_E_INSUFFICIENTMEMORY;
  }
}

HRESULT GlobalBytes::FillStat(STATSTG* stat, DWORD flags, DWORD mode) const {
  if (!stat) return STG_E_INVALIDPOINTER;
  *stat = STATSTG{};
  (void)flags;  // a stream on memory has no name
  stat->type = STGTY_STREAM;
  stat->cbSize.QuadPart = Size();
  stat->grfMode = mode;
  return S_OK;
}

}  // namespace storage::detail
