#include "fresh_pages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace solvekit {
namespace {

// Below this many bytes a fault or two costs about what the call does.
constexpr std::size_t kFewestBytes = 8192;

std::uintptr_t PageSize() {
  static const auto size = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  return size;
}

// The huge page of x86-64 and of arm64 with small pages of 4 KB. Where huge pages are
// larger, or there are none, asking for them over such a range changes nothing.
constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;

// The huge pages wholly inside [begin, end) are asked for as such: one fault then maps
// what would take hundreds of small ones, and they hold nothing of a neighbour's. Where the
// system gives none, the pages stay small.
void AskForWholeHugePages(std::uintptr_t begin, std::uintptr_t end) {
#ifdef MADV_HUGEPAGE
  const std::uintptr_t first = (begin + kHugePage - 1) & ~(kHugePage - 1);
  const std::uintptr_t last = end & ~(kHugePage - 1);
  if (first < last) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
  (void)begin;
  (void)end;
#endif
}

}  // namespace

void AskForHugePages(const void* data, std::size_t bytes) {
  const auto start = reinterpret_cast<std::uintptr_t>(data);
  AskForWholeHugePages(start, start + bytes);
}

void MapForWriting(const void* data, std::size_t bytes) {
#ifdef MADV_POPULATE_WRITE
  if (bytes < kFewestBytes) return;
  // The pages the buffer shares with its neighbours are mapped too: they lie in the same
  // mapping, and mapping a page changes nothing it holds.
  const std::uintptr_t page = PageSize();
  const auto start = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t begin = start & ~(page - 1);
  const std::uintptr_t end = (start + bytes + page - 1) & ~(page - 1);
  AskForWholeHugePages(begin, end);
  // A failure (an older kernel) only leaves the pages to fault as they would have.
  madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
#else
  (void)data;
  (void)bytes;
#endif
}

}  // namespace solvekit
