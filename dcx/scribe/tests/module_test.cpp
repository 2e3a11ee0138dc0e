#include <gtest/gtest.h>

#include <string>

#include "shell/moduletest.h"
#include "verbframe/vexmsgtarget.h"

namespace {

VEX_IID(CLSID_TextCommand, 4F5A76B0-D70D-11CD-8AEA-08003601B44A);

class scribe_Module : public shell::testing::ModuleTest {};

TEST_F(scribe_Module, RegistersExactlyTheTextCommandsInTheirOrder) {
  EXPECT_EQ(shell::testing::RegisteredClasses(L"scribe.dcx"),
            (shell::testing::ClassRows{{L"Text_Command", L"{4F5A76B0-D70D-11CD-8AEA-08003601B44A}"},
                                       {L"Text_Edit_Command", L"{1BE2048A-3119-11D2-BC8A-08003649F702}"},
                                       {L"Modify_Text_Command", L"{43DAAFD0-B535-11CE-9164-080036253302}"},
                                       {L"KalTxtPropCmd", L"{0B6778F0-2B6C-11CF-918F-080036253302}"},
                                       {L"KalCharMapCmd", L"{92BFA900-ED2D-11CE-A001-08003601D9EF}"}}));
}

// The text command hands out the module's resource library.
TEST_F(scribe_Module, AnswersEnabledForAnyCommandAndCannotUnloadWhileATextCommandLives) {
  ASSERT_TRUE(Load(L"scribe.dcx"));
  ExpectEnabledForAnyCommand(CLSID_TextCommand, L"anything", 7, 1, 2, 3);
  ExpectHeldWhileCommandsLive(CLSID_TextCommand, 1, ExpectModuleResources);
}

TEST_F(scribe_Module, RefusesToLoadWithoutItsResourceLibrary) {
  shell::testing::ExpectNoLoadWithoutResourceLibrary("scribe.dcx", "Text_Command");
}

}  // namespace
