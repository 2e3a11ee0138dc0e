// The application commands module: six factories with their class ids and program ids, what
// each command tells the engine of itself, every command enabled, and no load without its
// own resource library.
#include <gtest/gtest.h>

#include "shell/moduletest.h"
#include "verbframe/vexmsgtarget.h"
#include "win/host.h"

namespace {

VEX_IID(CLSID_KalOptionsCommand, 88C91C40-FD7E-11CD-9CA3-08003601E8DE);
VEX_IID(CLSID_KalAboutCommand, FA664430-7A9F-11CE-9CA3-08003601E8DE);

class appverbs_Module : public shell::testing::ModuleTest {};

TEST_F(appverbs_Module, RegistersSixCommandsByClassIdAndProgramId) {
  const shell::testing::ClassRows expected = {
      {L"LumoInternet", L"{1047381B-6993-11D0-8215-080036790B02}"},
      {L"LumoHelp", L"{1A5FFCD0-D58B-11CE-9595-080036A51202}"},
      {L"KalDemos", L"{50ABA5B0-BDEC-11CE-9566-08003601A74E}"},
      {L"KalQuickPreview", L"{C236A250-3C68-11CE-9CA3-08003601E8DE}"},
      {L"KalOptions", L"{88C91C40-FD7E-11CD-9CA3-08003601E8DE}"},
      {L"KalAboutDlgCmd", L"{FA664430-7A9F-11CE-9CA3-08003601E8DE}"},
  };
  EXPECT_EQ(shell::testing::RegisteredClasses(L"appverbs.dcx"), expected);
}

TEST_F(appverbs_Module, EnablesEveryCommandWhateverItsArguments) {
  ASSERT_TRUE(Load(L"appverbs.dcx"));
  ExpectEnabledForAnyCommand(CLSID_KalOptionsCommand, L"anything", 1, 2, 3, 4);
}

TEST_F(appverbs_Module, TheOptionsCommandTellsOneAndZeroTheOthersOneAndSixteen) {
  ASSERT_TRUE(Load(L"appverbs.dcx"));
  for (auto [clsid, second] : {std::pair{&CLSID_KalOptionsCommand, 0}, std::pair{&CLSID_KalAboutCommand, 16}}) {
    ExpectHeldWhileCommandsLive(*clsid, 1, [second](IUnknown* command) {
      ExpectModuleResources(command);
      VexMsgTarget* target = VexMsgTarget::FromCommand(command);
      ASSERT_NE(target, nullptr);
      LONG first = -1, got = -1;
      EXPECT_EQ(target->GetProperties(&first, &got), S_OK);
      EXPECT_EQ(first, 1);
      EXPECT_EQ(got, second);
      const size_t errors = win::Host::Current().Events().OfType("error").size();
      EXPECT_EQ(target->GetProperties(nullptr, &got), E_INVALIDARG);
      EXPECT_EQ(win::Host::Current().Events().OfType("error").size(), errors + 1) << "the refusal is reported";
    });
  }
}

TEST_F(appverbs_Module, RefusesToLoadWithoutItsOwnResourceLibrary) {
  shell::testing::TempFolder folder("appverbs-alone");
  const auto modules = shell::testing::ModulesFolder();
  std::filesystem::copy_file(modules / "appverbs.dcx", folder.Path() / "appverbs.dcx");
  std::filesystem::copy_file(modules / "2D.DRX", folder.Path() / "2D.DRX");
  {
    shell::Session session(shell::SessionOptions{folder.Path(), {}});
    EXPECT_TRUE(session.RegisterModules().empty()) << "the drafting library is not its own";
    std::string error;
    EXPECT_FALSE(session.Start("KalAboutDlgCmd", "", &error));
  }
  std::filesystem::copy_file(modules / "appverbs.drx", folder.Path() / "appverbs.drx");
  shell::Session session(shell::SessionOptions{folder.Path(), {}});
  EXPECT_EQ(session.RegisterModules().size(), 6u) << "with its own library it loads";
}

}  // namespace
