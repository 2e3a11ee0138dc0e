// The solver's work heap: blocks of every size hold their contents apart from every other
// block, whatever was taken and given back before, and from any thread.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "solvekit/work_allocator.h"
#include "solvekit/work_heap.h"

namespace solvekit {
namespace {

struct Block {
  unsigned char* data;
  std::size_t bytes;
  unsigned char mark;
};

bool Holds(const Block& b) {
  for (std::size_t i = 0; i < b.bytes; ++i)
    if (b.data[i] != b.mark) return false;
  return true;
}

// Sizes from a byte to past the largest pooled block, most of them small.
std::size_t RandomSize(std::mt19937& random) {
  const int shift = std::uniform_int_distribution<int>(0, 21)(random);
  return std::uniform_int_distribution<std::size_t>(1, std::size_t{1} << shift)(random);
}

// Each block is filled with its own mark; a block that lost its mark shared memory with
// another one taken since.
void TakeAndGiveBack(unsigned seed, int steps, std::vector<Block>& live) {
  std::mt19937 random(seed);
  WorkHeap& heap = WorkHeap::Shared();
  for (int step = 0; step < steps; ++step) {
    if (live.size() > 48 || (!live.empty() && random() % 2 == 0)) {
      const std::size_t k = random() % live.size();
      ASSERT_TRUE(Holds(live[k])) << "block of " << live[k].bytes << " bytes overwritten";
      heap.Free(live[k].data, live[k].bytes);
      live[k] = live.back();
      live.pop_back();
      continue;
    }
    const std::size_t bytes = RandomSize(random);
    auto* data = static_cast<unsigned char*>(heap.Allocate(bytes));
    ASSERT_EQ(reinterpret_cast<std::uintptr_t>(data) % 64, 0u);
    const auto mark = static_cast<unsigned char>(random());
    std::memset(data, mark, bytes);
    live.push_back({data, bytes, mark});
  }
}

TEST(SolvekitWorkHeap, BlocksNeverShareMemoryThroughReuse) {
  std::vector<Block> live;
  TakeAndGiveBack(7, 3000, live);
  for (const Block& b : live) {
    EXPECT_TRUE(Holds(b));
    WorkHeap::Shared().Free(b.data, b.bytes);
  }
}

// Buffers given back in the order opposite to their taking, as a solve's short-lived lists
// are, their room taken again by buffers of other sizes, while older blocks stay in use.
TEST(SolvekitWorkHeap, BlocksGivenBackInReverseOrderMakeRoomForOtherSizes) {
  WorkHeap& heap = WorkHeap::Shared();
  const auto take = [&heap](std::size_t bytes, unsigned char mark) {
    auto* data = static_cast<unsigned char*>(heap.Allocate(bytes));
    std::memset(data, mark, bytes);
    return Block{data, bytes, mark};
  };
  std::vector<Block> kept;
  for (int round = 0; round < 40; ++round) {
    kept.push_back(take(static_cast<std::size_t>(100 + 37 * round), static_cast<unsigned char>(round)));
    std::vector<Block> nested;
    for (int k = 0; k < 6; ++k)
      nested.push_back(take(static_cast<std::size_t>(64 * (k + 1) + 29 * round), static_cast<unsigned char>(200 + k)));
    for (auto b = nested.rbegin(); b != nested.rend(); ++b) {
      ASSERT_TRUE(Holds(*b)) << "round " << round;
      heap.Free(b->data, b->bytes);
    }
    for (const Block& b : kept) ASSERT_TRUE(Holds(b)) << "round " << round;
  }
  for (const Block& b : kept) heap.Free(b.data, b.bytes);
}

// Threads take and give back at once; blocks one thread took, another gives back.
TEST(SolvekitWorkHeap, ThreadsShareItAndGiveBackEachOthersBlocks) {
  std::vector<Block> left[4];
  std::vector<std::thread> threads;
  for (unsigned t = 0; t < 4; ++t) threads.emplace_back([t, &left] { TakeAndGiveBack(100 + t, 1500, left[t]); });
  for (auto& thread : threads) thread.join();
  std::thread other([&left] {
    for (auto& blocks : left)
      for (const Block& b : blocks) {
        EXPECT_TRUE(Holds(b));
        WorkHeap::Shared().Free(b.data, b.bytes);
      }
  });
  other.join();
}

// A buffer's block holds it, starts the next block on 64 bytes, and is at most a quarter
// larger than the smallest such block: a heap of powers of two left up to half unused.
TEST(SolvekitWorkHeap, ABufferTakesABlockLittleLargerThanItself) {
  for (std::size_t bytes = 1; bytes <= WorkHeap::kLargest; bytes += bytes < 4096 ? 1 : 61) {
    const std::size_t block = WorkHeap::SizeOf(WorkHeap::ClassOf(bytes));
    const std::size_t least = (bytes + WorkHeap::kSmallest - 1) / WorkHeap::kSmallest * WorkHeap::kSmallest;
    ASSERT_GE(block, bytes);
    ASSERT_EQ(block % WorkHeap::kSmallest, 0u) << bytes;
    ASSERT_LE(block, least + least / 4) << bytes;
    if (const int c = WorkHeap::ClassOf(bytes); c > 0) {
      ASSERT_LT(WorkHeap::SizeOf(c - 1), bytes) << bytes;
    }
  }
  EXPECT_EQ(WorkHeap::SizeOf(WorkHeap::ClassOf(WorkHeap::kLargest)), WorkHeap::kLargest);
}

// Buffers past the largest block: each holds its contents apart from the others while it is
// held, whether it is fresh, taken again after it was given back, or taken again after its
// pages were let go (more given back at once than is kept in memory).
TEST(SolvekitWorkHeap, LargeBuffersKeepTheirContentsApartThroughReuse) {
  WorkHeap& heap = WorkHeap::Shared();
  const std::size_t sizes[] = {WorkHeap::kLargest + 1, 1536 << 10, 3 << 20, (5 << 20) + 7, 40 << 20, 40 << 20};
  for (int round = 0; round < 3; ++round) {
    std::vector<Block> live;
    for (std::size_t k = 0; k < std::size(sizes); ++k) {
      auto* data = static_cast<unsigned char*>(heap.Allocate(sizes[k]));
      ASSERT_EQ(reinterpret_cast<std::uintptr_t>(data) % 64, 0u);
      const auto mark = static_cast<unsigned char>(17 * round + k + 1);
      std::memset(data, mark, sizes[k]);
      live.push_back({data, sizes[k], mark});
    }
    for (const Block& b : live) EXPECT_TRUE(Holds(b)) << "block of " << b.bytes << " bytes overwritten";
    // Given back in another order each round, so that the next round takes them otherwise.
    std::rotate(live.begin(), live.begin() + round, live.end());
    for (const Block& b : live) heap.Free(b.data, b.bytes);
  }
}

TEST(SolvekitWorkHeap, AVectorOnItGrowsKeepingItsValues) {
  WorkVector<int> v;
  for (int i = 0; i < 300000; ++i) v.push_back(i);  // through every block size and past them
  WorkVector<int> copy = v;
  v.resize(10);
  v.shrink_to_fit();
  ASSERT_EQ(copy.size(), 300000u);
  for (int i = 0; i < 300000; ++i) ASSERT_EQ(copy[static_cast<std::size_t>(i)], i);
  EXPECT_EQ(v.back(), 9);
}

}  // namespace
}  // namespace solvekit
