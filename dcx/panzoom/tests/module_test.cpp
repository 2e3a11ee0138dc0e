#include <gtest/gtest.h>

#include <filesystem>

#include "panzoomfixture.h"
#include "shell/moduletest.h"

namespace panzoom_testing {
namespace {

using shell::testing::CommandKind;

// Zoom is an interactive command with flags 5; without a view every command is disabled.
const shell::testing::ModuleFacts kPanzoom = {
    .file = L"panzoom.dcx",
    .classes = {{L"Paper AreaZoom Command", L"{15189CC4-C130-11CE-ADDA-080036000202}"},
                {L"Paper FitView Command", L"{15189CC6-C130-11CE-ADDA-080036000202}"},
                {L"Grid Display Toggle Command", L"{B417FE02-EA5E-11D1-A51D-08003643A402}"},
                {L"Grid Snap Toggle Command", L"{B417FE01-EA5E-11D1-A51D-08003643A402}"},
                {L"Paper PanView Command", L"{15189CC0-C130-11CE-ADDA-080036000202}"},
                {L"Paper PrevView Command", L"{D2CF8661-C385-11CE-ADDB-080036000202}"},
                {L"Paper Zoom Command", L"{15189CC3-C130-11CE-ADDA-080036000202}"}},
    .commands = {{.progId = L"Paper Zoom Command", .kind = CommandKind{kVexInteractiveCommand, 5}},
                 {.progId = L"Paper AreaZoom Command"},
                 {.progId = L"Paper FitView Command"},
                 {.progId = L"Grid Display Toggle Command"},
                 {.progId = L"Grid Snap Toggle Command"},
                 {.progId = L"Paper PanView Command"},
                 {.progId = L"Paper PrevView Command"}},
    .availability = shell::testing::Availability::kWithAViewOnly,
    .needsDraftingLibrary = false,
};
const bool kModuleFrame = shell::testing::RegisterModuleFrameTests("panzoom_ModuleFrame", kPanzoom);

const CLSID* const kCommands[] = {&CLSID_AreaZoom, &CLSID_FitView, &CLSID_GridDisplayCmd, &CLSID_GridSnapCmd,
                                  &CLSID_PanView,  &CLSID_PrevView, &CLSID_ZoomCmd};

// In a view every command is enabled but previous view, which needs a remembered view.
TEST(panzoom_Module, InAViewEveryCommandButPreviousViewIsEnabled) {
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
  EXPECT_EQ(session.RegisterModules().size(), kPanzoom.classes.size());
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
