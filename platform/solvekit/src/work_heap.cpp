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

// The first room holds all the buffers of a small sketch's solve, mapped in small pages at
// once; each next one doubles, up to two huge pages, those faulted when first written.
constexpr std::size_t kFirstRoom = std::size_t{128} << 10;
constexpr std::size_t kLargestRoom = 2 * kHugePage;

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
  if (static_cast<std::size_t>(end_ - next_) < size) MapRoom(size);
  void* block = next_;
  next_ += size;
  return block;
}

// A room of a huge page or more is mapped with a huge page's worth to spare and trimmed to
// start on a huge page; a smaller one is left in small pages.
void WorkHeap::MapRoom(std::size_t least) {
  std::size_t room = room_ == 0 ? kFirstRoom : std::min(2 * room_, kLargestRoom);
  while (room < least) room *= 2;
  room_ = room;
  const bool huge = room >= kHugePage;
  const std::size_t spare = huge ? kHugePage : 0;
  // A small room is mapped whole at once: one call costs less than a fault per page, and a
  // fresh small room is filled nearly whole by the buffers of a small solve.
  const int populate = huge ? 0 : MAP_POPULATE;
  void* mapped = mmap(nullptr, room + spare, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | populate, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  const auto start = reinterpret_cast<std::uintptr_t>(mapped);
  const std::uintptr_t aligned = huge ? (start + kHugePage - 1) & ~(kHugePage - 1) : start;
  if (aligned > start) munmap(mapped, aligned - start);
  if (const std::uintptr_t tail = start + room + spare - (aligned + room)) munmap(reinterpret_cast<void*>(aligned + room), tail);
  if (huge) AskForHugePages(reinterpret_cast<void*>(aligned), room);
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
  end_ = next_ + room;
}

}  // namespace solvekit
