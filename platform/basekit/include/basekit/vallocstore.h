// VexVAllocStore: hands out memory of any size from large blocks and frees it all at once
// when it is destroyed; for many small nodes that live and die together.
#pragma once

#include <cstddef>
#include <vector>

class VexVAllocStore {
 public:
  explicit VexVAllocStore(std::size_t blockSize = 65536) : blockSize_(blockSize) {}
  ~VexVAllocStore() { FreeAll(); }
  VexVAllocStore(const VexVAllocStore&) = delete;
  VexVAllocStore& operator=(const VexVAllocStore&) = delete;

  // bytes of memory aligned to 16 bytes, from the current block or a new one; a request
  // larger than the block size gets a block of its own. Null when memory runs out.
  void* Alloc(std::size_t bytes);
  // Frees every block; what Alloc handed out is gone.
  void FreeAll();

  std::size_t BlockCount() const { return blocks_.size(); }
  std::size_t BlockSize() const { return blockSize_; }

 private:
  std::size_t blockSize_;
  std::vector<void*> blocks_;
  std::size_t used_ = 0;      // bytes taken from the last block
  std::size_t capacity_ = 0;  // bytes in the last block
};
