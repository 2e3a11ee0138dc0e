/*
 * Checks edits of container membership made through the COM interface: adding, removing and
 * reordering members, the calls that are refused, and undo. An element has one owner at a time, so
 * a test takes it out of the sheet before adding it to a group, and brackets both calls in one
 * undo group so that Undo(1) reverses them together. The member lists are read backmost first,
 * while AddMembers takes its block with the frontmost element first.
 */
#include <gtest/gtest.h>

#include <vector>

#include "com/ref.h"
#include "com/runtime.h"
#include "core_fixture.h"
#include "drawcore/elements/class_ids.h"
#include "drawcore/elements/group.h"
#include "drawcore/eng.h"

namespace drawcore::testing {
namespace {

// Four segments a, b, c, d on the sheet (backmost first) and an empty group g in front.
class CoreMemberEdits : public CoreFixture {
 protected:
  void SetUp() override {
    CoreFixture::SetUp();
    for (int i = 0; i < 4; ++i) segments.push_back(Place(i, 0, i + 1, 0));
    group = Group::Create(document);
    ASSERT_EQ(document->AddMember(document->Root(), group), S_OK);
    // This gives up only the reference from Create; the raw pointer stays usable because the
    // document holds the group as a member.
    group->Release();
    sheet = COM_QUERY_AS(IVexGraphicContainer, document->RootSheet()->Identity());
    groupContainer = COM_QUERY_AS(IVexGraphicContainer, group->Identity());
  }
  // The ids of a list's members, backmost first.
  static std::vector<LONG> IdsOf(MemberList& list) {
    std::vector<LONG> ids;
    for (Element* member : list.Members()) ids.push_back(member->Id());
    return ids;
  }
  IUnknown* U(Element* element) { return element->Identity(); }
  // Takes segments out of the sheet in one recorded group.
  void Free(std::vector<IUnknown*> elements) {
    // A failed assertion here returns from this helper only, so the calling test runs on and its
    // following AddMembers fails too.
    ASSERT_EQ(sheet->RemoveMembers(static_cast<LONG>(elements.size()), elements.data()), S_OK);
  }

  std::vector<Segment*> segments;
  Group* group = nullptr;
  com::Ref<IVexGraphicContainer> sheet, groupContainer;
};

TEST_F(CoreMemberEdits, AddPutsTheBlockInFrontWithItsFirstElementFrontmostAndUndoRestoresAll) {
  const nlohmann::json before = Drawing();
  const LONG a = segments[0]->Id(), c = segments[2]->Id(), d = segments[3]->Id();
  Undo().BeginGroup(1, L"Group");
  std::vector<IUnknown*> block{U(segments[0]), U(segments[2])};
  Free(block);
  ASSERT_EQ(groupContainer->AddMembers(2, block.data()), S_OK);
  std::vector<IUnknown*> more{U(segments[3])};
  Free(more);
  ASSERT_EQ(groupContainer->AddMembers(1, more.data()), S_OK);
  Undo().EndGroup(false);
  // The block a, c lands as c, a because its first element goes frontmost; d, added later, goes in
  // front of both. The sheet keeps b and the group.
  EXPECT_EQ(IdsOf(group->Members()), (std::vector<LONG>{c, a, d}));
  EXPECT_EQ(IdsOf(document->Root()), (std::vector<LONG>{segments[1]->Id(), group->Id()}));
  ASSERT_EQ(Undo().Undo(1), S_OK);
  EXPECT_EQ(Drawing(), before) << "membership and order come back exactly";
}

TEST_F(CoreMemberEdits, RefusalsChangeNothing) {
  const nlohmann::json before = Drawing();
  IUnknown* member = U(segments[0]);
  IUnknown* twice[] = {U(segments[1]), U(segments[1])};
  IUnknown* withNull[] = {nullptr};
  IUnknown* self[] = {U(group)};
  struct Case {
    const char* what;
    HRESULT hr;
  };
  // The calls run in order while this table is being filled and the loop only compares their
  // results, so the drawing checked at the end has been through all of them.
  const Case cases[] = {
      {"an element that is a member", groupContainer->AddMembers(1, &member)},
      {"the same element twice", groupContainer->AddMembers(2, twice)},
      {"a null element", groupContainer->AddMembers(1, withNull)},
      {"the container itself", groupContainer->AddMembers(1, self)},
      {"a negative count", groupContainer->AddMembers(-1, &member)},
      {"a removal of a non-member", groupContainer->RemoveMembers(1, &member)},
  };
  for (const Case& c : cases) EXPECT_EQ(c.hr, E_INVALIDARG) << c.what;
  // A missing array is E_POINTER, unlike a null entry inside a valid array, which is E_INVALIDARG.
  EXPECT_EQ(groupContainer->AddMembers(1, nullptr), E_POINTER);
  EXPECT_EQ(Drawing(), before);
}

TEST_F(CoreMemberEdits, AContainerIsNotAddedBelowItselfAndRemoveAllFreesEveryMember) {
  Undo().BeginGroup(1, L"Nest");
  std::vector<IUnknown*> two{U(segments[0]), U(segments[1])};
  Free(two);
  ASSERT_EQ(groupContainer->AddMembers(2, two.data()), S_OK);
  Group* inner = Group::Create(document);
  IUnknown* innerUnknown = U(inner);
  ASSERT_EQ(groupContainer->AddMembers(1, &innerUnknown), S_OK);
  com::Ref<IVexGraphicContainer> innerContainer = COM_QUERY_AS(IVexGraphicContainer, innerUnknown);
  IUnknown* outer = U(group);
  // The outer group leaves the sheet first, so that the refusal below can only come from the cycle
  // and not from the group still having an owner. It goes back on the sheet afterwards.
  ASSERT_EQ(sheet->RemoveMembers(1, &outer), S_OK);
  EXPECT_EQ(innerContainer->AddMembers(1, &outer), E_INVALIDARG) << "a group that holds the container";
  ASSERT_EQ(sheet->AddMembers(1, &outer), S_OK);
  EXPECT_EQ(groupContainer->RemoveAllMembers(), S_OK);
  EXPECT_EQ(group->Members().Size(), 0u);
  EXPECT_TRUE(segments[0]->IsFree());
  Undo().EndGroup(false);
  // The reference from Create is kept until here, because RemoveAllMembers has taken inner out of
  // the group that held it.
  inner->Release();
  ASSERT_EQ(Undo().Undo(1), S_OK);
  EXPECT_EQ(group->Members().Size(), 0u) << "the step is undone whole";
  EXPECT_FALSE(segments[0]->IsFree());
}

TEST_F(CoreMemberEdits, TheContainerTestAndTheReorderInAGroup) {
  EXPECT_EQ(sheet->IsMemberContainer(), S_OK);
  EXPECT_EQ(groupContainer->IsMemberContainer(), S_OK);
  Undo().BeginGroup(1, L"Order");
  std::vector<IUnknown*> three{U(segments[0]), U(segments[1]), U(segments[2])};
  Free(three);
  ASSERT_EQ(groupContainer->AddMembers(3, three.data()), S_OK);  // back to front: c, b, a
  // With a null reference element, 0 sends a to the back: c, b, a becomes a, c, b. The next call,
  // with 1, puts c directly in front of b, which gives a, b, c.
  ASSERT_EQ(groupContainer->MoveInDrawingOrder(0, U(segments[0]), nullptr), S_OK);
  ASSERT_EQ(groupContainer->MoveInDrawingOrder(1, U(segments[2]), U(segments[1])), S_OK);
  Undo().EndGroup(false);
  EXPECT_EQ(IdsOf(group->Members()), (std::vector<LONG>{segments[0]->Id(), segments[1]->Id(), segments[2]->Id()}));
}

TEST_F(CoreMemberEdits, ACoCreatedGroupIsInsertedWithoutAContainerAndPlacedByTheAdd) {
  com::Ref<IUnknown> made;
  ASSERT_EQ(CoCreateInstance(CLSID_Group, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, made.put_void()), S_OK);
  EXPECT_EQ(EngRegisterNewObject(made.get()), E_INVALIDARG) << "made for no document";
  EXPECT_EQ(document->InsertObject(made.get(), 0, 1, kVexGraphicCategory), E_INVALIDARG);
  // The same call with 1 in place of 2 was refused just above. Only after this one succeeds does
  // the object belong to a document, so registering it, refused before, now works; it still has no
  // owner until the sheet adds it.
  ASSERT_EQ(document->InsertObject(made.get(), 0, 2, kVexGraphicCategory), S_OK);
  EXPECT_EQ(EngRegisterNewObject(made.get()), S_OK);
  Element* element = Element::From(made.get());
  EXPECT_TRUE(element->IsFree()) << "no container yet";
  com::Ref<IVexPersistManager> manager;
  EXPECT_EQ(EngGetObjectDocument(made.get(), manager.put()), S_OK);
  EXPECT_EQ(manager.get(), static_cast<IVexPersistManager*>(document));
  Undo().BeginGroup(1, L"Group");
  IUnknown* raw = made.get();
  ASSERT_EQ(sheet->AddMembers(1, &raw), S_OK);
  com::Ref<IVexGraphicContainer> container = COM_QUERY_AS(IVexGraphicContainer, raw);
  IUnknown* first = U(segments[0]);
  Free({first});
  ASSERT_EQ(container->AddMembers(1, &first), S_OK) << "its members live in the document";
  Undo().EndGroup(false);
  EXPECT_EQ(segments[0]->Owner(), element->OwnMembers());
  EXPECT_NE(element->Id(), 0);
}

TEST_F(CoreMemberEdits, TheUngroupTargetIsTheGroupsOwnOwner) {
  Undo().BeginGroup(1, L"Nest");
  std::vector<IUnknown*> one{U(segments[0])};
  Free(one);
  ASSERT_EQ(groupContainer->AddMembers(1, one.data()), S_OK);
  Undo().EndGroup(false);
  com::Ref<IUnknown> target;
  ASSERT_EQ(EngGetUngroupTarget(U(segments[0]), target.put()), S_OK);
  // Both lookups end at the root sheet by different ways: segment 0 is in the group, so the answer
  // is the group's owner, while segment 1 gets its own owner.
  EXPECT_EQ(Sheet::From(target.get()), document->RootSheet()) << "a group member goes to the group's owner";
  ASSERT_EQ(EngGetUngroupTarget(U(segments[1]), target.put()), S_OK);
  EXPECT_EQ(Sheet::From(target.get()), document->RootSheet()) << "a sheet member stays in its sheet";
  Segment* free = Segment::Make(0, 0, 1, 1);
  // An element without an owner has no target: the answer is S_FALSE, and the sheet left in target
  // by the lookup before is cleared.
  EXPECT_EQ(EngGetUngroupTarget(U(free), target.put()), S_FALSE);
  EXPECT_EQ(target.get(), nullptr);
  free->Release();
  EXPECT_EQ(EngGetUngroupTarget(nullptr, target.put()), E_POINTER);
}

TEST_F(CoreMemberEdits, MarkingADocumentIsRecorded) {
  com::Ref<IVexDocument> doc = COM_QUERY_AS(IVexDocument, document->Identity());
  ASSERT_EQ(EngMarkDocument(doc.get(), 1), S_OK);
  // The mark is read back from the host's event record, where the second argument of the call must
  // appear as the flags.
  const auto marks = win::Host::Current().Events().OfType("markDocument");
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_EQ(marks[0].flags, 1u);
  EXPECT_EQ(EngMarkDocument(nullptr, 1), E_POINTER);
}

}  // namespace
}  // namespace drawcore::testing
