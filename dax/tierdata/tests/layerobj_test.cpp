// A layer as automation clients reach it: its internal id, renaming (members kept, undo), the
// names the engine refuses, deletion, its parent, and the layer face the module puts in front
// of the engine's.
#include "tierface/tierfixture.h"

namespace tiertest {
namespace {

using tierdata_Layer = TierFixture;

// The sheet starts with Default as number 1, so the ten layers added here take 2 to 11. The engine
// id of the last is 0x1000B, whose low 16 bits are 0x000B, or 11, which gives the text __INT11.
TEST_F(tierdata_Layer, TheInternalIdReadsTheLowBitsOfTheEngineIdAndFindsTheLayerAfterARename) {
  com::Ref<IDispatch> layer;
  for (int i = 2; i <= 11; ++i) layer = AddLayer((L"L" + std::to_wstring(i)).c_str());
  com::Ref<IVexLayer> engine = As<IVexLayer>(layer.get(), IID_IVexLayer);  // the layer's identity
  ASSERT_TRUE(engine);
  LONG id = 0;
  ASSERT_EQ(engine->GetId(&id), S_OK);
  EXPECT_EQ(id, 0x1000B);
  EXPECT_EQ(Get(layer.get(), L"InternalId").Text(), L"__INT11");
  ASSERT_EQ(Put(layer.get(), L"Name", L"Renamed"), S_OK);
  EXPECT_EQ(Get(Layer(L"__INT11").get(), L"Name").Text(), L"Renamed");
  // Comparing the raw pointers works because the variable layer still holds the wrapper; after its
  // release a new look-up could make another.
  EXPECT_EQ(Layer(L"__INT11").get(), layer.get()) << "one wrapper while a client holds it";
}

// New lines land on the active layer, so activating Walls and then Default puts two lines on the
// first and one on the second. The rename must change the name seen through the elements without
// moving them, and one undo must restore it.
TEST_F(tierdata_Layer, ARenameKeepsEveryElementOnTheLayerAndUndoBringsTheOldNameBack) {
  com::Ref<IDispatch> walls = AddLayer(L"Walls");
  ASSERT_EQ(Method(walls.get(), L"Activate").hr, S_OK);
  AddLine(0, 0, 10, 0);
  AddLine(0, 5, 10, 5);
  ASSERT_EQ(Method(Layer(L"Default").get(), L"Activate").hr, S_OK);
  AddLine(0, 9, 10, 9);
  EXPECT_EQ(ElementLayers(), (std::vector<std::string>{"Walls", "Walls", "Default"}));

  ASSERT_EQ(Put(walls.get(), L"Name", L"Outer walls"), S_OK);
  EXPECT_EQ(ElementLayers(), (std::vector<std::string>{"Outer walls", "Outer walls", "Default"}));
  Undo();
  EXPECT_EQ(ElementLayers(), (std::vector<std::string>{"Walls", "Walls", "Default"}));
  EXPECT_EQ(Get(walls.get(), L"Name").Text(), L"Walls");
}

TEST_F(tierdata_Layer, ANameTheEngineRefusesIsInvalidArgWithoutARecompute) {
  com::Ref<IDispatch> walls = AddLayer(L"Walls");
  // Counted after the layer is added, so that whatever the adding itself recomputes does not blur
  // the comparison.
  size_t recomputes = EngineCalls("EngRecompute");
  // In turn: an empty name, the name of an existing layer in other case, a text shaped like an
  // internal id, and a name with a control character.
  for (const wchar_t* name : {L"", L"DEFAULT", L"__INT7", L"tab\there"})
    EXPECT_EQ(Put(walls.get(), L"Name", name), E_INVALIDARG) << std::filesystem::path(name).string();
  EXPECT_EQ(EngineCalls("EngRecompute"), recomputes);
  EXPECT_EQ(Names(layers.get()), (std::vector<std::wstring>{L"Default", L"Walls"}));
}

// Covers both refusals first and then a deletion that succeeds, so the count of 3 (Default, Walls,
// Doors) shows that the refused calls removed nothing.
TEST_F(tierdata_Layer, DeleteRefusesTheActiveAndAProtectedLayerAndMovesTheMembersOfAnother) {
  com::Ref<IDispatch> walls = AddLayer(L"Walls");
  com::Ref<IDispatch> doors = AddLayer(L"Doors");
  EXPECT_EQ(Method(Layer(L"Default").get(), L"Delete").hr, E_FAIL) << "the active layer";
  // Protection is set on the engine's interface; a nonzero value is what makes Modifiable false
  // and Delete fail.
  ASSERT_EQ(As<IVexLayer>(doors.get(), IID_IVexLayer)->SetProtection(1), S_OK);
  EXPECT_EQ(Get(doors.get(), L"Modifiable").value.boolVal, VARIANT_FALSE);
  EXPECT_EQ(Method(doors.get(), L"Delete").hr, E_FAIL) << "a protected layer";
  EXPECT_EQ(Get(layers.get(), L"Count").Number(), 3);

  ASSERT_EQ(Method(walls.get(), L"Activate").hr, S_OK);
  AddLine(0, 0, 10, 0);
  // Walls was made active just to receive the line, and has to give that up again because Delete
  // refuses the active layer.
  ASSERT_EQ(Method(Layer(L"Default").get(), L"Activate").hr, S_OK);
  ASSERT_EQ(Method(walls.get(), L"Delete").hr, S_OK);
  EXPECT_EQ(Names(layers.get()), (std::vector<std::wstring>{L"Default", L"Doors"}));
  // The line outlives its layer and is now found on Default.
  EXPECT_EQ(ElementLayers(), (std::vector<std::string>{"Default"}));
}

TEST_F(tierdata_Layer, NullOutPointersAndAFailingEngineChangeNothing) {
  com::Ref<IDispatch> walls = AddLayer(L"Walls");
  com::Ref<ILayerObject> layer = As<ILayerObject>(walls.get(), IID_ILayerObject);
  ASSERT_TRUE(layer);
  EXPECT_EQ(layer->get_Name(nullptr), E_POINTER);
  EXPECT_EQ(layer->get_Description(nullptr), E_POINTER);
  EXPECT_EQ(layer->get_InternalId(nullptr), E_POINTER);
  EXPECT_EQ(layer->get_Modifiable(nullptr), E_POINTER);
  EXPECT_EQ(layer->get_Parent(nullptr), E_POINTER);
  EXPECT_EQ(layer->get_Application(nullptr), E_POINTER);

  // Name, description and activation each announce the change first, so the injected failure must
  // come back from all three calls below, with the old state still readable afterwards.
  FailEngineCall("EngNotifyModify", kInjectedFailure, 3);
  BSTR name = SysAllocString(L"Outer");
  EXPECT_EQ(layer->put_Name(name), kInjectedFailure);
  EXPECT_EQ(layer->put_Description(name), kInjectedFailure);
  EXPECT_EQ(layer->Activate(), kInjectedFailure);
  SysFreeString(name);
  BSTR text = nullptr;
  ASSERT_EQ(layer->get_Name(&text), S_OK);
  EXPECT_EQ(Take(text), L"Walls");
  ASSERT_EQ(layer->get_Description(&text), S_OK);
  EXPECT_EQ(Take(text), L"");
  // The failed Activate must not have reached the manager: Default is still the active layer.
  EXPECT_EQ(Get(Get(layers.get(), L"ActiveLayer").Object().get(), L"Name").Text(), L"Default");
}

TEST_F(tierdata_Layer, TheParentIsTheDocumentAndTheDispatchIsMadeOnce) {
  com::Ref<IDispatch> walls = AddLayer(L"Walls");
  com::Ref<IDispatch> parent = Get(walls.get(), L"Parent").Object();
  com::Ref<IDispatch> document;
  ASSERT_EQ(Manager()->QueryInterface(IID_IDispatch, document.put_void()), S_OK);
  // Parent and document may be reached through different interface pointers, so both are reduced
  // to IUnknown before they are compared.
  EXPECT_EQ(As<IUnknown>(parent.get(), IID_IUnknown).get(), As<IUnknown>(document.get(), IID_IUnknown).get());
  EXPECT_TRUE(Get(walls.get(), L"Application").Object());
  // Here the dispatch pointers themselves are compared, which is stricter than identity: a second
  // dispatch made for the same layer would fail the test.
  com::Ref<IDispatch> again = As<IDispatch>(walls.get(), IID_IDispatch);
  EXPECT_EQ(again.get(), walls.get());
  EXPECT_EQ(As<IDispatch>(walls.get(), DIID_Layer).get(), walls.get());
}

// Display name and position come from the engine's face, the parent from the module's own slot,
// and the reserved slots answer without asking the engine.
TEST_F(tierdata_Layer, TheLayerFaceHandsOnToTheEngineAndAnswersTheParentItself) {
  com::Ref<IDispatch> walls = AddLayer(L"Walls");
  ASSERT_EQ(Put(walls.get(), L"Description", L"outer"), S_OK);
  com::Ref<IVexLayerFace> face = As<IVexLayerFace>(walls.get(), IID_IVexLayerFace);
  ASSERT_TRUE(face);
  BSTR text = nullptr;
  ASSERT_EQ(face->GetDisplayName(&text), S_OK);
  EXPECT_EQ(Take(text), L"Walls (outer)");
  LONG position = 0;
  ASSERT_EQ(face->GetPosition(&position), S_OK);
  // Positions count from 1: Default is first, Walls second.
  EXPECT_EQ(position, 2);
  com::Ref<IDispatch> parent;
  ASSERT_EQ(face->GetParent(parent.put()), S_OK);
  EXPECT_TRUE(parent);
  EXPECT_EQ(face->Reserved4(), E_UNEXPECTED) << "slots the face does not offer";
  EXPECT_EQ(face->Reserved23(), E_UNEXPECTED);
  // The face's dispatch interface is the layer's.
  EXPECT_EQ(As<IDispatch>(face.get(), DIID_Layer).get(), walls.get());
}

}  // namespace
}  // namespace tiertest
