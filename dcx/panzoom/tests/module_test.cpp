#include <gtest/gtest.h>

#include "panzoomfixture.h"
#include "shell/modulealone.h"
#include "shell/moduletest.h"

namespace panzoom_testing {
namespace {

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
  shell::testing::ModuleAloneSession alone("panzoom.dcx");
  shell::Session& session = *alone;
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
