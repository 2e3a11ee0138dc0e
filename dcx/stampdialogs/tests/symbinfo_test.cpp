// The information page: file name, layer, origin and placement value.
#include "stampdialogsfixture.h"

#include "drawcore/layer_manager.h"

namespace stampdialogs_testing {
namespace {

using StampdialogsInfo = StampDialogsSession;

TEST_F(StampdialogsInfo, ShowsTheFileNameAndWritesLayerOriginAndValue) {
  uint16_t walls = 0;
  ASSERT_EQ(Doc()->LayerTable().CreateLayer(L"Walls", &walls), S_OK);
  drawcore::Symbol::Settings linked;
  linked.kindFlags = 2;
  linked.path = L"C:\\Symbols\\Door.sym";
  drawcore::Symbol* symbol = AddSymbol(linked);
  // Both looks come before the edits, so they record what the page read from the symbol: Looked(1)
  // is the file name, Looked() the layer combo with its two entries, Default and Walls.
  EXPECT_EQ(Run(symbol, {LookStep(1026), LookStep(1024), ChooseStep(1024, L"Walls"), TypeStep(1025, L"30"),
                         TypeStep(1015, L"2.5"), PressStep(IDOK)}),
            S_OK);
  EXPECT_EQ(Looked(1).text, L"Door.sym");
  EXPECT_EQ(Looked().x, 2) << "the sheet's layers are listed";
  EXPECT_EQ(Looked().text, L"Default");
  EXPECT_EQ(symbol->LayerName(), L"Walls");
  // Only x was typed. It goes from 10 to 30, a shift of 20, which takes the connection point from
  // 20 to 40, while y keeps its 10.
  EXPECT_EQ(symbol->Origin().x, 30.0);
  EXPECT_EQ(symbol->Origin().y, 10.0);
  EXPECT_EQ(symbol->PointAt(0).x, 40.0) << "the whole symbol moved";
  EXPECT_EQ(symbol->GetSettings().placementValue, 2.5);
}

// Walls exists and is chosen, as in the test above, but no kind flags are set here. The symbol
// must stay on Default, and the OK must leave no undo step behind.
TEST_F(StampdialogsInfo, APlainSymbolShowsNoLayerAndNeverWritesOne) {
  uint16_t walls = 0;
  ASSERT_EQ(Doc()->LayerTable().CreateLayer(L"Walls", &walls), S_OK);
  drawcore::Symbol::Settings plain;
  plain.path = L"Door.sym";
  drawcore::Symbol* symbol = AddSymbol(plain);
  const size_t steps = UndoSteps();
  EXPECT_EQ(Run(symbol, {LookStep(1026), LookStep(1024), ChooseStep(1024, L"Walls"), PressStep(IDOK)}), S_OK);
  EXPECT_EQ(Looked(1).text, L"Door.sym") << "a path without a backslash is shown whole";
  EXPECT_EQ(Looked().y, -1) << "no layer shown";
  EXPECT_EQ(symbol->LayerName(), L"Default");
  EXPECT_EQ(UndoSteps(), steps);
}

// Without the application's active sheet view there is no layer list: the combo is
// disabled and the page still shows the file name and the origin.
TEST_F(StampdialogsInfo, WithoutAnActiveSheetViewTheLayerListIsDisabled) {
  drawcore::Symbol::Settings linked;
  linked.kindFlags = 1;
  linked.path = L"Door.sym";
  drawcore::Symbol* symbol = AddSymbol(linked);
  // The failure is set after the symbol is placed, so the setup runs with a working engine and the
  // sheet meets the failure. The sheet still opens, as its answer is the cancel code and not an
  // error.
  FailEngineCall("EngGetApplication");
  // The looks are in the opposite order to the tests above: here Looked(1) is the layer combo and
  // Looked() the file name.
  EXPECT_EQ(Run(symbol, {LookStep(1024), LookStep(1026), PressStep(IDCANCEL)}), kCancelled);
  EXPECT_EQ(Looked(1).answer, 0) << "the layer combo is disabled";
  EXPECT_EQ(Looked().text, L"Door.sym");
}

}  // namespace
}  // namespace stampdialogs_testing
