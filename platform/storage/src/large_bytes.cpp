#include "large_bytes.h"

#include <sys/mman.h>

#include <cstdint>

namespace storage::detail {
namespace {

// Below this a buffer comes from the ordinary heap: a mapping of its own costs more than
// the faults it saves.
constexpr std::size_t kMappedFrom = std::size_t{1} << 20;
constexpr std::uintptr_t kHugePage = std::uintptr_t{1} << 21;

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer checks the heap's blocks alone: every buffer comes from it.
constexpr bool kMaps = false;
#else
constexpr bool kMaps = true;
#endif

bool Mapped(std::size_t count) { return kMaps && count >= kMappedFrom; }

// The huge pages that lie wholly inside the mapping.
void AskForHugePages(void* bytes, std::size_t count) {
#ifdef MADV_HUGEPAGE
  const auto start = reinterpret_cast<std::uintptr_t>(bytes);
  const std::uintptr_t first = (start + kHugePage - 1) & ~(kHugePage - 1);
  const std::uintptr_t last = (start + count) & ~(kHugePage - 1);
  if (first < last) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#endif
}

}  // namespace

void* TakeLargeBytes(std::size_t count) {
  if (!Mapped(count)) return ::operator new(count);
  void* bytes = mmap(nullptr, count, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (bytes == MAP_FAILED) throw std::bad_alloc();
  AskForHugePages(bytes, count);
  return bytes;
}

void GiveBackLargeBytes(void* bytes, std::size_t count) noexcept {
  if (!Mapped(count)) return ::operator delete(bytes);
  munmap(bytes, count);
}

}  // namespace storage::detail
