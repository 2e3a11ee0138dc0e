#include <gtest/gtest.h>

#include <filesystem>

#include "panzoomfixture.h"
#include "shell/moduletest.h"

namespace panzoom_testing {
namespace {

using shell::testing::ClassRows;

const ClassRows kModuleClasses = {
    {L"Paper AreaZoom Command", L"{15189CC4-C130-11CE-ADDA-080036000202}"},
    {L"Paper FitView Command", L"{15189CC6-C130-11CE-ADDA-080036000202}"},
    {L"Grid Display Toggle Command", L"{B417FE02-EA5E-11D1-A51D-08003643A402}"},
    {L"Grid Snap Toggle Command", L"{B417FE01-EA5E-11D1-A51D-08003643A402}"},
    {L"Paper PanView Command", L"{15189CC0-C130-11CE-ADDA-080036000202}"},
    {L"Paper PrevView Command", L"{D2CF8661-C385-11CE-ADDB-080036000202}"},
    {L"Paper Zoom Command", L"{15189CC3-C130-11CE-ADDA-080036000202}"},
};
const CLSID* const kCommands[] = {&CLSID_AreaZoom, &CLSID_FitView, &CLSID_GridDisplayCmd, &CLSID_GridSnapCmd,
                                  &CLSID_PanView,  &CLSID_PrevView, &CLSID_ZoomCmd};

class panzoom_Module : public shell::testing::ModuleTest {};

TEST_F(panzoom_Module, RegistersEveryCommandUnderItsOwnClassId) {
  EXPECT_EQ(shell::testing::RegisteredClasses(L"panzoom.dcx"), kModuleClasses);
}

TEST_F(panzoom_Module, WithoutAViewEveryCommandIsDisabledAndTheModuleUnloadsWhenNothingLives) {
  ASSERT_TRUE(Load(L"panzoom.dcx"));
  HMODULE module = LoadLibrary(L"panzoom.dcx");
  auto active = reinterpret_cast<VexDllCommandActiveProc>(
      reinterpret_cast<void (*)()>(GetProcAddress(module, "VexDllCommandActive")));
  ASSERT_NE(active, nullptr);
  for (const CLSID* clsid : kCommands) EXPECT_EQ(active(nullptr, nullptr, nullptr, *clsid, nullptr, 0, 0, 0, 0), 0);
  FreeLibrary(module);
  ExpectHeldWhileCommandsLive(CLSID_ZoomCmd, 2, [](IUnknown* command) {
    VexMsgTarget* target = VexMsgTarget::FromCommand(command);
    LONG first = 0, second = 0;
    EXPECT_EQ(target->GetProperties(&first, &second), S_OK);
    EXPECT_EQ(first, 3);
    EXPECT_EQ(second, 5);
    ExpectModuleResources(command);
  });
}

// In a view every command is enabled but previous view, which needs a remembered view.
TEST_F(panzoom_Module, InAViewEveryCommandButPreviousViewIsEnabled) {
  shell::Session session(shell::SessionOptions{shell::testing::ModulesFolder(), {}});
  session.RegisterModules();
  for (const CLSID* clsid : kCommands)
    EXPECT_EQ(session.Commands()->CommandState(*clsid, nullptr), clsid == &CLSID_PrevView ? 0 : 1);
}

// Alone in its folder the module loads; its commands run without prompts and cursors.
TEST(panzoom_ModuleAlone, LoadsAndRunsWithoutItsResourceLibrary) {
  shell::testing::TempFolder folder("panzoom-alone");
  std::filesystem::copy_file(shell::testing::ModulesFolder() / "panzoom.dcx", folder.Path() / "panzoom.dcx");
  shell::Session session(shell::SessionOptions{folder.Path(), {}});
  EXPECT_EQ(session.RegisterModules().size(), kModuleClasses.size());
  std::string error;
  ASSERT_TRUE(session.Start("Paper Zoom Command", "ZoomIn", &error)) << error;
  EXPECT_EQ(session.Prompt(), "") << "no prompt text";
  const double scale = session.DocumentView()->Transform().Scale();
  session.Click(1, 1);
  EXPECT_DOUBLE_EQ(session.DocumentView()->Transform().Scale(), scale / 2)
      << "it zooms in all the same: half the model units per pixel";
}

}  // namespace
}  // namespace panzoom_testing
