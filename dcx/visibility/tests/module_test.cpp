// The display control module: its one class under its id and program id, enabled for any
// command, no load without the drafting resource library, unloadable once its commands are
// released.
#include <gtest/gtest.h>

#include "shell/moduletest.h"

namespace {

VEX_IID(CLSID_DisplayControl, 8C5CAD10-BDF2-11CE-B81A-08003601E4B0);

class visibility_Module : public shell::testing::ModuleTest {};

TEST_F(visibility_Module, RegistersTheDisplayControlCommandUnderItsOwnIds) {
  const shell::testing::ClassRows expected = {{L"DCMsgTrg", L"{8C5CAD10-BDF2-11CE-B81A-08003601E4B0}"}};
  EXPECT_EQ(shell::testing::RegisteredClasses(L"visibility.dcx"), expected);
}

TEST_F(visibility_Module, AnswersEnabledForAnyCommandAndUnloadsOnlyWhenEveryCommandIsReleased) {
  ASSERT_TRUE(Load(L"visibility.dcx"));
  ExpectEnabledForAnyCommand(CLSID_DisplayControl);
  ExpectEnabledForAnyCommand(CLSID_DisplayControl, L"anything", 7, -1, 3, 9);
  ExpectHeldWhileCommandsLive(CLSID_DisplayControl, 2, [](IUnknown* command) { ExpectModuleResources(command); });
}

TEST_F(visibility_Module, RefusesToLoadWithoutItsResourceLibrary) {
  shell::testing::ExpectNoLoadWithoutResourceLibrary("visibility.dcx", "DCMsgTrg");
}

}  // namespace
