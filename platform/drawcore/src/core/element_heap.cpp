#include "element_heap.h"

#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <utility>

namespace drawcore::element_heap {
namespace {

constexpr std::size_t kStep = 16;
constexpr std::uintptr_t kHugePage = std::uintptr_t{1} << 21;
// Mappings start at 2 MB and double up to 64 MB as the elements grow in number.
constexpr std::size_t kFirstMapping = std::size_t{1} << 21;
constexpr std::size_t kLargestMapping = std::size_t{1} << 26;
// A mapping this large (a drawing of some hundred thousand elements) is made one mapping
// ahead and faulted in by a thread of its own: the first touch of fresh memory is most of the
// cost of making a large drawing's elements. Below it, the thread would only compete with
// what the process does next.
constexpr std::size_t kPopulatedMapping = kLargestMapping;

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

  // The next mapping to fill (the one made ahead, if any); what was left of the last one is
  // kept as a free slot of its size. When the mapping after it is large, it is made now and
  // faulted in on another thread while this one fills.
  void Map() {
    const std::size_t bytes = NextMappingBytes();
    char* fresh = ahead_ ? std::exchange(ahead_, nullptr) : FreshMapping(bytes);
    if (!fresh) throw std::bad_alloc();
    if (const std::size_t rest = static_cast<std::size_t>(end_ - next_); rest >= kStep)
      Keep(next_, std::min(rest, kLargestPooled));
    mapped_ += bytes;
    next_ = fresh;
    end_ = next_ + bytes;
    if (const std::size_t after = NextMappingBytes(); after >= kPopulatedMapping) {
      ahead_ = FreshMapping(after);
      if (ahead_) PopulateAside(ahead_, after);
    }
  }

  // The size of the next mapping.
  std::size_t NextMappingBytes() const { return std::min(std::max(kFirstMapping, mapped_), kLargestMapping); }

  // A mapping of bytes aligned to a huge page, so that every page of it can be one; null when
  // there is no memory for it.
  static char* FreshMapping(std::size_t bytes) {
    void* memory = mmap(nullptr, bytes + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(memory);
    const std::uintptr_t aligned = (start + kHugePage - 1) & ~(kHugePage - 1);
    if (aligned > start) munmap(memory, aligned - start);
    munmap(reinterpret_cast<void*>(aligned + bytes), start + kHugePage - aligned);
#ifdef MADV_HUGEPAGE
    madvise(reinterpret_cast<void*>(aligned), bytes, MADV_HUGEPAGE);
#endif
    return reinterpret_cast<char*>(aligned);
  }

  // Faults the mapping's pages in, writable, on another thread: their content stays as it is
  // (zero or already written), so the elements need not wait for it, and a page they touch
  // first is faulted in by them. Without a thread or the call, they fault in every page. A
  // huge page at a time: the process's mappings are not held from changing for long. The
  // mapping is never unmapped, so the thread may outlive any use of it.
  static void PopulateAside(void* memory, std::size_t bytes) {
#ifdef MADV_POPULATE_WRITE
    try {
      std::thread([memory, bytes] {
        for (std::size_t at = 0; at < bytes; at += kHugePage)
          if (madvise(static_cast<char*>(memory) + at, kHugePage, MADV_POPULATE_WRITE) != 0) return;
      }).detach();
    } catch (const std::system_error&) {
    }
#endif
  }

  std::mutex mutex_;
  std::array<FreeSlot*, kLargestPooled / kStep> free_{};
  char* next_ = nullptr;
  char* end_ = nullptr;
  std::size_t mapped_ = 0;  // the mappings filled or filling, not the one ahead
  char* ahead_ = nullptr;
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
