#include "node_bytes.h"

#include <cstring>
#include <new>

namespace storage::detail {

HRESULT NodeBytes::Resize(ULONGLONG size) {
  if (size > kMaxStreamSize) return STG_E_MEDIUMFULL;
  try {
    Bytes& bytes = node_->MutableBytes();
    const size_t before = bytes.size();
    bytes.resize(static_cast<size_t>(size));
    // A stream grown past what was written reads as zeros there.
    if (bytes.size() > before) std::memset(bytes.data() + before, 0, bytes.size() - before);
  } catch (const std::bad_alloc&) {
    return STG_E_INSUFFICIENTMEMORY;
  }
  return S_OK;
}

}  // namespace storage::detail
