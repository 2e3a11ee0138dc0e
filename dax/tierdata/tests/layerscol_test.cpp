// The layers of a sheet as automation clients reach them: look-ups by name, position and
// internal id, refused indexes, adding with undo, enumeration, and the document's "Layers".
#include "shell/dispenumnames.h"
#include "tierface/tierfixture.h"

namespace tiertest {
namespace {

using tierdata_Layers = TierFixture;

// With Default, Walls and Doors in the sheet, positions and internal ids both run from 1 to 3. The
// rows try each kind of index, a different case, and the values just outside the range, 0 and 4.
TEST_F(tierdata_Layers, ItemFindsByNamePositionAndIdTextAndRefusesWhatNamesNothing) {
  AddLayer(L"Walls");
  AddLayer(L"Doors");
  struct Case {
    // A null name marks a row that expects a refusal, so no layer is read from the answer. The
    // double 2.0 is refused for its type although 2 would be a valid position.
    Arg index;
    HRESULT hr;
    const wchar_t* name;
  } cases[] = {
      {Arg(L"walls"), S_OK, L"Walls"},          {Arg(3), S_OK, L"Doors"},
      {Arg(L"__INT1"), S_OK, L"Default"},       {Arg(L"__INT3"), S_OK, L"Doors"},
      {Arg(L"Nobody"), DISP_E_BADINDEX, nullptr}, {Arg(0), DISP_E_BADINDEX, nullptr},
      {Arg(4), DISP_E_BADINDEX, nullptr},       {Arg(L"__INT99"), DISP_E_BADINDEX, nullptr},
      {Arg(L"__INTx"), DISP_E_BADINDEX, nullptr}, {Arg(2.0), DISP_E_TYPEMISMATCH, nullptr},
  };
  for (const Case& c : cases) {
    // The row number is printed on failure, as the cases have no names of their own.
    Answer found = Method(layers.get(), L"Item", {c.index});
    EXPECT_EQ(found.hr, c.hr) << (&c - cases);
    if (c.name) {
      EXPECT_EQ(Get(found.Object().get(), L"Name").Text(), c.name) << (&c - cases);
    }
  }
  com::Ref<ILayersCollection> main = As<ILayersCollection>(layers.get(), IID_ILayersCollection);
  ASSERT_TRUE(main);
  VARIANT index;
  VariantInit(&index);
  index.vt = VT_BSTR;
  index.bstrVal = SysAllocString(L"Nobody");
  // A pointer that is not null to begin with proves that Item clears it on failure; a null start
  // would pass even if Item never wrote to it.
  IDispatch* out = reinterpret_cast<IDispatch*>(1);
  EXPECT_EQ(main->Item(index, &out), DISP_E_BADINDEX);
  EXPECT_EQ(out, nullptr);
  // A null result pointer is reported as E_INVALIDARG here, unlike the E_POINTER that a layer's
  // getters return.
  EXPECT_EQ(main->Item(index, nullptr), E_INVALIDARG);
  VariantClear(&index);
}

// Undo steps are compared with the number at the start, so the test does not depend on what the
// fixture has already recorded.
TEST_F(tierdata_Layers, AddIsOneUndoStepAndARefusedNameAddsNothing) {
  size_t steps = UndoSteps();
  com::Ref<IDispatch> walls = AddLayer(L"Walls");
  EXPECT_EQ(Get(walls.get(), L"Name").Text(), L"Walls");
  EXPECT_EQ(UndoSteps(), steps + 1);
  // Names are compared without regard to case, so WALLS collides with the layer just added.
  EXPECT_EQ(Method(layers.get(), L"Add", {L"WALLS"}).hr, E_INVALIDARG);
  EXPECT_EQ(Method(layers.get(), L"Add", {L""}).hr, E_INVALIDARG);
  // Refused calls must leave no empty step behind, or the single Undo below would take back
  // nothing visible.
  EXPECT_EQ(UndoSteps(), steps + 1);
  EXPECT_EQ(Get(layers.get(), L"Count").Number(), 2);
  Undo();
  EXPECT_EQ(Names(layers.get()), (std::vector<std::wstring>{L"Default"}));
  // After the undo the name must be gone from the look-up too, not just from the enumeration.
  EXPECT_EQ(Method(layers.get(), L"Item", {L"Walls"}).hr, DISP_E_BADINDEX);
}

TEST_F(tierdata_Layers, EnumeratingResettingAndEnumeratingAgainGivesTheSameOrder) {
  AddLayer(L"Walls");
  AddLayer(L"Doors");
  Answer items = Get(layers.get(), L"_NewEnum");
  ASSERT_EQ(items.hr, S_OK);
  com::Ref<IEnumVARIANT> enumerator = As<IEnumVARIANT>(items.value.punkVal, IID_IEnumVARIANT);
  ASSERT_TRUE(enumerator);
  std::vector<std::wstring> first = shell::testing::EnumeratedNames(enumerator.get());
  EXPECT_EQ(first, (std::vector<std::wstring>{L"Default", L"Walls", L"Doors"}));
  ASSERT_EQ(enumerator->Reset(), S_OK);
  // The first pass has used up the enumerator, so equal lists show that Reset returns to the first
  // layer.
  EXPECT_EQ(shell::testing::EnumeratedNames(enumerator.get()), first);
}

TEST_F(tierdata_Layers, TheDocumentsLayersAndTheSheetAnswerOneWrapperWithTheDocumentAsParent) {
  com::Ref<IDispatch> document;
  ASSERT_EQ(Manager()->QueryInterface(IID_IDispatch, document.put_void()), S_OK);
  // Raw pointers are compared: the document's property and the fixture's collection must be one
  // wrapper, not two over the same sheet.
  EXPECT_EQ(Get(document.get(), L"Layers").Object().get(), layers.get());
  com::Ref<IDispatch> parent = Get(layers.get(), L"Parent").Object();
  EXPECT_EQ(As<IUnknown>(parent.get(), IID_IUnknown).get(), As<IUnknown>(document.get(), IID_IUnknown).get());
  EXPECT_EQ(Get(Get(layers.get(), L"ActiveLayer").Object().get(), L"Name").Text(), L"Default");
  // The environment the document calls active is the same sheet.
  com::Ref<IVexSheetLayers> environment;
  ASSERT_EQ(Doc()->GetActiveEnvironment(IID_IVexSheetLayers, environment.put_void()), S_OK);
  com::Ref<IDispatch> same;
  ASSERT_EQ(environment->GetLayers(same.put()), S_OK);
  EXPECT_EQ(same.get(), layers.get());
}

// The failure is injected at the announcement, which Add makes before creating the layer, so
// Default must remain alone.
TEST_F(tierdata_Layers, AFailingEngineLeavesTheLayersAsTheyWere) {
  FailEngineCall("EngNotifyModify", kInjectedFailure);
  EXPECT_EQ(Method(layers.get(), L"Add", {L"Walls"}).hr, kInjectedFailure);
  EXPECT_EQ(Names(layers.get()), (std::vector<std::wstring>{L"Default"}));
}

}  // namespace
}  // namespace tiertest
