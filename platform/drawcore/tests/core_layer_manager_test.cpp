// The document's layer manager: ids that outlive renames, names refused without a trace,
// deletion that moves the members to the active layer, groups, undo, the change sink and
// the dump.
#include <gtest/gtest.h>

#include "com/ref.h"
#include "core_fixture.h"
#include "drawcore/eng.h"
#include "drawcore/layer_manager.h"

namespace drawcore::testing {
namespace {

class DrawcoreLayers : public CoreFixture {
 protected:
  LayerManager& Layers() { return document->LayerTable(); }
  uint16_t Create(const std::wstring& name) {
    uint16_t id = 0;
    EXPECT_EQ(Layers().CreateLayer(name, &id), S_OK) << name;
    return id;
  }
  com::Ref<IVexLayer> LayerObject(uint16_t id) {
    return com::Ref<IVexLayer>::Adopt(static_cast<IVexLayer*>(Layers().LayerObject(id)));
  }
  nlohmann::json Dump() {
    nlohmann::json dump;
    document->WriteDump(dump);
    return dump;
  }
  std::vector<std::string> LayersInDump() {
    std::vector<std::string> names;
    // The dump needs a local of its own: before C++23, a loop straight over Dump()["elements"]
    // would refer into a temporary destroyed before the first pass.
    nlohmann::json dump = Dump();
    for (const auto& element : dump["elements"]) names.push_back(element["layer"]);
    return names;
  }
};

// Walls is the second layer, so it is found at position 2. The engine id is kLayerEngineIdBase
// plus the table's id, and LayerById takes either form.
TEST_F(DrawcoreLayers, ANewDocumentHasDefaultActiveAndLayersKeepTheirIds) {
  ASSERT_EQ(Layers().Layers().size(), 1u);
  EXPECT_EQ(document->ActiveLayer(), L"Default");
  uint16_t walls = Create(L"Walls");
  com::Ref<IVexLayer> layer = LayerObject(walls);
  LONG engineId = 0;
  ASSERT_EQ(layer->GetId(&engineId), S_OK);
  EXPECT_EQ(engineId, kLayerEngineIdBase + walls);

  com::Ref<IUnknown> found;
  ASSERT_EQ(Layers().LayerById(walls, found.put()), S_OK);
  // COM promises one stable pointer per object only for IUnknown, so both sides are reduced to
  // their identity before they are compared.
  EXPECT_EQ(com::IdentityOf(found.get()).get(), com::IdentityOf(layer.get()).get()) << "one object per layer";
  ASSERT_EQ(Layers().LayerById(engineId, found.put()), S_OK) << "the engine id's low bits";
  ASSERT_EQ(Layers().LayerByName(L"WALLS", found.put()), S_OK) << "names without regard to case";
  ASSERT_EQ(Layers().LayerByPosition(2, found.put()), S_OK);
  EXPECT_EQ(com::IdentityOf(found.get()).get(), com::IdentityOf(layer.get()).get());
  // A miss is S_FALSE, not an error code, and it also empties the out reference: found still held
  // Walls from the lookup above.
  EXPECT_EQ(Layers().LayerByPosition(0, found.put()), S_FALSE) << "positions count from 1";
  EXPECT_EQ(found.get(), nullptr);
  EXPECT_EQ(Layers().LayerByName(L"Roof", found.put()), S_FALSE);
}

// Both calls refuse five names: the empty one, one that differs from Walls only in case, two that
// start with __int in either case, and one with a tab. The rename is tried on the active layer,
// Default, so that "walls" collides with a different layer.
TEST_F(DrawcoreLayers, RefusedNamesChangeNothing) {
  uint16_t walls = Create(L"Walls");
  Undo().Clear();
  for (const wchar_t* name : {L"", L"walls", L"__INT4", L"__int", L"Tab\there"}) {
    EXPECT_EQ(Layers().CreateLayer(name, nullptr), E_INVALIDARG) << name;
    EXPECT_EQ(Layers().RenameLayer(Layers().ActiveId(), name), E_INVALIDARG) << name;
  }
  EXPECT_EQ(Layers().RenameLayer(walls, L"WALLS"), S_OK) << "its own name in another case";
  EXPECT_EQ(document->Layers(), (std::vector<std::wstring>{L"Default", L"WALLS"}));
  EXPECT_EQ(Undo().UndoSteps().size(), 1u) << "only the accepted rename was recorded";
}

// One member is put on the layer by name, one by id, and the third stays on Default. The rename
// touches no element, yet the dump gives both members the new name: membership hangs on the id,
// not on the name.
TEST_F(DrawcoreLayers, ARenameKeepsEveryMemberAndUndoBringsTheOldNameBack) {
  uint16_t walls = Create(L"Walls");
  Segment* a = Place(0, 0, 1, 0);
  Segment* b = Place(0, 1, 1, 1);
  Place(0, 2, 1, 2);
  ASSERT_EQ(a->SetLayerName(L"Walls"), S_OK);
  ASSERT_EQ(b->SetLayerId(walls), S_OK);
  Undo().Clear();

  BSTR name = SysAllocString(L"Outer walls");
  ASSERT_EQ(LayerObject(walls)->SetName(name), S_OK);
  SysFreeString(name);
  EXPECT_EQ(LayersInDump(), (std::vector<std::string>{"Outer walls", "Outer walls", "Default"}));
  ASSERT_EQ(Undo().Undo(1), S_OK);
  EXPECT_EQ(LayersInDump(), (std::vector<std::string>{"Walls", "Walls", "Default"}));
  EXPECT_EQ(a->LayerId(), walls);
}

// A name asked again (each element of a file asks its layer's) is found as the table
// stands now, after a rename, a delete that moves later layers up, and an undo.
TEST_F(DrawcoreLayers, ANameFoundBeforeARenameADeleteOrAnUndoIsFoundAsTheTableStandsNow) {
  const uint16_t walls = Create(L"Walls");
  const uint16_t roof = Create(L"Roof");
  Segment* segment = Place(0, 0, 1, 0);
  Undo().Clear();
  ASSERT_NE(Layers().FindLayer(L"Walls"), nullptr);
  EXPECT_EQ(Layers().FindLayer(L"Walls")->id, walls);
  ASSERT_EQ(Layers().RenameLayer(walls, L"Outer"), S_OK);
  EXPECT_EQ(Layers().FindLayer(L"Walls"), nullptr) << "renamed";
  EXPECT_EQ(segment->SetLayerName(L"Walls"), E_INVALIDARG);
  ASSERT_NE(Layers().FindLayer(L"ROOF"), nullptr);
  EXPECT_EQ(Layers().FindLayer(L"ROOF")->id, roof);
  // The table holds Default, the renamed Walls and Roof at indexes 0, 1 and 2; after the delete
  // Roof sits at index 1 but keeps its id.
  ASSERT_EQ(Layers().DeleteLayer(walls), S_OK);
  ASSERT_NE(Layers().FindLayer(L"ROOF"), nullptr) << "moved up in the table";
  EXPECT_EQ(Layers().FindLayer(L"ROOF")->id, roof);
  EXPECT_EQ(Layers().FindLayer(L"Outer"), nullptr) << "deleted";
  // No BeginGroup surrounds the two edits, yet the history counts them as one step, so a single
  // undo takes back the delete and the rename together.
  ASSERT_EQ(Undo().UndoSteps().size(), 1u) << "the rename and the delete";
  ASSERT_EQ(Undo().Undo(1), S_OK);
  ASSERT_NE(Layers().FindLayer(L"Walls"), nullptr) << "back as it was";
  EXPECT_EQ(Layers().FindLayer(L"Walls")->id, walls);
  EXPECT_EQ(Layers().FindLayer(L"ROOF")->id, roof);
}

TEST_F(DrawcoreLayers, AnElementTakesOnlyALayerOfItsDocument) {
  Segment* a = Place(0, 0, 1, 0);
  EXPECT_EQ(a->LayerName(), L"Default") << "placed on the active layer";
  EXPECT_EQ(a->SetLayerName(L"Nowhere"), E_INVALIDARG);
  EXPECT_EQ(a->LayerName(), L"Default");
  EXPECT_EQ(document->Layers().size(), 1u) << "no layer was made";
}

TEST_F(DrawcoreLayers, DeletingALayerMovesItsElementsToTheActiveLayerInOneStep) {
  uint16_t walls = Create(L"Walls");
  Segment* a = Place(0, 0, 1, 0);
  ASSERT_EQ(a->SetLayerId(walls), S_OK);
  uint16_t group = 0;
  ASSERT_EQ(Layers().CreateGroup(L"Building", &group), S_OK);
  ASSERT_EQ(Layers().AddToGroup(group, walls), S_OK);
  Undo().Clear();

  EXPECT_EQ(Layers().DeleteLayer(Layers().ActiveId()), E_FAIL) << "the active layer stays";
  ASSERT_EQ(Layers().DeleteLayer(walls), S_OK);
  EXPECT_EQ(a->LayerName(), L"Default");
  EXPECT_TRUE(Layers().FindGroup(group)->members.empty());
  // One step covers three changes: the layer's removal, the move of its element to Default, and
  // its removal from the group. Undo(1) must bring back all three, or the element and the group
  // would disagree with the table.
  ASSERT_EQ(Undo().UndoSteps().size(), 1u);
  ASSERT_EQ(Undo().Undo(1), S_OK);
  EXPECT_EQ(a->LayerName(), L"Walls");
  EXPECT_EQ(Layers().FindGroup(group)->members, std::vector<uint16_t>{walls});
}

TEST_F(DrawcoreLayers, TheEngineDeletesLayerObjectsThroughTheManagerAndAFailedCallChangesNothing) {
  uint16_t walls = Create(L"Walls");
  com::Ref<IVexLayer> layer = LayerObject(walls);
  com::Ref<IVexLayer> active = LayerObject(Layers().ActiveId());
  EXPECT_EQ(EngDeleteObject(active.get()), E_FAIL);
  // The injected failure is used up by one call: the next delete gets E_ACCESSDENIED and leaves
  // the layer in place, and the one after it succeeds.
  FailEngineCall("EngDeleteObject", E_ACCESSDENIED);
  EXPECT_EQ(EngDeleteObject(layer.get()), E_ACCESSDENIED);
  EXPECT_NE(Layers().FindLayer(walls), nullptr);
  ASSERT_EQ(EngDeleteObject(layer.get()), S_OK);
  EXPECT_EQ(Layers().FindLayer(walls), nullptr);
  BSTR name = nullptr;
  // The reference held here keeps the object alive past its layer, so it must answer with an error
  // rather than a stale name, and leave no string to free.
  EXPECT_EQ(layer->GetName(&name), E_FAIL) << "the object of a deleted layer";
  EXPECT_EQ(name, nullptr);
}

TEST_F(DrawcoreLayers, GroupsHoldLayersOnceAndTheirIdsAreTheirOwn) {
  uint16_t walls = Create(L"Walls");
  com::Ref<IUnknown> object;
  ASSERT_EQ(Layers().CreateGroup(L"Building", 1, IID_IVexLayerGroup, object.put_void()), S_OK);
  auto group = COM_QUERY_AS(IVexLayerGroup, object.get());
  com::Ref<IVexLayer> layer = LayerObject(walls);
  // Removing a layer that is not in the group and adding one twice both answer S_FALSE; the count
  // of 1 shows that the second add was not stored.
  EXPECT_EQ(group->RemoveMember(layer.get()), S_FALSE) << "no member yet";
  EXPECT_EQ(group->AddMember(layer.get()), S_OK);
  EXPECT_EQ(group->AddMember(layer.get()), S_FALSE);
  LONG count = 0, groupId = 0;
  ASSERT_EQ(group->GetCount(&count), S_OK);
  EXPECT_EQ(count, 1);
  ASSERT_EQ(group->GetId(&groupId), S_OK);
  EXPECT_EQ(groupId, kLayerGroupEngineIdBase + 1);
  com::Ref<IUnknown> member;
  EXPECT_EQ(group->MemberById(walls, member.put()), S_OK);
  EXPECT_EQ(group->MemberById(1, member.put()), S_FALSE) << "layer 1 is no member though group 1 exists";
  EXPECT_EQ(group->RemoveMember(layer.get()), S_OK);
  EXPECT_EQ(group->GetCount(&count), S_OK);
  EXPECT_EQ(count, 0);
}

TEST_F(DrawcoreLayers, TheChangeSinkHearsTheKindOfEveryChange) {
  std::vector<LONG> heard;
  auto sink = [](LONG kind, void* context) { static_cast<std::vector<LONG>*>(context)->push_back(kind); };
  ASSERT_EQ(Layers().SetChangeSink(sink, &heard), S_OK);
  uint16_t walls = Create(L"Walls");
  Layers().RenameLayer(walls, L"Outer");
  Layers().Activate(walls);
  uint16_t group = 0;
  Layers().CreateGroup(L"Building", &group);
  // Default is activated again because the active layer cannot be deleted, which accounts for the
  // second kLayerActivated. The last call is refused and tells the sink nothing, so seven calls
  // give six kinds.
  Layers().Activate(1);
  Layers().DeleteLayer(walls);
  Layers().CreateLayer(L"", nullptr);
  EXPECT_EQ(heard, (std::vector<LONG>{kLayerCreated, kLayerChanged, kLayerActivated, kLayerGroupChanged,
                                      kLayerActivated, kLayerDeleted}));
  heard.clear();
  Undo().Clear();
  ASSERT_EQ(Undo().BeginGroup(0, L"Made"), S_OK);
  Create(L"Doors");
  ASSERT_EQ(Undo().EndGroup(false), S_OK);
  ASSERT_EQ(Undo().Undo(1), S_OK);
  // An undone creation is reported as kLayerChanged, not as kLayerDeleted, so a listener cannot
  // keep its own list right by counting creations and deletions.
  EXPECT_EQ(heard, (std::vector<LONG>{kLayerCreated, kLayerChanged})) << "the undo puts the layers back";
  // heard is a local that ends before TearDown runs, so the sink is detached first; otherwise a
  // later change would write into a destroyed vector.
  Layers().SetChangeSink(nullptr, nullptr);
}

TEST_F(DrawcoreLayers, TheDumpListsLayersGroupsAndTheActiveLayer) {
  uint16_t walls = Create(L"Walls");
  Layers().SetLayerText(walls, L"outside");
  Layers().SetLayerProtection(walls, 1);
  Layers().SetLayerValue(walls, 7);
  uint16_t group = 0;
  Layers().CreateGroup(L"Building", &group);
  Layers().AddToGroup(group, walls);
  nlohmann::json dump = Dump();
  nlohmann::json table = dump["layerTable"];
  // active holds an id, which is 1 for Default, while the layers array is indexed from 0, which
  // makes Walls entry 1.
  EXPECT_EQ(table["active"], 1);
  EXPECT_EQ(table["layers"][1], (nlohmann::json{{"id", walls}, {"name", "Walls"}, {"protection", 1},
                                                {"text", "outside"}, {"value", 7}}));
  EXPECT_EQ(table["groups"][0]["members"], nlohmann::json::array({walls}));
  EXPECT_EQ(dump["layers"]["names"], nlohmann::json::array({"Default", "Walls"}));
}

}  // namespace
}  // namespace drawcore::testing
