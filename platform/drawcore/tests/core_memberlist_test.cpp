// The member list's order under random edits, checked against a plain vector: positions,
// members by position and the members in order agree after every edit, and undo and redo
// of a mix of edits bring back exactly the order they left.
#include <random>

#include "core_fixture.h"
#include "drawcore/elements/group.h"

namespace drawcore::testing {
namespace {

class CoreMemberList : public CoreFixture {
 protected:
  void ExpectOrder(const std::vector<Element*>& expected) {
    MemberList& list = document->Root();
    ASSERT_EQ(list.Size(), expected.size());
    ASSERT_EQ(list.Members(), expected);
    for (size_t i = 0; i < expected.size(); ++i) {
      ASSERT_EQ(list.At(i), expected[i]) << "at " << i;
      ASSERT_EQ(list.IndexOf(expected[i]), static_cast<long>(i)) << "position of " << i;
    }
  }
  std::mt19937 random{4711};
  size_t Pick(size_t size) { return std::uniform_int_distribution<size_t>(0, size - 1)(random); }
};

TEST_F(CoreMemberList, PositionsFollowInsertsErasesAndMovesAnywhere) {
  std::vector<Element*> expected;
  std::vector<Element*> removed;
  for (int step = 0; step < 600; ++step) {
    const int action = step < 100 ? 0 : static_cast<int>(Pick(3));
    if (action == 0) {  // add at a random place (past the end: at the end)
      Segment* segment = Segment::Make(step, 0, step + 1, 1);
      const size_t at = Pick(expected.size() + 2);
      ASSERT_EQ(document->AddMember(document->Root(), segment, at), S_OK);
      expected.insert(expected.begin() + static_cast<long>(std::min(at, expected.size())), segment);
      segment->Release();
    } else if (action == 1) {
      const size_t at = Pick(expected.size());
      ASSERT_EQ(document->RemoveMember(expected[at]), S_OK);
      EXPECT_TRUE(expected[at]->IsFree());
      removed.push_back(expected[at]);
      expected.erase(expected.begin() + static_cast<long>(at));
    } else {
      const size_t from = Pick(expected.size()), to = Pick(expected.size());
      Element* moved = expected[from];
      document->MoveMember(moved, to);
      expected.erase(expected.begin() + static_cast<long>(from));
      expected.insert(expected.begin() + static_cast<long>(to), moved);
    }
    ExpectOrder(expected);
  }
  for (Element* element : removed) EXPECT_EQ(document->Root().IndexOf(element), -1);
}

// Runs of members added at the end (as a file is read), nothing asked of the list between
// them, then an edit elsewhere or a question: the order agrees with the plain vector.
TEST_F(CoreMemberList, RunsAddedAtTheEndKeepTheOrderWhateverComesBetweenThem) {
  std::vector<Element*> expected;
  for (int round = 0; round < 60; ++round) {
    const size_t run = 1 + Pick(round % 3 == 0 ? 400 : 20);
    for (size_t i = 0; i < run; ++i) {
      Segment* segment = Segment::Make(round, 0, round + 1, 1);
      ASSERT_EQ(document->AddMember(document->Root(), segment, expected.size() + Pick(3)), S_OK);
      expected.push_back(segment);
      segment->Release();
    }
    switch (round % 4) {
      case 0:
        ExpectOrder(expected);
        break;
      case 1: {  // one in the middle
        Segment* segment = Segment::Make(round, 1, round + 1, 2);
        const size_t at = Pick(expected.size());
        ASSERT_EQ(document->AddMember(document->Root(), segment, at), S_OK);
        expected.insert(expected.begin() + static_cast<long>(at), segment);
        segment->Release();
        break;
      }
      case 2: {
        const size_t at = Pick(expected.size());
        ASSERT_EQ(document->RemoveMember(expected[at]), S_OK);
        expected.erase(expected.begin() + static_cast<long>(at));
        break;
      }
      default: {  // the last one's position, asked first
        ASSERT_EQ(document->Root().IndexOf(expected.back()), static_cast<long>(expected.size() - 1));
        break;
      }
    }
  }
  ExpectOrder(expected);
}

// A member's position is asked of the list it is in: another list, the one holding that
// list's holder among them, answers that it is none of its members.
TEST_F(CoreMemberList, AMemberOfAnotherListIsNoneOfThisOnes) {
  for (int i = 0; i < 20; ++i) Place(i, 0, i + 1, 1);
  Group* group = Group::Create(document);
  ASSERT_EQ(document->AddMember(document->Root(), group, 5), S_OK);
  group->Release();
  std::vector<Element*> members;
  for (int i = 0; i < 20; ++i) {
    Segment* segment = Segment::Make(i, 2, i + 1, 3);
    ASSERT_EQ(document->AddMember(group->Members(), segment, 0), S_OK);
    segment->Release();
    members.insert(members.begin(), segment);
  }
  for (size_t i = 0; i < members.size(); ++i) {
    EXPECT_EQ(group->Members().IndexOf(members[i]), static_cast<long>(i));
    EXPECT_EQ(document->Root().IndexOf(members[i]), -1) << i;
  }
  EXPECT_EQ(document->Root().IndexOf(group), 5);
  EXPECT_EQ(group->Members().IndexOf(group), -1);
  Element* moved = members[7];
  moved->AddRef();
  ASSERT_EQ(document->RemoveMember(moved), S_OK);
  EXPECT_EQ(group->Members().IndexOf(moved), -1) << "free";
  ASSERT_EQ(document->AddMember(document->Root(), moved, 2), S_OK);
  moved->Release();
  EXPECT_EQ(document->Root().IndexOf(moved), 2);
  EXPECT_EQ(group->Members().IndexOf(moved), -1);
  EXPECT_EQ(group->Members().IndexOf(members[8]), 7);
}

TEST_F(CoreMemberList, UndoAndRedoOfEditsBringBackTheExactOrder) {
  for (int i = 0; i < 50; ++i) Place(i, 0, i + 1, 1);
  const std::vector<Element*> before = document->Elements();
  Undo().BeginGroup(1, L"Edits");
  for (int i = 0; i < 40; ++i) {
    const std::vector<Element*>& now = document->Elements();
    if (i % 3 == 0) document->RemoveMember(now[Pick(now.size())]);
    else if (i % 3 == 1) document->MoveMember(now[Pick(now.size())], Pick(now.size()));
    else Place(100 + i, 0, 101 + i, 1);
  }
  Undo().EndGroup(false);
  const std::vector<Element*> after = document->Elements();
  ASSERT_NE(after, before);

  Undo().Undo(1);
  ExpectOrder(before);
  Undo().Redo(1);
  ExpectOrder(after);
}

}  // namespace
}  // namespace drawcore::testing
