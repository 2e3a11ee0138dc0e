/*
 * A group with two points is driven through its key points, its transform and clone, its container
 * interface and the fields of IVexGroup. The fixture builds the group in the document and the
 * points inside the group, and holds borrowed pointers to them for the tests. The group keeps no
 * coordinates of its own in these checks: moving it or one of its key points shows up in the
 * member points. Its container interface reads the members but refuses to add or remove them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core_fixture.h"
#include "drawcore/elements/group.h"
#include "drawcore/elements/point.h"

namespace drawcore::testing {
namespace {

// A group of two points, (1, 2) and (5, 6), in the document.
class ElementsGroup : public CoreFixture {
 protected:
  void SetUp() override {
    CoreFixture::SetUp();
    group = Group::Create(document);
    ASSERT_EQ(document->AddMember(document->Root(), group), S_OK);
    // The document holds its own reference by now, so the pointer stays usable after this release.
    group->Release();
    for (tagGPosition2d at : {tagGPosition2d{1, 2}, tagGPosition2d{5, 6}}) {
      Point* point = Point::Create(at);
      // The points join the group's member list rather than the root, so the drawing shows one
      // element and not three.
      ASSERT_EQ(document->AddMember(group->Members(), point), S_OK);
      point->Release();
      points.push_back(point);
    }
  }
  Group* group = nullptr;
  std::vector<Point*> points;
};

TEST_F(ElementsGroup, ItsKeyPointsAreItsMembersAndMoveThroughTheKeyPointEditUndoably) {
  LONG count = 0;
  ASSERT_EQ(group->GetKeyPointCount(&count), S_OK);
  EXPECT_EQ(count, 2);
  IVexKeypointEdit* edit = nullptr;
  ASSERT_EQ(group->QueryInterface(IID_IVexKeypointEdit, reinterpret_cast<void**>(&edit)), S_OK);
  tagGPosition at{};
  // Key points count from 0 in member order, so index 1 is the point at (5, 6).
  ASSERT_EQ(edit->GetKeyPoint(1, &at, nullptr, 0), S_OK);
  EXPECT_EQ(at.x, 5);
  // With the history emptied, the single undo below can only take back this drag.
  Undo().Clear();
  Undo().BeginGroup(1, L"Drag");
  tagGPosition to{8, -1, 0};
  EXPECT_EQ(edit->SetKeyPoint(1, &to), S_OK);
  // Two members give the indexes 0 and 1, so 2 and -1 test both sides of the range. The refused
  // calls sit in the same undo group as the good one and must not disturb it.
  EXPECT_EQ(edit->SetKeyPoint(2, &to), E_INVALIDARG) << "a key point beyond the members moves nothing";
  EXPECT_EQ(edit->SetKeyPoint(-1, &to), E_INVALIDARG);
  Undo().EndGroup(false);
  edit->Release();
  EXPECT_EQ(points[1]->At().x, 8);
  EXPECT_EQ(points[0]->At().x, 1);
  ASSERT_EQ(Undo().Undo(1), S_OK);
  EXPECT_EQ(points[1]->At().x, 5);
}

TEST_F(ElementsGroup, MovesAndCopiesWithItsMembersAndDumpsTheirIds) {
  // The fourth triple is the translation, so x grows by 10: 1 becomes 11 and 5 becomes 15.
  tagGTransform3d shift{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {10, 0, 0}}, {0, 0}};
  ASSERT_EQ(group->Transform(&shift, 0), S_OK);
  EXPECT_EQ(points[0]->At().x, 11);
  EXPECT_EQ(points[1]->At().x, 15);
  nlohmann::json drawing = Drawing();
  ASSERT_EQ(drawing["elements"].size(), 1u);
  EXPECT_EQ(drawing["elements"][0]["kind"], "group");
  // The ids stand in member order, and the members are not listed as elements of the drawing
  // beside their group.
  EXPECT_EQ(drawing["elements"][0]["geometry"]["members"], (nlohmann::json{points[0]->Id(), points[1]->Id()}));
  // The copy comes with a reference that the test gives back. It is taken after the move, so its
  // second point reads 15 and not 5.
  Element* copy = group->Clone();
  auto* copied = static_cast<Group*>(copy);
  ASSERT_EQ(copied->Members().Size(), 2u);
  EXPECT_NE(copied->Members().At(0), points[0]) << "the copy holds copies";
  KeyPoint k;
  ASSERT_TRUE(copied->KeyPointAt(1, k));
  EXPECT_EQ(k.x, 15);
  copy->Release();
}

TEST_F(ElementsGroup, ItAnswersAsAContainerOfItsMembersInDrawingOrderAndRefusesChanges) {
  IVexGraphicContainer* container = nullptr;
  ASSERT_EQ(group->QueryInterface(IID_IVexGraphicContainer, reinterpret_cast<void**>(&container)), S_OK);
  LONG count = 0;
  EXPECT_EQ(container->GetCount(&count), S_OK);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(container->HasMembers(), S_OK);
  EXPECT_EQ(container->Contains(points[1]->Identity()), S_OK);
  // The group is not a member of itself: the answer is S_FALSE, which is a success code, so
  // callers must compare with S_OK and not use SUCCEEDED.
  EXPECT_EQ(container->Contains(group->Identity()), S_FALSE);
  IEnumUnknown* members = nullptr;
  ASSERT_EQ(container->EnumMembers(&members), S_OK);
  std::vector<IUnknown*> seen;
  IUnknown* member = nullptr;
  // Each member handed out carries a reference, released at once. The pointers kept in the list
  // serve only for comparison, and the document keeps the points alive meanwhile.
  while (members->Next(1, &member, nullptr) == S_OK) {
    seen.push_back(member);
    member->Release();
  }
  members->Release();
  EXPECT_EQ(seen, (std::vector<IUnknown*>{points[0]->Identity(), points[1]->Identity()}));
  LONG index = -1;
  EXPECT_EQ(container->IndexOf(points[1]->Identity(), &index), S_OK);
  EXPECT_EQ(index, 1);
  // Index 2 is one past the last member.
  EXPECT_EQ(container->GetMember(2, &member), E_INVALIDARG);
  Point* outsider = Point::Create(tagGPosition2d{0, 0});
  EXPECT_EQ(container->AddMember(outsider->Identity()), E_ACCESSDENIED);
  EXPECT_EQ(container->RemoveMember(points[0]->Identity(), 0), E_ACCESSDENIED);
  outsider->Release();
  EXPECT_EQ(container->GetCount(&count), S_OK);
  EXPECT_EQ(count, 2) << "members change only through the group";
  container->Release();
}

// What the group page reads: member count, nesting, groups among the members, hidden members.
struct GroupFieldsSeen {
  // The fields start at -1, which no expected answer uses, so a getter that succeeds without
  // writing its value fails the comparison.
  LONG count = -1;
  SHORT nested = -1, holdsGroups = -1, anyHidden = -1, allHidden = -1;
  bool operator==(const GroupFieldsSeen&) const = default;
};

// Gathers the five answers into one value, so a test can compare them all at once, and checks on
// the way that a null output is refused. The values in the expected braces follow the order of the
// fields: count, nested, holds groups, any hidden, all hidden.
GroupFieldsSeen GroupFieldsOf(Group* group) {
  GroupFieldsSeen seen;
  IVexGroup* fields = nullptr;
  EXPECT_EQ(group->QueryInterface(IID_IVexGroup, reinterpret_cast<void**>(&fields)), S_OK);
  EXPECT_EQ(fields->GetMemberCount(&seen.count), S_OK);
  EXPECT_EQ(fields->IsNested(&seen.nested), S_OK);
  EXPECT_EQ(fields->HoldsGroups(&seen.holdsGroups), S_OK);
  EXPECT_EQ(fields->GetHiddenMembers(&seen.anyHidden, &seen.allHidden), S_OK);
  EXPECT_EQ(fields->GetMemberCount(nullptr), E_POINTER);
  fields->Release();
  return seen;
}

TEST_F(ElementsGroup, AnswersItsMemberCountNestingAndHiddenMembers) {
  EXPECT_EQ(GroupFieldsOf(group), (GroupFieldsSeen{2, 0, 0, 0, 0}));
  ASSERT_EQ(points[0]->SetDisplayFlags(kVexDisplayHidden, kVexDisplayHidden), S_OK);
  EXPECT_EQ(GroupFieldsOf(group), (GroupFieldsSeen{2, 0, 0, 1, 0})) << "one of two hidden";
  ASSERT_EQ(points[1]->SetDisplayFlags(kVexDisplayHidden, kVexDisplayHidden), S_OK);
  EXPECT_EQ(GroupFieldsOf(group), (GroupFieldsSeen{2, 0, 0, 1, 1})) << "all hidden";

  // The new group is visible, so the count rises to 3, some members are still hidden, and "all
  // hidden" falls back to 0.
  Group* inner = Group::Create(document);
  ASSERT_EQ(document->AddMember(group->Members(), inner), S_OK);
  inner->Release();
  EXPECT_EQ(GroupFieldsOf(group), (GroupFieldsSeen{3, 0, 1, 1, 0})) << "a visible member group";
  // With no members "all hidden" answers 0, although nothing visible contradicts it.
  EXPECT_EQ(GroupFieldsOf(inner), (GroupFieldsSeen{0, 1, 0, 0, 0})) << "an empty nested group: none hidden";
}

}  // namespace
}  // namespace drawcore::testing
