#include "node_bytes.h"

#include <new>

namespace storage::detail {

HRESULT NodeBytes::Resize(ULONGLONG size) {
  if (size > kMaxStreamSize) return STG_E_MEDIUMFULL;
  try {
    node_->MutableBytes().resize(static_cast<size_t>(size));
  } catch (const std::bad_alloc&) {
    return STG_E_INSUFFICIENTMEMORY;
  }
  return S_OK;
}

}  // namespace storage::detail
