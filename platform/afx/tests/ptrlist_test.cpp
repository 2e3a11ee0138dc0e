/*
 * Builds a pointer list from both ends and around found positions, then takes it apart again,
 * comparing contents and positions on the way.
 */
#include <gtest/gtest.h>

#include <vector>

#include "afx/ptrlist.h"

namespace {

// GetNext returns the entry and moves the position on, which becomes null after the last one. The
// cast is needed because the walk uses the non-const accessors.
std::vector<int> PtrListEntries(const CPtrList& list) {
  std::vector<int> entries;
  CPtrList& walked = const_cast<CPtrList&>(list);
  for (POSITION at = walked.GetHeadPosition(); at;) entries.push_back(*static_cast<int*>(walked.GetNext(at)));
  return entries;
}

TEST(afx_PtrList, EntriesAreAddedFoundAndRemovedByPosition) {
  int v[5] = {0, 1, 2, 3, 4};
  CPtrList list(10);
  EXPECT_TRUE(list.IsEmpty());
  list.AddTail(&v[1]);
  list.AddTail(&v[3]);
  list.AddHead(&v[0]);
  list.InsertBefore(list.Find(&v[3]), &v[2]);
  list.InsertAfter(list.GetTailPosition(), &v[4]);
  EXPECT_EQ(PtrListEntries(list), (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(list.GetCount(), 5);
  EXPECT_EQ(list.GetAt(list.FindIndex(2)), &v[2]);
  EXPECT_EQ(list.FindIndex(5), nullptr);
  EXPECT_EQ(list.FindIndex(-1), nullptr);
  // A search with a start position begins after it, so the entry at index 2 does not find itself.
  EXPECT_EQ(list.Find(&v[2], list.FindIndex(2)), nullptr);

  list.RemoveAt(list.Find(&v[2]));
  EXPECT_EQ(list.RemoveHead(), &v[0]);
  EXPECT_EQ(list.RemoveTail(), &v[4]);
  EXPECT_EQ(PtrListEntries(list), (std::vector<int>{1, 3}));
  POSITION back = list.GetTailPosition();
  // GetPrev returns entry 3 and steps back, so the same position then gives entry 1.
  EXPECT_EQ(list.GetPrev(back), &v[3]);
  EXPECT_EQ(list.GetAt(back), &v[1]);
  list.RemoveAll();
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(list.GetHeadPosition(), nullptr);
  EXPECT_EQ(list.GetBlockSize(), 10);
}

}  // namespace
