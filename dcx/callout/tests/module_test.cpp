#include <gtest/gtest.h>

#include "shell/moduletest.h"
#include "verbframe/vexmsgtarget.h"

namespace {

VEX_IID(CLSID_CalloutAddLeader, 1E7FFE40-2059-11CF-A029-08003601D9EF);

class callout_Module : public shell::testing::ModuleTest {};

TEST_F(callout_Module, RegistersExactlyTheCommandsBuilt) {
  EXPECT_EQ(shell::testing::RegisteredClasses(L"callout.dcx"),
            (shell::testing::ClassRows{{L"Add_Leader_Command", L"{1E7FFE40-2059-11CF-A029-08003601D9EF}"},
                                       {L"Balloon_Command", L"{D738DE50-238D-11CF-A029-08003601D9EF}"},
                                       {L"Modify_Leader_Command", L"{5D722D6A-2903-11CF-A02A-08003601D9EF}"},
                                       {L"Modify_Balloon_Command", L"{5D722D48-2903-11CF-A02A-08003601D9EF}"},
                                       {L"LeaderPropCmd", L"{31D1D1C0-1DED-11CF-AF3B-08003601B07A}"},
                                       {L"BalloonPropCmd", L"{689EA790-29BC-11CF-AF44-08003601B07A}"}}));
}

TEST_F(callout_Module, AnswersEnabledForAnyCommandAndCannotUnloadWhileALeaderCommandLives) {
  ASSERT_TRUE(Load(L"callout.dcx"));
  ExpectEnabledForAnyCommand(CLSID_CalloutAddLeader, L"anything", 7, 1, 2, 3);
  ExpectHeldWhileCommandsLive(CLSID_CalloutAddLeader, 2, ExpectModuleResources);
}

TEST_F(callout_Module, RefusesToLoadWithoutItsResourceLibrary) {
  shell::testing::ExpectNoLoadWithoutResourceLibrary("callout.dcx", "Add_Leader_Command");
}

}  // namespace
