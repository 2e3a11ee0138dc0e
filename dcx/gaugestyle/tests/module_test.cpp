#include <gtest/gtest.h>

#include "shell/moduletest.h"
#include "verbframe/vexmsgtarget.h"

namespace {

VEX_IID(CLSID_GaugeStyleParameters, 391F81A0-FC0B-11CD-B82C-0800369B1802);
VEX_IID(CLSID_GaugeStyleProperties, FE129B40-63B3-11CE-9C0B-080036253302);
VEX_IID(CLSID_GaugeStyleEditor, 5BCA0C20-6594-11CF-A6D9-080036C28E02);

class gaugestyle_Module : public shell::testing::ModuleTest {};

TEST_F(gaugestyle_Module, RegistersTheTwoCommandsAndTheStyleEditorInClassOrder) {
  EXPECT_EQ(shell::testing::RegisteredClasses(L"gaugestyle.dcx"),
            (shell::testing::ClassRows{{L"Dimension_Parameter", L"{391F81A0-FC0B-11CD-B82C-0800369B1802}"},
                                       {L"KalDimPropCmd", L"{FE129B40-63B3-11CE-9C0B-080036253302}"},
                                       {L"EditDimensionStyle", L"{5BCA0C20-6594-11CF-A6D9-080036C28E02}"}}));
}

TEST_F(gaugestyle_Module, AnswersEnabledAndCannotUnloadWhileACommandOrStyleEditorLives) {
  ASSERT_TRUE(Load(L"gaugestyle.dcx"));
  ExpectEnabledForAnyCommand(CLSID_GaugeStyleParameters, L"anything", 7, 1, 2, 3);
  for (const CLSID* clsid : {&CLSID_GaugeStyleParameters, &CLSID_GaugeStyleProperties, &CLSID_GaugeStyleEditor}) {
    ExpectHeldWhileCommandsLive(*clsid, 2, ExpectModuleResources);
  }
}

TEST_F(gaugestyle_Module, RefusesToLoadWithoutItsResourceLibrary) {
  shell::testing::ExpectNoLoadWithoutResourceLibrary("gaugestyle.dcx", "Dimension_Parameter");
}

}  // namespace
