// The element heap's room made ahead for elements about to be made: what it keeps free
// counts, a small room is left to the elements, and the room made is what they take.
#include <cstddef>
#include <vector>

#include <gtest/gtest.h>

#include "drawcore/element_heap.h"

namespace drawcore::testing {
namespace {

constexpr std::size_t kMegabyte = std::size_t{1} << 20;
constexpr std::size_t kHugePage = 2 * kMegabyte;
constexpr std::size_t kBlock = 1024;

class DrawcoreElementHeap : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::size_t held = element_heap::Used().held;
    void* probe = element_heap::Take(kBlock);
    const bool pooled = element_heap::Used().held > held;
    element_heap::GiveBack(probe, kBlock);
    if (!pooled) GTEST_SKIP() << "elements take the ordinary heap's blocks in this build";
  }
  void TearDown() override {
    element_heap::StopMakingRoom();
    for (void* block : taken_) element_heap::GiveBack(block, kBlock);
  }
  // Mapped and never handed out: what is left of the mapping being filled, and a room made.
  static std::size_t Unused(const element_heap::Usage& usage) { return usage.mapped - usage.held - usage.free; }
  void TakeBlocks(std::size_t bytes) {
    for (std::size_t at = 0; at + kBlock <= bytes; at += kBlock) taken_.push_back(element_heap::Take(kBlock));
  }

  std::vector<void*> taken_;
};

TEST_F(DrawcoreElementHeap, TheRoomMadeIsMappedOnceAndTheElementsTakeItWithoutAnotherMapping) {
  const element_heap::Usage before = element_heap::Used();
  const std::size_t room = before.free + Unused(before) + 24 * kMegabyte;
  element_heap::MakeRoom(room);
  const element_heap::Usage made = element_heap::Used();
  EXPECT_EQ(made.mapped, before.mapped + 24 * kMegabyte) << "what the heap held counted";
  element_heap::StopMakingRoom();

  // What the heap kept free counted; a block that did not fit where the last one ended
  // leaves that end unused.
  TakeBlocks(room - made.free - element_heap::kLargestPooled);
  EXPECT_EQ(element_heap::Used().mapped, made.mapped);
  EXPECT_EQ(element_heap::Used().held, made.held + taken_.size() * kBlock);
}

TEST_F(DrawcoreElementHeap, ARoomTheFreeBlocksHoldOrASmallOneMapsNothing) {
  TakeBlocks(8 * kMegabyte);
  for (void* block : taken_) element_heap::GiveBack(block, kBlock);
  taken_.clear();
  const element_heap::Usage before = element_heap::Used();
  ASSERT_GE(before.free, 8 * kMegabyte);
  for (std::size_t room : {std::size_t{0}, before.free, before.free + element_heap::kSmallestRoom - 1}) {
    element_heap::MakeRoom(room);
    EXPECT_EQ(element_heap::Used().mapped, before.mapped) << room << " bytes";
    element_heap::StopMakingRoom();
  }
  element_heap::StopMakingRoom();  // twice, and with no room made: nothing to stop
}

TEST_F(DrawcoreElementHeap, ALargerRoomTakesThePlaceOfAnUnusedOneAndASmallerOneKeepsIt) {
  const element_heap::Usage before = element_heap::Used();
  const std::size_t held = before.free + Unused(before);
  element_heap::MakeRoom(held + 16 * kMegabyte);
  EXPECT_EQ(element_heap::Used().mapped, before.mapped + 16 * kMegabyte);
  element_heap::MakeRoom(held + 8 * kMegabyte);
  EXPECT_EQ(element_heap::Used().mapped, before.mapped + 16 * kMegabyte) << "the room made holds it";
  element_heap::MakeRoom(held + 48 * kMegabyte + 1);
  EXPECT_EQ(element_heap::Used().mapped, before.mapped + 48 * kMegabyte + kHugePage)
      << "the first room went; the second is whole huge pages";
}

}  // namespace
}  // namespace drawcore::testing
