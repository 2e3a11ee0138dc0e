// The sheet's setup: its values, what it refuses, the one scale that agrees with it, undo
// and document files.
#include <gtest/gtest.h>

#include <limits>

#include "com/ref.h"
#include "core_fixture.h"
#include "drawcore/eng.h"
#include "drawcore/sheet_setup.h"

namespace drawcore::testing {
namespace {

class DrawcoreSheet : public CoreFixture {
 protected:
  // Fetches the setup of the active sheet anew through its interface, so the tests write as a
  // client would and read the stored values back from the root sheet.
  com::Ref<IVexSheetSetup> SheetSetup() {
    com::Ref<IVexSheetSetup> setup;
    EXPECT_EQ(document->GetActiveSheet(IID_IVexSheetSetup, setup.put_void()), S_OK);
    return setup;
  }
};

TEST_F(DrawcoreSheet, ANewSheetIsLetterSizeAtFullScaleAndKeepsWhatIsPut) {
  auto setup = SheetSetup();
  double width = 0, height = 0, paper = 0, model = 0;
  // The units start at 5 because the expected answer is 0, which an untouched zero would imitate.
  LONG size = 0, scale = 0, units = 5;
  ASSERT_EQ(setup->GetWidth(&width), S_OK);
  ASSERT_EQ(setup->GetHeight(&height), S_OK);
  // Lengths are kept in metres: 8.5 inches are 0.2159 and 11 inches 0.2794.
  EXPECT_DOUBLE_EQ(width, 8.5 * 0.0254);
  EXPECT_DOUBLE_EQ(height, 11 * 0.0254);
  setup->GetSizeOption(&size);
  setup->GetScaleOption(&scale);
  setup->GetPaperUnits(&units);
  EXPECT_EQ(size, 12);
  EXPECT_EQ(scale, -1);
  EXPECT_EQ(units, 0);
  EXPECT_EQ(setup->PutScale(1.0, 50.0), S_OK);
  ASSERT_EQ(setup->GetScale(&paper, &model), S_OK);
  EXPECT_EQ(model, 50.0);
  com::Ref<IVexSheetScale> one;
  ASSERT_EQ(document->GetActiveSheet(IID_IVexSheetScale, one.put_void()), S_OK);
  double ratio = 0;
  ASSERT_EQ(one->GetScale(&ratio), S_OK);
  // The setup keeps the scale as two lengths, this interface as one number: 1 on paper to 50 in
  // the model gives 0.02.
  EXPECT_DOUBLE_EQ(ratio, 1.0 / 50.0) << "the one scale is paper per model length";
  SHORT alternate = 7;
  EXPECT_EQ(setup->GetScaleHasAlternateMeaning(&alternate), S_OK);
  EXPECT_EQ(alternate, 0);
}

TEST_F(DrawcoreSheet, BadValuesAreRefusedAndChangeNothing) {
  auto setup = SheetSetup();
  const double inf = std::numeric_limits<double>::infinity();
  // NaN needs a case of its own, since every ordered comparison with it is false and a plain test
  // for negative values would let it through.
  for (double bad : {-1.0, inf, std::numeric_limits<double>::quiet_NaN()}) {
    EXPECT_EQ(setup->PutWidth(bad), E_INVALIDARG);
    EXPECT_EQ(setup->PutTopMargin(bad), E_INVALIDARG);
  }
  EXPECT_EQ(setup->PutScale(0.0, 1.0), E_INVALIDARG);
  EXPECT_EQ(setup->PutScale(1.0, -2.0), E_INVALIDARG);
  EXPECT_EQ(setup->PutPaperUnits(3), E_INVALIDARG);
  EXPECT_EQ(setup->GetWidth(nullptr), E_POINTER);
  // Compared with freshly made default values, so a refused call that had stored even one field
  // would show here.
  EXPECT_EQ(document->RootSheet()->Setup(), SheetSetupValues{});
}

TEST_F(DrawcoreSheet, ChangesAreOneUndoStepThatPutsTheSetupBack) {
  auto setup = SheetSetup();
  // The group joins the five writes into one step, so a single undo has to restore every field and
  // a single redo has to bring them back together.
  ASSERT_EQ(Undo().BeginGroup(12553, L""), S_OK);
  setup->PutWidth(0.297);
  setup->PutHeight(0.21);
  setup->PutSizeOption(29);
  setup->PutPaperUnits(1);
  setup->PutLeftMargin(0.01);
  ASSERT_EQ(Undo().EndGroup(false), S_OK);
  const SheetSetupValues changed = document->RootSheet()->Setup();
  EXPECT_EQ(changed.width, 0.297);
  ASSERT_EQ(document->UndoSteps(1), S_OK);
  EXPECT_EQ(document->RootSheet()->Setup(), SheetSetupValues{});
  ASSERT_EQ(document->RedoSteps(1), S_OK);
  EXPECT_EQ(document->RootSheet()->Setup(), changed);
  ASSERT_EQ(Undo().BeginGroup(12553, L""), S_OK);
  setup->PutTopMargin(0.02);
  // Passing true discards the group: the top margin is undone, but the earlier step, redone above,
  // stays.
  ASSERT_EQ(Undo().EndGroup(true), S_OK);
  EXPECT_EQ(document->RootSheet()->Setup(), changed) << "a discarded group puts the setup back";
}

TEST_F(DrawcoreSheet, AFullOrStandardScaleOptionBringsItsScaleAndCustomKeepsIt) {
  auto setup = SheetSetup();
  double paper = 0, model = 0;
  struct Case {
    LONG units, option;
    double paper, model;
  } cases[] = {
      {1, 14, 0.001, 0.5},                   // line 13: 1:500 in millimetres
      {1, 0, 0.001, 0.5},                    // custom keeps the lengths for PutScale
      {0, 42, 1.0 * 0.0254, 12 * 0.0254},    // line 41: 1" = 1'-0"
      {1, -1, 0.001, 0.001},                 // full scale: one millimetre on both sides
      {2, -1, 0.01, 0.01},                   // one centimetre
      {0, 46, 0.01, 0.01},                   // no such line: the lengths stay
  };
  for (const Case& c : cases) {
    // The units go first because the full-scale option takes its length from them: one unit is
    // 0.001 for units 1 and 0.01 for units 2.
    ASSERT_EQ(setup->PutPaperUnits(c.units), S_OK);
    ASSERT_EQ(setup->PutScaleOption(c.option), S_OK);
    ASSERT_EQ(setup->GetScale(&paper, &model), S_OK);
    EXPECT_DOUBLE_EQ(paper, c.paper) << c.option;
    EXPECT_DOUBLE_EQ(model, c.model) << c.option;
  }
}

TEST_F(DrawcoreSheet, AnInjectedFailureRefusesEveryKindOfWrite) {
  auto setup = SheetSetup();
  // The one name covers the different Put calls, and the count of 4 matches the four writes below,
  // so the fifth one goes through again.
  FailEngineCall("IVexSheetSetup::Put", E_FAIL, 4);
  EXPECT_EQ(setup->PutWidth(0.3), E_FAIL);
  EXPECT_EQ(setup->PutSizeOption(3), E_FAIL);
  EXPECT_EQ(setup->PutScaleOption(2), E_FAIL);
  EXPECT_EQ(setup->PutScale(1.0, 2.0), E_FAIL);
  EXPECT_EQ(document->RootSheet()->Setup(), SheetSetupValues{});
  EXPECT_EQ(setup->PutWidth(0.3), S_OK) << "the failures are used up";
  ClearEngineFailures();
}

}  // namespace
}  // namespace drawcore::testing
