/*
 * Pins down the memory behaviour of three containers: the growth, zeroing and editing of VexArray,
 * the block chain of VexPlex, and the aligned carving of VexVAllocStore. The array tests run
 * SetSize through tables of expected capacities, since the exact steps are part of what is
 * checked. The other two fill the memory they receive to show that all of it can be used.
 */
#include <cstdint>
#include <string>
#include <vector>
#include <algorithm>

#include <gtest/gtest.h>

#include "basekit/plex.h"
#include "basekit/vallocstore.h"
#include "basekit/vexarray.h"

namespace {

TEST(BasekitVexArray, SetSizeFollowsTheGrowthSteps) {
  // The rows run in order on one array, so each starts from the size and capacity the row before
  // left. Growth takes the larger of the new size and the old capacity plus a step: going from 9
  // to 30, 16 + 8 = 24 is too small, so the capacity becomes 30.
  struct Step {
    int newSize, growBy, size, capacity;
  } steps[] = {
      {3, 8, 3, 8},       // first allocation: max(grow-by, size)
      {8, -1, 8, 8},      // within the capacity
      {9, -1, 9, 16},     // size 8: step 8
      {30, -1, 30, 30},   // the new size is more than capacity + step
      {31, -1, 31, 55},   // size 30: step 25
      {5, -1, 5, 55},     // never shrinks
      {56, 40, 56, 95},   // grow-by 40 beats the step 8
      {0, -1, 0, 0},      // size 0 frees
      {2, 1, 2, 2},
      {3, -1, 3, 10},     // size 2: step 8
  };
  VexArray<std::uint32_t, std::uint32_t> array;
  for (const Step& s : steps) {
    array.SetSize(s.newSize, s.growBy);
    EXPECT_EQ(array.GetSize(), s.size) << s.newSize;
    EXPECT_EQ(array.GetCapacity(), s.capacity) << s.newSize;
    // The buffer is null exactly when the capacity is 0.
    EXPECT_EQ(array.GetData() == nullptr, s.capacity == 0);
  }
}

TEST(BasekitVexArray, AppendingPointersGrowsByTheStepsAndHandsBackZeros) {
  // Appends as the table's users do (SetSize to size + 1, then store), pointer-sized elements.
  struct Case {
    int growBy;
    std::vector<int> capacities;  // after each of the first appends where it changes
  } cases[] = {
      {8, {8, 16, 24, 32, 57}},  // the growth at 24 still adds 8, at 32 it adds 25
      {1, {1, 9}},               // the second element grows a one-element buffer by 8
  };
  for (const Case& c : cases) {
    VexArray<void*, void*> array;
    array.SetSize(0, c.growBy);
    std::vector<int> seen;
    int value = 0;
    // Appends until the last listed capacity shows up. With grow-by 8 that is the 33rd append,
    // where 32 + 25 gives 57.
    while (seen.size() < c.capacities.size()) {
      array.SetSize(array.GetSize() + 1);
      array[array.GetSize() - 1] = &value;
      if (seen.empty() || seen.back() != array.GetCapacity()) seen.push_back(array.GetCapacity());
    }
    EXPECT_EQ(seen, c.capacities) << "grow-by " << c.growBy;
    int size = array.GetSize();
    // Shrinking to one element and growing back must keep element 0 and clear the rest. Both cases
    // end with at least two elements, so the last one is not element 0.
    array.SetSize(1);
    array.SetSize(size);
    EXPECT_EQ(array.GetCapacity(), c.capacities.back()) << "shrinking keeps the buffer";
    EXPECT_EQ(array[0], &value);
    EXPECT_EQ(array[size - 1], nullptr) << "elements that come back are zero, not the old ones";
    array.SetSize(0);
    EXPECT_EQ(array.GetData(), nullptr);
    array.SetSize(1);
    // The grow-by set at the start outlives the freeing: the first case allocates 8 again for a
    // single element.
    EXPECT_EQ(array.GetCapacity(), std::max(c.growBy, 1));
  }
}

TEST(BasekitVexArray, LargeSizesGrowByLargerSteps) {
  struct Case {
    int size, step;
  } cases[] = {{24, 8}, {25, 25}, {99, 25}, {100, 50}, {200, 100}, {500, 500}, {2000, 1000}, {5000, 2500}};
  for (const Case& c : cases) {
    VexArray<int, int> array;
    // The first allocation fits the size exactly, so one more element exposes the step: 24 grows
    // to 32, but 25 grows to 50.
    array.SetSize(c.size);
    array.SetSize(c.size + 1);
    EXPECT_EQ(array.GetCapacity(), c.size + c.step) << c.size;
  }
}

TEST(BasekitVexArray, NewElementsAreZeroAndEditsKeepOrder) {
  VexArray<int, int> array;
  array.SetSize(4, 8);
  for (int i = 0; i < 4; ++i) array[i] = i + 1;
  // The contents go from 1 2 3 4 to 1 2, then 1 2 0 0. Adding 7 and inserting two nines at index 1
  // gives 1 9 9 2 0 0 7, and removing the first leaves the sequence expected below.
  array.SetSize(2);
  array.SetSize(4);
  EXPECT_EQ(array[2], 0) << "elements that come back are zeroed";
  EXPECT_EQ(array.Add(7), 4);
  array.InsertAt(1, 9, 2);
  array.RemoveAt(0);
  std::vector<int> seen(array.GetData(), array.GetData() + array.GetSize());
  EXPECT_EQ(seen, (std::vector<int>{9, 9, 2, 0, 0, 7}));
  // An index equal to the size is valid and appends.
  array.InsertAt(array.GetSize(), array[0]);
  EXPECT_EQ(array[array.GetUpperBound()], 9);

  // Strings own memory, so this part checks that inserting and moving treat elements as objects.
  VexArray<std::string> names;
  names.Add("b");
  names.InsertAt(0, "a");
  VexArray<std::string> moved(std::move(names));
  EXPECT_EQ(moved.GetSize(), 2);
  EXPECT_EQ(moved[0] + moved[1], "ab");
  EXPECT_TRUE(names.IsEmpty());
}

TEST(BasekitPlex, BlocksChainAndFreeTogether) {
  VexPlex* head = nullptr;
  VexPlex* first = VexPlex::Create(head, 10, 24);
  // Create puts the new block in front and updates head, so the chain runs from newest to oldest.
  VexPlex* second = VexPlex::Create(head, 10, 24);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(head, second);
  EXPECT_EQ(second->pNext, first);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(second->data()) % 16, 0u);
  std::fill_n(static_cast<char*>(second->data()), 240, 'x');  // the whole block is usable
  // The product of these two sizes does not fit in size_t, so the request must fail instead of
  // yielding a block that is too small.
  EXPECT_EQ(VexPlex::Create(head, SIZE_MAX / 2, 4), nullptr);
  EXPECT_EQ(head, second) << "a failed block leaves the chain";
  // Freeing starts at the head, because the links lead only to older blocks.
  head->FreeDataChain();
}

TEST(BasekitVAllocStore, HandsOutAlignedMemoryFromBlocks) {
  VexVAllocStore store(1024);
  std::vector<char*> nodes;
  for (int i = 0; i < 100; ++i) {
    auto* node = static_cast<char*>(store.Alloc(16));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(node) % 16, 0u);
    // Each node is filled with its own index, so an overlap would show up when the last bytes are
    // read back below.
    std::fill_n(node, 16, static_cast<char>(i));
    nodes.push_back(node);
  }
  EXPECT_EQ(store.BlockCount(), 2u) << "64 nodes of 16 bytes fill a block of 1024";
  for (int i = 0; i < 100; ++i) EXPECT_EQ(nodes[i][15], static_cast<char>(i)) << "nodes never overlap";
  // 5000 rounds up to 5008, more than the block size, so the request gets a block of exactly that
  // size.
  auto* big = static_cast<char*>(store.Alloc(5000));
  ASSERT_NE(big, nullptr);
  std::fill_n(big, 5000, 'b');
  EXPECT_EQ(store.BlockCount(), 3u);
  // The big block is already full, so even three bytes start a new one.
  EXPECT_NE(store.Alloc(3), nullptr);
  store.FreeAll();
  EXPECT_EQ(store.BlockCount(), 0u);
}

}  // namespace
