#include "globalheap.h"

#include <algorithm>

namespace win::detail {

GlobalHeap& GlobalHeap::Instance() {
  static GlobalHeap* heap = new GlobalHeap;  // never destroyed: sessions may free into it at exit
  return *heap;
}

HGLOBAL GlobalHeap::Alloc(UINT flags, std::size_t bytes) {
  auto block = std::make_unique<GlobalBlock>();
  block->size = bytes;
  block->bytes.assign(std::max<std::size_t>(bytes, 1), 0);  // zeroed whether GMEM_ZEROINIT or not
  HGLOBAL handle = block.get();
  blocks_.emplace(handle, std::move(block));
  return handle;
}

GlobalBlock* GlobalHeap::Find(HGLOBAL handle) {
  auto at = blocks_.find(handle);
  return at == blocks_.end() ? nullptr : at->second.get();
}

bool GlobalHeap::Free(HGLOBAL handle) { return blocks_.erase(handle) > 0; }

}  // namespace win::detail
