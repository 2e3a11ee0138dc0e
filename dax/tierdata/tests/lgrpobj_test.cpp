// Layer groups as automation clients reach them: members added, looked up and removed, refused
// indexes, internal ids of their own, and the groups collection.
#include "tierface/tierfixture.h"

namespace tiertest {
namespace {

// Exercises layer groups through calls by member name and checks result codes, member lists, undo
// steps and counts. The fixture takes the groups collection from the sheet's layers once the base
// has set up, and the tests add their groups through it. Members are layers that live in the
// layers collection, so removing one from a group or deleting the group must leave the layer
// itself alone. One test uses the typed interface instead, to pass null pointers.
class tierdata_Groups : public TierFixture {
 protected:
  void SetUp() override {
    TierFixture::SetUp();
    ASSERT_EQ(sheetLayers->GetLayerGroups(groups.put()), S_OK);
  }
  void TearDown() override {
    // Released before the base tears down, so this reference does not outlive the sheet it came
    // from.
    groups.reset();
    TierFixture::TearDown();
  }
  std::vector<std::wstring> Members(IDispatch* group) { return Names(group); }

  com::Ref<IDispatch> groups;
};

TEST_F(tierdata_Groups, MembersAreAddedLookedUpAndRemovedAndANonMemberIsABadIndex) {
  com::Ref<IDispatch> walls = AddLayer(L"Walls");
  com::Ref<IDispatch> doors = AddLayer(L"Doors");
  Answer made = Method(groups.get(), L"Add", {L"Building"});
  ASSERT_EQ(made.hr, S_OK);
  com::Ref<IDispatch> building = made.Object();
  ASSERT_EQ(Method(building.get(), L"AddMember", {walls.get()}).hr, S_OK);
  ASSERT_EQ(Method(building.get(), L"AddMember", {doors.get()}).hr, S_OK);
  EXPECT_EQ(Members(building.get()), (std::vector<std::wstring>{L"Walls", L"Doors"}));
  // Layer ids follow creation: Default is __INT1, Walls __INT2, Doors __INT3. Doors is the group's
  // second member, so finding it by __INT3 shows that the text is matched with the layer's own id,
  // not with a place in the group.
  EXPECT_EQ(Get(Method(building.get(), L"Item", {L"__INT3"}).Object().get(), L"Name").Text(), L"Doors");

  size_t steps = UndoSteps();
  // Default exists as a layer but is not in this group, hence a bad index; 1.5 fails on its type.
  EXPECT_EQ(Method(building.get(), L"RemoveMember", {L"Default"}).hr, DISP_E_BADINDEX);
  EXPECT_EQ(Method(building.get(), L"RemoveMember", {1.5}).hr, DISP_E_TYPEMISMATCH);
  EXPECT_EQ(UndoSteps(), steps) << "nothing changed";
  ASSERT_EQ(Method(building.get(), L"RemoveMember", {L"Walls"}).hr, S_OK);
  EXPECT_EQ(Members(building.get()), (std::vector<std::wstring>{L"Doors"}));
  Undo();
  // The comparison is ordered, so one undo has to put Walls back in front of Doors.
  EXPECT_EQ(Members(building.get()), (std::vector<std::wstring>{L"Walls", L"Doors"}));
}

TEST_F(tierdata_Groups, GroupAndLayerInternalIdsAreLookedUpInTheirOwnPlaces) {
  com::Ref<IDispatch> building = Method(groups.get(), L"Add", {L"Building"}).Object();
  EXPECT_EQ(Get(building.get(), L"InternalId").Text(), L"__INT1");
  EXPECT_EQ(Get(Method(groups.get(), L"Item", {L"__INT1"}).Object().get(), L"Name").Text(), L"Building");
  EXPECT_EQ(Get(Method(layers.get(), L"Item", {L"__INT1"}).Object().get(), L"Name").Text(), L"Default");
  EXPECT_EQ(Get(groups.get(), L"Count").Number(), 1);
  // Differs from the existing name in case alone and is still refused, so the count stays at 1.
  EXPECT_EQ(Method(groups.get(), L"Add", {L"building"}).hr, E_INVALIDARG);
  EXPECT_EQ(Get(groups.get(), L"Count").Number(), 1);
}

TEST_F(tierdata_Groups, ItemOfAGroupAnswersANullOutPointerBeforeLookingAnythingUp) {
  com::Ref<IDispatch> building = Method(groups.get(), L"Add", {L"Building"}).Object();
  com::Ref<ILayerGroupObject> group = As<ILayerGroupObject>(building.get(), IID_ILayerGroupObject);
  ASSERT_TRUE(group);
  VARIANT index;
  VariantInit(&index);
  // The group is empty, so position 1 holds nothing; E_POINTER can then come only from the check
  // of the out pointer.
  index.vt = VT_I4;
  index.lVal = 1;
  EXPECT_EQ(group->Item(index, nullptr), E_POINTER);
  EXPECT_EQ(group->get_Name(nullptr), E_POINTER);
  EXPECT_EQ(group->get_Count(nullptr), E_POINTER);
  EXPECT_EQ(group->get__NewEnum(nullptr), E_POINTER);
  EXPECT_EQ(group->AddMember(nullptr), E_POINTER);
}

TEST_F(tierdata_Groups, AFailingEngineLeavesTheGroupAsItWas) {
  com::Ref<IDispatch> walls = AddLayer(L"Walls");
  com::Ref<IDispatch> building = Method(groups.get(), L"Add", {L"Building"}).Object();
  // Armed after Walls and Building exist, because adding them announces a change through this same
  // call. The three changes below each have to return the injected code.
  FailEngineCall("EngNotifyModify", kInjectedFailure, 3);
  EXPECT_EQ(Method(building.get(), L"AddMember", {walls.get()}).hr, kInjectedFailure);
  EXPECT_EQ(Put(building.get(), L"Name", L"House"), kInjectedFailure);
  EXPECT_EQ(Method(groups.get(), L"Add", {L"Garden"}).hr, kInjectedFailure);
  EXPECT_EQ(Get(building.get(), L"Count").Number(), 0);
  EXPECT_EQ(Get(building.get(), L"Name").Text(), L"Building");
  EXPECT_EQ(Get(groups.get(), L"Count").Number(), 1);
}

TEST_F(tierdata_Groups, DeletingAGroupKeepsItsLayers) {
  AddLayer(L"Walls");
  com::Ref<IDispatch> building = Method(groups.get(), L"Add", {L"Building"}).Object();
  ASSERT_EQ(Method(building.get(), L"AddMember", {Layer(L"Walls").get()}).hr, S_OK);
  ASSERT_EQ(Method(building.get(), L"Delete").hr, S_OK);
  EXPECT_EQ(Get(groups.get(), L"Count").Number(), 0);
  EXPECT_EQ(Names(layers.get()), (std::vector<std::wstring>{L"Default", L"Walls"}));
}

}  // namespace
}  // namespace tiertest
