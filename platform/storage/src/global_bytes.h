// The bytes of a stream on a global memory block: the block's size is the stream's.
#pragma once

#include "stream_bytes.h"

namespace storage::detail {

class GlobalBytes final : public StreamBytes {
 public:
  GlobalBytes(HGLOBAL block, bool freeWithStream) : block_(block), freeWithStream_(freeWithStream) {}
  ~GlobalBytes() override;
  ULONGLONG Size() const override;
  const BYTE* Data() const override;
  BYTE* MutableData() override;
  HRESULT Resize(ULONGLONG size) override;
  HRESULT FillStat(STATSTG* stat, DWORD flags, DWORD mode) const override;
  HGLOBAL GlobalBlock() const override { return block_; }

 private:
  HGLOBAL block_;
  bool freeWithStream_;
};

}  // namespace storage::detail
