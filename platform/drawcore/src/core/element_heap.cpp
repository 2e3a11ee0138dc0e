#include "drawcore/element_heap.h"

#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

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

// Pages of a mapping to fault in.
struct PageSpan {
  char* start;
  std::size_t bytes;
};

// The first huge page boundary at or above n (an address or a size).
std::uintptr_t HugePageAbove(std::uintptr_t n) { return (n + kHugePage - 1) & ~(kHugePage - 1); }

char* HugePageAbove(char* at) { return reinterpret_cast<char*>(HugePageAbove(reinterpret_cast<std::uintptr_t>(at))); }

class Heap {
 public:
  void* Take(std::size_t size) {
    std::lock_guard<std::mutex> lock(mutex_);
    FreeSlot*& free = free_[size / kStep - 1];
    void* memory = free;
    if (memory) {
      free = free->next;
      freeBytes_ -= size;
    } else {
      if (Rest() < size) Map();
      memory = next_;
      next_ += size;
    }
    held_ += size;
    return memory;
  }

  void GiveBack(void* memory, std::size_t size) {
    std::lock_guard<std::mutex> lock(mutex_);
    held_ -= size;
    Keep(memory, size);
  }

  void MakeRoom(std::size_t bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    StopFaulting();
    if (!kPools || bytes < freeBytes_ + kSmallestRoom) return;
    std::size_t wanted = bytes - freeBytes_;
    std::vector<PageSpan> spans;
    // The page the next element goes to is in use already.
    if (char* from = HugePageAbove(next_); from < end_)
      spans.push_back({from, std::min(static_cast<std::size_t>(end_ - from), wanted)});
    wanted -= std::min(wanted, Rest());
    if (wanted > 0 && MapAhead(wanted)) spans.push_back({ahead_, aheadBytes_});
    FaultIn(std::move(spans));
  }

  void StopMakingRoom() {
    std::lock_guard<std::mutex> lock(mutex_);
    StopFaulting();
  }

  Usage Used() {
    std::lock_guard<std::mutex> lock(mutex_);
    return {held_, freeBytes_, mapped_ + aheadBytes_};
  }

 private:
  std::size_t Rest() const { return static_cast<std::size_t>(end_ - next_); }

  void Keep(void* memory, std::size_t size) {
    FreeSlot*& free = free_[size / kStep - 1];
    free = ::new (memory) FreeSlot{free};
    freeBytes_ += size;
  }

  // The next mapping to fill: the room made ahead, or a fresh one; what was left of the last
  // one is kept as a free slot of its size.
  void Map() {
    std::size_t bytes = std::min(std::max(kFirstMapping, mapped_), kLargestMapping);
    char* fresh = nullptr;
    if (ahead_) {
      bytes = std::exchange(aheadBytes_, 0);
      fresh = std::exchange(ahead_, nullptr);
    } else {
      fresh = FreshMapping(bytes);
      if (!fresh) throw std::bad_alloc();
    }
    if (const std::size_t rest = Rest(); rest >= kStep) Keep(next_, std::min(rest, kLargestPooled));
    mapped_ += bytes;
    next_ = fresh;
    end_ = next_ + bytes;
  }

  // A mapping of bytes aligned to a huge page, so that every page of it can be one; null when
  // there is no memory for it.
  static char* FreshMapping(std::size_t bytes) {
    void* memory = mmap(nullptr, bytes + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(memory);
    const std::uintptr_t aligned = HugePageAbove(start);
    if (aligned > start) munmap(memory, aligned - start);
    munmap(reinterpret_cast<void*>(aligned + bytes), start + kHugePage - aligned);
#ifdef MADV_HUGEPAGE
    madvise(reinterpret_cast<void*>(aligned), bytes, MADV_HUGEPAGE);
#endif
    return reinterpret_cast<char*>(aligned);
  }

  // The mapping filled after the present one holds at least bytes: one made before that is
  // too small, never handed out from, goes. False when there is no memory for it.
  bool MapAhead(std::size_t bytes) {
    bytes = HugePageAbove(bytes);
    if (ahead_ && aheadBytes_ >= bytes) return true;
    if (ahead_) munmap(ahead_, aheadBytes_);
    ahead_ = FreshMapping(bytes);
    aheadBytes_ = ahead_ ? bytes : 0;
    return ahead_ != nullptr;
  }

  // Faults the spans' pages in, writable, on another thread, a huge page at a time so that
  // the process's mappings are never held for long; their content stays as it is (zero, or
  // what an element wrote already). Without the thread the elements fault them in themselves.
  void FaultIn(std::vector<PageSpan> spans) {
#ifdef MADV_POPULATE_WRITE
    if (spans.empty()) return;
    stop_.store(false, std::memory_order_relaxed);
    try {
      faulting_ = std::thread([this, spans = std::move(spans)] {
        for (const PageSpan& span : spans)
          for (std::size_t at = 0; at < span.bytes; at += kHugePage)
            if (stop_.load(std::memory_order_relaxed) ||
                madvise(span.start + at, std::min(kHugePage, span.bytes - at), MADV_POPULATE_WRITE) != 0)
              return;
      });
    } catch (const std::system_error&) {
    }
#endif
  }

  void StopFaulting() {
    if (!faulting_.joinable()) return;
    stop_.store(true, std::memory_order_relaxed);
    faulting_.join();
  }

  std::mutex mutex_;
  std::array<FreeSlot*, kLargestPooled / kStep> free_{};
  char* next_ = nullptr;
  char* end_ = nullptr;
  std::size_t mapped_ = 0;  // the mappings filled or filling, not the one ahead
  std::size_t held_ = 0;
  std::size_t freeBytes_ = 0;
  char* ahead_ = nullptr;
  std::size_t aheadBytes_ = 0;
  std::thread faulting_;
  std::atomic<bool> stop_{false};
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

void MakeRoom(std::size_t bytes) { TheHeap().MakeRoom(bytes); }

void StopMakingRoom() noexcept { TheHeap().StopMakingRoom(); }

Usage Used() { return TheHeap().Used(); }

}  // namespace drawcore::element_heap
