#include "large_work_blocks.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <new>

#include "fresh_pages.h"

namespace solvekit {

LargeWorkBlocks& LargeWorkBlocks::Shared() {
  static auto* blocks = new LargeWorkBlocks;
  return *blocks;
}

void* LargeWorkBlocks::Take(std::size_t bytes) {
  const std::size_t size = BlockBytes(bytes);
  std::lock_guard lock(mutex_);
  if (auto it = kept_.find(size); it != kept_.end() && !it->second.empty()) {
    const Kept kept = it->second.back();
    it->second.pop_back();
    if (kept.inMemory) keptBytes_ -= size;
    return kept.block;
  }
  return Cut(size);
}

void LargeWorkBlocks::Give(void* block, std::size_t bytes) noexcept {
  if (!block) return;
  const std::size_t size = BlockBytes(bytes);
  std::lock_guard lock(mutex_);
  bool inMemory = keptBytes_ + size <= kKeptBytes;
  // Failing to let the pages go only keeps them in memory.
  if (!inMemory) inMemory = madvise(block, size, MADV_DONTNEED) != 0;
  if (inMemory) keptBytes_ += size;
  try {
    kept_[size].push_back({block, inMemory});
  } catch (...) {
    // No room to keep it: its addresses are lost to the solver, its pages go.
    if (inMemory) keptBytes_ -= size;
    madvise(block, size, MADV_DONTNEED);
  }
}

// A region is mapped a huge page longer than it needs and trimmed to start on a huge page;
// what is left of the last one is never written, so costs no memory.
void* LargeWorkBlocks::Cut(std::size_t size) {
  if (static_cast<std::size_t>(end_ - next_) < size) {
    const std::size_t region = std::max(kRegion, (size + kHugePage - 1) & ~(kHugePage - 1));
    void* mapped = mmap(nullptr, region + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + kHugePage - 1) & ~(kHugePage - 1);
    if (aligned > start) munmap(mapped, aligned - start);
    if (const std::uintptr_t tail = start + kHugePage - aligned) munmap(reinterpret_cast<void*>(aligned + region), tail);
    AskForHugePages(reinterpret_cast<void*>(aligned), region);
    next_ = reinterpret_cast<char*>(aligned);
    end_ = next_ + region;
  }
  void* block = next_;
  next_ += size;
  return block;
}

}  // namespace solvekit
