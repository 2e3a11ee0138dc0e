// What a stream object reads and writes: the bytes of a stream element of a storage, or a
// global memory block. Clones of a stream share one.
#pragma once

#include <memory>

#include "storage/storage.h"

namespace storage::detail {

class StreamObject;

// Streams stop short of 4 GB, the compound file's limit.
inline constexpr ULONGLONG kMaxStreamSize = 0xFFFFFFFFull;

class StreamBytes {
 public:
  virtual ~StreamBytes() = default;
  virtual ULONGLONG Size() const = 0;
  virtual const BYTE* Data() const = 0;
  // Writable bytes for as long as the size stays (STG_E_... when the stream is gone).
  virtual BYTE* MutableData() = 0;
  // S_OK, STG_E_INSUFFICIENTMEMORY or STG_E_MEDIUMFULL.
  virtual HRESULT Resize(ULONGLONG size) = 0;
  virtual HRESULT FillStat(STATSTG* stat, DWORD flags, DWORD mode) const = 0;
  // The element's storage is told that a change was made (a direct root writes it out).
  virtual void Changed() {}
  virtual void Opened(StreamObject*) {}
  virtual void Closed(StreamObject*) {}
  virtual HGLOBAL GlobalBlock() const { return nullptr; }
  // The bytes as one shared block that a write leaves as it is (copying them first); null
  // when they are not kept so.
  virtual std::shared_ptr<const void> SharedBlock() const { return nullptr; }
};

}  // namespace storage::detail
