// The application commands module needs its own resource library, not the drafting one.
#include <gtest/gtest.h>

#include "shell/moduletest.h"

namespace {

class appverbs_Module : public shell::testing::ModuleTest {};

TEST_F(appverbs_Module, RefusesToLoadWithoutItsOwnResourceLibrary) {
  // Counted from the regular modules folder, this is the number the complete copy has to reach at
  // the end.
  const size_t classes = shell::testing::RegisteredClasses(L"appverbs.dcx").size();
  shell::testing::TempFolder folder("appverbs-alone");
  const auto modules = shell::testing::ModulesFolder();
  std::filesystem::copy_file(modules / "appverbs.dcx", folder.Path() / "appverbs.dcx");
  std::filesystem::copy_file(modules / "2D.DRX", folder.Path() / "2D.DRX");
  {
    // The inner block ends this session before the missing library is copied, so the session after
    // it loads the module afresh.
    shell::Session session(shell::SessionOptions{folder.Path(), {}});
    EXPECT_TRUE(session.RegisterModules().empty()) << "the drafting library is not its own";
    std::string error;
    EXPECT_FALSE(session.Start("KalAboutDlgCmd", "", &error));
  }
  // Adding this one file is the sole difference between the refused load and the good one.
  std::filesystem::copy_file(modules / "appverbs.drx", folder.Path() / "appverbs.drx");
  shell::Session session(shell::SessionOptions{folder.Path(), {}});
  EXPECT_EQ(session.RegisterModules().size(), classes) << "with its own library it loads";
}

}  // namespace
