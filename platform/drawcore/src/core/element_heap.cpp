#include "element_heap.h"

#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <mutex>
#include <new>

namespace drawcore::element_heap {
namespace {

constexpr std::size_t kStep = 16;
constexpr std::uintptr_t kHugePage = std::uintptr_t{1} << 21;
// Mappings start at 2 MB and double up to 64 MB as the elements grow in number.
constexpr std::size_t kFirstMapping = std::size_t{1} << 21;
constexpr std::size_t kLargestMapping = std::size_t{1} << 26;

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer checks the ordinary heap's blocks alone: every element comes from it.
constexpr bool kPools = false;
#else
constexpr bool kPools = true;
#endif

struct FreeSlot {
  FreeSlot* next;
};

class Heap {
 public:
  void* Take(std::size_t size) {
    std::lock_guard<std::mutex> lock(mutex_);
    FreeSlot*& free = free_[size / kStep - 1];
    if (FreeSlot* slot = free) {
      free = slot->next;
      return slot;
    }
    if (static_cast<std::size_t>(end_ - next_) < size) Map();
    void* memory = next_;
    next_ += size;
    return memory;
  }

  void GiveBack(void* memory, std::size_t size) {
    std::lock_guard<std::mutex> lock(mutex_);
    Keep(memory, size);
  }

 private:
  void Keep(void* memory, std::size_t size) {
    FreeSlot*& free = free_[size / kStep - 1];
    free = ::new (memory) FreeSlot{free};
  }

  // A fresh mapping, aligned to a huge page so that every page of it can be one; what was
  // left of the last one is kept as a free slot of its size.
  void Map() {
    const std::size_t bytes = std::min(std::max(kFirstMapping, mapped_), kLargestMapping);
    void* memory = mmap(nullptr, bytes + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(memory);
    const std::uintptr_t aligned = (start + kHugePage - 1) & ~(kHugePage - 1);
    if (aligned > start) munmap(memory, aligned - start);
    munmap(reinterpret_cast<void*>(aligned + bytes), start + kHugePage - aligned);
#ifdef MADV_HUGEPAGE
    madvise(reinterpret_cast<void*>(aligned), bytes, MADV_HUGEPAGE);
#endif
    if (const std::size_t rest = static_cast<std::size_t>(end_ - next_); rest >= kStep)
      Keep(next_, std::min(rest, kLargestPooled));
    mapped_ += bytes;
    next_ = reinterpret_cast<char*>(aligned);
    end_ = next_ + bytes;
  }

  std::mutex mutex_;
  std::array<FreeSlot*, kLargestPooled / kStep> free_{};
  char* next_ = nullptr;
  char* end_ = nullptr;
  std::size_t mapped_ = 0;
};

// Never destroyed: elements may go while the process ends.
Heap& TheHeap() {
  static Heap* heap = new Heap;
  return *heap;
}

std::size_t Rounded(std::size_t bytes) { return (std::max<std::size_t>(bytes, 1) + kStep - 1) / kStep * kStep; }

bool Pooled(std::size_t bytes) { return kPools && bytes <= kLargestPooled; }

}  // namespace

void* Take(std::size_t bytes) {
  if (!Pooled(bytes)) return ::operator new(bytes);
  return TheHeap().Take(Rounded(bytes));
}

void GiveBack(void* memory, std::size_t bytes) noexcept {
  if (!memory) return;
  if (!Pooled(bytes)) return ::operator delete(memory);
  TheHeap().GiveBack(memory, Rounded(bytes));
}

}  // namespace drawcore::element_heap
