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

}  // namespace

// A huge page holds nothing of a neighbour's when it lies wholly inside the buffer.
void AskForHugePages(const void* data, std::size_t bytes) {
#ifdef MADV_HUGEPAGE
  const auto start = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t first = (start + kHugePage - 1) & ~(kHugePage - 1);
  const std::uintptr_t last = (start + bytes) & ~(kHugePage - 1);
  if (first < last) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
  (void)data;
  (void)bytes;
#endif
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
  AskForHugePages(data, bytes);
  // A failure (an older kernel) only leaves the pages to fault as they would have.
  madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
#else
  (void)data;
  (void)bytes;
#endif
}

}  // namespace solvekit
