// What every open of a storage or a stream checks of its mode the same way, a root or a child.
#pragma once

#include "storage/storage.h"

namespace storage::detail {

inline bool WantsWrite(DWORD mode) { return (mode & (STGM_WRITE | STGM_READWRITE)) != 0; }

// The sharing bits of a mode (STGM_SHARE_*).
inline DWORD ShareOf(DWORD mode) { return mode & 0x70; }

// One access (read, write or both, never the two bits together), and never create with convert.
inline HRESULT CheckAccessAndCreation(DWORD mode) {
  constexpr DWORD kAccessBits = 0x3;
  if ((mode & kAccessBits) == kAccessBits) return STG_E_INVALIDFLAG;
  if ((mode & STGM_CREATE) && (mode & STGM_CONVERT)) return STG_E_INVALIDFLAG;
  return S_OK;
}

}  // namespace storage::detail
