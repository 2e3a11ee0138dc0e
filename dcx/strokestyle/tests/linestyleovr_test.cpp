// The command that overrides the active line style: it creates the editor from the module's
// own file and runs its override sheet.
#include <gtest/gtest.h>

#include <filesystem>

#include "shell/moduletest.h"
#include "strokestylefixture.h"

namespace strokestyle_testing {
namespace {

class strokestyle_Override : public LineStyleSession {};

TEST_F(strokestyle_Override, CancelLeavesOneClosedStepAndTheActiveStyleUnchanged) {
  com::Ref<IUnknown> active = ActiveStyle();
  const size_t steps = UndoSteps();
  const auto calls = StepCalls();
  AnswerSheet({TypeStep(IDC_LINESTYLE_WIDTH, L"3 mm"), PressStep(IDCANCEL)});
  StartCommand("CLineStyleOverride");
  EXPECT_EQ(ActiveStyle().get(), active.get());
  EXPECT_DOUBLE_EQ(WidthOf(active.get()), 0.0);
  EXPECT_EQ(StepCalls(), std::make_pair(calls.first + 1, calls.second + 1));
  EXPECT_FALSE(StepOpen());
  EXPECT_EQ(UndoSteps(), steps);
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(strokestyle_Override, OkMakesTheOverrideActive) {
  AnswerSheet({TypeStep(IDC_LINESTYLE_WIDTH, L"3 mm"), PressStep(IDOK)});
  StartCommand("CLineStyleOverride");
  EXPECT_DOUBLE_EQ(WidthOf(ActiveStyle().get()), 0.003);
  EXPECT_EQ(UndoNames().front(), L"Modify Active Line Style");
}

// The module copied under another file name: the editor can not be created from
// "strokestyle.DCX", the failure is reported and no sheet shows.
class strokestyle_OverrideElsewhere : public LineStyleSession {
 protected:
  void SetUp() override {
    std::filesystem::copy_file(shell::testing::ModulesFolder() / "strokestyle.dcx", folder.Path() / "renamedstroke.dcx");
    std::filesystem::copy_file(shell::testing::ModulesFolder() / "2D.DRX", folder.Path() / "2D.DRX");
    modulesFolder = folder.Path();
    LineStyleSession::SetUp();
  }
  shell::testing::TempFolder folder{"strokestyle_renamed"};
};

TEST_F(strokestyle_OverrideElsewhere, WithoutTheModuleFileTheFailureIsReportedAndNoSheetShows) {
  com::Ref<IUnknown> active = ActiveStyle();
  AnswerSheet({TypeStep(IDC_LINESTYLE_WIDTH, L"3 mm"), PressStep(IDOK)});
  std::string error;
  EXPECT_FALSE(session->Start("CLineStyleOverride", "", &error)) << "the command answers the failure";
  EXPECT_GE(ErrorsWith(CO_E_DLLNOTFOUND), 1u) << error;
  EXPECT_TRUE(session->Events().OfType("sheetPages").empty());
  EXPECT_EQ(ActiveStyle().get(), active.get());
  EXPECT_FALSE(StepOpen());
}

}  // namespace
}  // namespace strokestyle_testing
