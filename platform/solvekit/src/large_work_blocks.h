// The solver's buffers larger than the work heap's blocks (the Jacobian, the normal matrix's
// plan and tables of a large sketch). They are cut one after another from regions that start
// on a huge page and ask for huge pages, so that their pages fault 2 MB at a time where the
// system gives huge pages (a fresh small page costs a fault of its own, which on a virtual
// machine takes longer than filling it). A block is a whole number of 64 KB; given back, it
// is kept for the next buffer of its size: the solves of one structure take the same sizes
// again and then write no fresh memory. Kept blocks hold at most kKeptBytes in memory; past
// that, a block given back lets its pages go (its addresses stay kept, and fault again when
// it is taken).
#pragma once

#include <cstddef>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace solvekit {

class LargeWorkBlocks {
 public:
  static constexpr std::size_t kKeptBytes = std::size_t{64} << 20;
  static constexpr std::size_t kGrain = std::size_t{64} << 10;
  static constexpr std::size_t kRegion = std::size_t{32} << 20;

  // The process's blocks, never destroyed: a buffer may be given back while the process ends.
  static LargeWorkBlocks& Shared();

  void* Take(std::size_t bytes);
  // bytes as taken.
  void Give(void* block, std::size_t bytes) noexcept;
  // The bytes of the block that holds a buffer of bytes.
  static std::size_t BlockBytes(std::size_t bytes) { return (bytes + kGrain - 1) & ~(kGrain - 1); }

 private:
  struct Kept {
    void* block;
    bool inMemory;  // false once its pages were let go
  };
  // A block cut from the current region, a new region mapped when it is short.
  void* Cut(std::size_t size);

  std::mutex mutex_;
  std::unordered_map<std::size_t, std::vector<Kept>> kept_;  // by block size
  std::size_t keptBytes_ = 0;  // of kept blocks in memory
  char* next_ = nullptr;       // the rest of the current region
  char* end_ = nullptr;
};

}  // namespace solvekit
