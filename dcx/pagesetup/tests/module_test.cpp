// The sheet setup module: its one command by class id and program id, a one-shot command that
// is always enabled, and no load without the drafting resource library.
#include <gtest/gtest.h>

#include "shell/moduletest.h"
#include "verbframe/vexmsgtarget.h"

namespace {

VEX_IID(CLSID_SheetSetupCommand, 6D7BF5F0-4748-11CE-BB8E-08003601BB4E);

class pagesetup_Module : public shell::testing::ModuleTest {};

TEST_F(pagesetup_Module, RegistersTheSheetSetupCommand) {
  const shell::testing::ClassRows expected = {{L"SheetSetup_Command", L"{6D7BF5F0-4748-11CE-BB8E-08003601BB4E}"}};
  EXPECT_EQ(shell::testing::RegisteredClasses(L"pagesetup.dcx"), expected);
}

TEST_F(pagesetup_Module, IsEnabledWhateverItsArgumentsAndTellsOneAndZero) {
  ASSERT_TRUE(Load(L"pagesetup.dcx"));
  ExpectEnabledForAnyCommand(CLSID_SheetSetupCommand, L"anything", 1, 2, 3, 4);
  ExpectHeldWhileCommandsLive(CLSID_SheetSetupCommand, 1, [](IUnknown* command) {
    ExpectModuleResources(command);
    VexMsgTarget* target = VexMsgTarget::FromCommand(command);
    ASSERT_NE(target, nullptr);
    LONG first = -1, second = -1;
    EXPECT_EQ(target->GetProperties(&first, &second), S_OK);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
  });
}

TEST_F(pagesetup_Module, RefusesToLoadWithoutTheDraftingResourceLibrary) {
  shell::testing::TempFolder folder("pagesetup-alone");
  const auto modules = shell::testing::ModulesFolder();
  std::filesystem::copy_file(modules / "pagesetup.dcx", folder.Path() / "pagesetup.dcx");
  {
    shell::Session session(shell::SessionOptions{folder.Path(), {}});
    EXPECT_TRUE(session.RegisterModules().empty());
  }
  std::filesystem::copy_file(modules / "2D.DRX", folder.Path() / "2D.DRX");
  shell::Session session(shell::SessionOptions{folder.Path(), {}});
  EXPECT_EQ(session.RegisterModules().size(), 1u);
}

}  // namespace
