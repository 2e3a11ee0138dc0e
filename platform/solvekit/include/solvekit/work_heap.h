// The heap of the solver's working buffers: Jacobians, plans of the normal matrix, tables
// per equation and per column. A process's first solve writes nearly all of its memory for
// the first time, and where a fresh small page costs a fault that takes longer than filling
// the page (as on a virtual machine), those faults are most of that solve. This heap takes
// its memory from the system in rooms that grow as it is used: the first ones small and
// mapped whole in one call (a small sketch's solve fills most of them, and never zeroes a
// whole huge page it would not fill), the larger ones in huge pages, one fault per 2 MB
// where the system gives them; a small room's pages are mapped as blocks are cut from it, a
// few at a time, so that a small solve maps no page it does not write. It keeps each block
// given back for the next buffer of its size. Block sizes run from 64 bytes to 1 MB, four to
// each doubling (multiples of 64 bytes, each at most a quarter larger than the one below),
// so that a buffer leaves little of its block unused; a larger buffer is cut from regions
// in huge pages and kept for reuse apart (large_work_blocks.h). Every block starts on 64
// bytes. Any thread may take a block, and another may give it back.
// Under AddressSanitizer every buffer is the C++ heap's, so that the sanitizer sees each
// one's bounds.
#pragma once

#include <cstddef>
#include <mutex>

namespace solvekit {

class WorkHeap {
 public:
  // The process's heap, never destroyed: a buffer may be given back while the process ends.
  static WorkHeap& Shared();

  void* Allocate(std::size_t bytes);
  // bytes as allocated.
  void Free(void* block, std::size_t bytes) noexcept;

  static constexpr std::size_t kSmallest = 64;
  static constexpr std::size_t kLargest = std::size_t{1} << 20;
  // The class of the blocks that hold a buffer of bytes (at most kLargest), and the bytes of
  // a block of class c.
  static int ClassOf(std::size_t bytes);
  static std::size_t SizeOf(int c);

 private:
  // 64, 128, 192, 256, then four sizes to each doubling up to kLargest.
  static constexpr int kClasses = 4 + 4 * 12;

  WorkHeap() = default;
  // A heap made at the start of a first room of its own.
  static WorkHeap* InFirstRoom();
  // Fresh pages of the system's, bytes of them.
  static void* MapFresh(std::size_t bytes);
  // A new block of class c from the room of the current mapping, mapping more when it is short.
  void* Carve(int c);
  // Maps the next room, of least bytes at least, giving what is left of the last to the free
  // lists.
  void MapRoom(std::size_t least);
  // Maps the pages of the current room up to past next_ for writing, a few ahead.
  void MapAhead();

  std::mutex mutex_;
  void* free_[kClasses] = {};  // per class, a list threaded through the blocks' first bytes
  char* next_ = nullptr;       // the unused room of the latest mapping
  char* end_ = nullptr;
  char* mapped_ = nullptr;     // the end of the latest room's pages mapped for writing
  std::size_t room_ = 0;       // the latest room's size
};

}  // namespace solvekit
