/*
 * Carves 16-byte-aligned pieces one after another from larger blocks, which are released together
 * by FreeAll.
 */
#include "basekit/vallocstore.h"

#include <new>

namespace {
constexpr std::size_t kStoreAlignment = 16;
}

void* VexVAllocStore::Alloc(std::size_t bytes) {
  // Rounds up to a multiple of 16, so 3 becomes 16; a sum that wraps comes out below bytes and is
  // refused.
  std::size_t rounded = (bytes + kStoreAlignment - 1) & ~(kStoreAlignment - 1);
  if (rounded < bytes) return nullptr;
  // Only the newest block is carved, so a new one abandons its predecessor's tail.
  if (blocks_.empty() || capacity_ - used_ < rounded) {
    std::size_t size = rounded > blockSize_ ? rounded : blockSize_;
    void* block = ::operator new(size, std::align_val_t{kStoreAlignment}, std::nothrow);
    if (!block) return nullptr;
    blocks_.push_back(block);
    used_ = 0;
    capacity_ = size;
  }
  void* memory = static_cast<char*>(blocks_.back()) + used_;
  used_ += rounded;
  return memory;
}

void VexVAllocStore::FreeAll() {
  for (void* block : blocks_) ::operator delete(block, std::align_val_t{kStoreAlignment});
  blocks_.clear();
  used_ = capacity_ = 0;
}
