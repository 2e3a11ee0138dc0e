#include "solvekit/work_heap.h"

#include <sys/mman.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <new>

#include "fresh_pages.h"
#include "large_work_blocks.h"

namespace solvekit {
namespace {

#ifdef __SANITIZE_ADDRESS__
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

// The first room holds all the buffers of a small sketch's solve, in small pages; each next
// one doubles, up to two huge pages, those faulted when first written.
constexpr std::size_t kFirstRoom = std::size_t{128} << 10;
constexpr std::size_t kLargestRoom = 2 * kHugePage;
// A small room's pages are mapped an eighth of the room at a time, 16 KB at least, as blocks
// are cut from it: one call costs less than a fault per page, and pages no block reaches
// are never mapped.
constexpr std::size_t kLeastMappedAhead = std::size_t{16} << 10;

// Maps the pages from mapped up to past next for writing, to a multiple of ahead (a power of
// two, as rooms are) or end; gives the new end of what is mapped.
char* MapUpTo(char* mapped, char* next, char* end, std::size_t ahead) {
  const auto from = reinterpret_cast<std::uintptr_t>(mapped);
  const auto to = std::min((reinterpret_cast<std::uintptr_t>(next) + ahead - 1) & ~(ahead - 1),
                           reinterpret_cast<std::uintptr_t>(end));
#ifdef MADV_POPULATE_WRITE
  // A failure (an older kernel) only leaves the pages to fault as they would have.
  madvise(mapped, to - from, MADV_POPULATE_WRITE);
#endif
  return reinterpret_cast<char*>(to);
}

}  // namespace

// The heap lies at the start of its first room, whose first pages a solve maps anyway: it
// takes no block of the C++ heap, which would be a fresh page of its own as often as not.
WorkHeap& WorkHeap::Shared() {
  static WorkHeap* heap = InFirstRoom();
  return *heap;
}

WorkHeap* WorkHeap::InFirstRoom() {
  char* room = static_cast<char*>(MapFresh(kFirstRoom));
  char* const next = room + (sizeof(WorkHeap) + kSmallest - 1) / kSmallest * kSmallest;
  // Its pages are mapped as those of a first block would be, before it is written.
  char* const mapped = MapUpTo(room, next, room + kFirstRoom, kLeastMappedAhead);
  auto* heap = new (room) WorkHeap;
  heap->room_ = kFirstRoom;
  heap->next_ = next;
  heap->end_ = room + kFirstRoom;
  heap->mapped_ = mapped;
  return heap;
}

void* WorkHeap::MapFresh(std::size_t bytes) {
  void* mapped = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  return mapped;
}

int WorkHeap::ClassOf(std::size_t bytes) {
  if (bytes <= 4 * kSmallest) return bytes <= kSmallest ? 0 : static_cast<int>((bytes + kSmallest - 1) / kSmallest) - 1;
  // bytes lies in (2^e, 2^(e+1)], cut into four steps of 2^(e-2).
  const int e = static_cast<int>(std::bit_width(bytes - 1)) - 1;
  const std::size_t step = std::size_t{1} << (e - 2);
  const auto k = static_cast<int>((bytes - (std::size_t{1} << e) + step - 1) / step);
  return 4 + 4 * (e - 8) + k - 1;
}

std::size_t WorkHeap::SizeOf(int c) {
  if (c < 4) return kSmallest * static_cast<std::size_t>(c + 1);
  const int e = 8 + (c - 4) / 4;
  return (std::size_t{1} << e) + static_cast<std::size_t>((c - 4) % 4 + 1) * (std::size_t{1} << (e - 2));
}

void* WorkHeap::Allocate(std::size_t bytes) {
  if (kSanitized) return ::operator new(bytes, std::align_val_t{kSmallest});
  if (bytes > kLargest) return LargeWorkBlocks::Shared().Take(bytes);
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
  if (kSanitized) return ::operator delete(block, std::align_val_t{kSmallest});
  if (bytes > kLargest) return LargeWorkBlocks::Shared().Give(block, bytes);
  const int c = ClassOf(bytes);
  std::lock_guard lock(mutex_);
  // The block cut last goes back to the room: a solve's short-lived buffers, given back in
  // the order opposite to their taking, leave room for the next ones of any size.
  if (auto* start = static_cast<char*>(block); start + SizeOf(c) == next_ && start >= end_ - room_) {
    next_ = start;
    return;
  }
  *static_cast<void**>(block) = free_[c];
  free_[c] = block;
}

void* WorkHeap::Carve(int c) {
  const std::size_t size = SizeOf(c);
  if (static_cast<std::size_t>(end_ - next_) < size) MapRoom(size);
  void* block = next_;
  next_ += size;
  if (next_ > mapped_) MapAhead();
  return block;
}

void WorkHeap::MapAhead() { mapped_ = MapUpTo(mapped_, next_, end_, std::max(room_ / 8, kLeastMappedAhead)); }

// A room of a huge page or more is mapped with a huge page's worth to spare and trimmed to
// start on a huge page; a smaller one is left in small pages.
void WorkHeap::MapRoom(std::size_t least) {
  std::size_t room = std::min(2 * room_, kLargestRoom);
  while (room < least) room *= 2;
  room_ = room;
  const bool huge = room >= kHugePage;
  const std::size_t spare = huge ? kHugePage : 0;
  void* mapped = MapFresh(room + spare);
  const auto start = reinterpret_cast<std::uintptr_t>(mapped);
  const std::uintptr_t aligned = huge ? (start + kHugePage - 1) & ~(kHugePage - 1) : start;
  if (aligned > start) munmap(mapped, aligned - start);
  if (const std::uintptr_t tail = start + room + spare - (aligned + room)) munmap(reinterpret_cast<void*>(aligned + room), tail);
  if (huge) AskForHugePages(reinterpret_cast<void*>(aligned), room);
  // What is left of the last room is cut into blocks, largest first: its offsets stay
  // multiples of the smallest block, so every block keeps the smallest's alignment.
  for (int c = kClasses - 1; c >= 0; --c) {
    const std::size_t size = SizeOf(c);
    for (; static_cast<std::size_t>(end_ - next_) >= size; next_ += size) {
      *reinterpret_cast<void**>(next_) = free_[c];
      free_[c] = next_;
    }
  }
  next_ = reinterpret_cast<char*>(aligned);
  end_ = next_ + room;
  // A huge room's pages fault a huge page at a time.
  mapped_ = huge ? end_ : next_;
}

}  // namespace solvekit
