// The application commands module needs its own resource library, not the drafting one.
#include <gtest/gtest.h>

#include "shell/moduletest.h"

namespace {

using shell::testing::CommandKind;
using shell::testing::NullRefusal;

// The options command tells one and zero, the others one and sixteen; each null pointer is
// refused and reported.
const shell::testing::ModuleFacts kAppverbs = {
    .file = L"appverbs.dcx",
    .classes = {{L"LumoInternet", L"{1047381B-6993-11D0-8215-080036790B02}"},
                {L"LumoHelp", L"{1A5FFCD0-D58B-11CE-9595-080036A51202}"},
                {L"KalDemos", L"{50ABA5B0-BDEC-11CE-9566-08003601A74E}"},
                {L"KalQuickPreview", L"{C236A250-3C68-11CE-9CA3-08003601E8DE}"},
                {L"KalOptions", L"{88C91C40-FD7E-11CD-9CA3-08003601E8DE}"},
                {L"KalAboutDlgCmd", L"{FA664430-7A9F-11CE-9CA3-08003601E8DE}"}},
    .commands = {{.progId = L"KalOptions", .kind = CommandKind{kVexOneShotCommand, 0}, .nullRefusal = NullRefusal::kReported},
                 {.progId = L"KalAboutDlgCmd", .kind = CommandKind{kVexOneShotCommand, 16}, .nullRefusal = NullRefusal::kReported}},
    .needsDraftingLibrary = false,
};
const bool kModuleFrame = shell::testing::RegisterModuleFrameTests("appverbs_ModuleFrame", kAppverbs);

class appverbs_Module : public shell::testing::ModuleTest {};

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
  EXPECT_EQ(session.RegisterModules().size(), kAppverbs.classes.size()) << "with its own library it loads";
}

}  // namespace
