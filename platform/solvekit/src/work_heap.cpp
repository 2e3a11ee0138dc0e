#include "solvekit/work_heap.h"

#include <sys/mman.h>

#include <bit>
#include <cstdint>
#include <new>

#include "fresh_pages.h"

namespace solvekit {
namespace {

#ifdef __SANITIZE_ADDRESS__
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

constexpr std::size_t kRoom = 2 * kHugePage;  // two huge pages, each faulted when first written

}  // namespace

WorkHeap& WorkHeap::Shared() {
  static auto* heap = new WorkHeap;
  return *heap;
}

int WorkHeap::ClassOf(std::size_t bytes) {
  const std::size_t size = std::bit_ceil(bytes < kSmallest ? kSmallest : bytes);
  return std::countr_zero(size) - std::countr_zero(kSmallest);
}

void* WorkHeap::Allocate(std::size_t bytes) {
  if (kSanitized || bytes > kLargest) return ::operator new(bytes, std::align_val_t{kSmallest});
  const int c = ClassOf(bytes);
  std::lock_guard lock(mutex_);
  if (void* block = free_[c]) {
    free_[c] = *static_cast<void**>(block);
    return block;
  }
  return Carve(c);
}

void WorkHeap::Free(void* block, std::size_t bytes) noexcept {
  if (!block) return;
  if (kSanitized || bytes > kLargest) return ::operator delete(block, std::align_val_t{kSmallest});
  const int c = ClassOf(bytes);
  std::lock_guard lock(mutex_);
  *static_cast<void**>(block) = free_[c];
  free_[c] = block;
}

void* WorkHeap::Carve(int c) {
  const std::size_t size = kSmallest << c;
  if (static_cast<std::size_t>(end_ - next_) < size) MapRoom();
  void* block = next_;
  next_ += size;
  return block;
}

// The room is mapped with a huge page's worth to spare and trimmed to start on a huge page.
void WorkHeap::MapRoom() {
  void* mapped = mmap(nullptr, kRoom + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  const auto start = reinterpret_cast<std::uintptr_t>(mapped);
  const std::uintptr_t aligned = (start + kHugePage - 1) & ~(kHugePage - 1);
  if (aligned > start) munmap(mapped, aligned - start);
  if (const std::uintptr_t tail = start + kRoom + kHugePage - (aligned + kRoom)) munmap(reinterpret_cast<void*>(aligned + kRoom), tail);
  AskForHugePages(reinterpret_cast<void*>(aligned), kRoom);
  // What is left of the last room is cut into blocks, largest first: its offsets stay
  // multiples of the smallest block, so every block keeps the smallest's alignment.
  for (int c = kClasses - 1; c >= 0; --c) {
    const std::size_t size = kSmallest << c;
    for (; static_cast<std::size_t>(end_ - next_) >= size; next_ += size) {
      *reinterpret_cast<void**>(next_) = free_[c];
      free_[c] = next_;
    }
  }
  next_ = reinterpret_cast<char*>(aligned);
  end_ = next_ + kRoom;
}

}  // namespace solvekit
