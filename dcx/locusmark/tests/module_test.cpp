#include <gtest/gtest.h>

#include "locusmarkfixture.h"
#include "shell/moduletest.h"

namespace locusmark_testing {
namespace {

using shell::testing::CommandKind;

// The target is an interactive command with flags 1, the accelerator handler a one-shot with
// flags 1, the others one-shots; each needs a view (see locusmark_Availability).
const shell::testing::ModuleFacts kLocusmark = {
    .file = L"locusmark.dcx",
    .classes = {{L"Drafting_Target", L"{72B5A040-78E9-11CE-BFE6-08003601C5EA}"},
                {L"KeyspotAcceleratorHandler", L"{F1FC1C20-F839-11CE-A686-080036610F02}"},
                {L"Drafting_Machine", L"{46D2B1ED-7025-11CE-BFE6-08003601C5EA}"},
                {L"CreatePermanentKeyspotCmd", L"{55131731-72DF-11CF-A71C-080036610F02}"}},
    .commands = {{.progId = L"CreatePermanentKeyspotCmd", .kind = CommandKind{kVexOneShotCommand, 0}},
                 {.progId = L"Drafting_Target", .kind = CommandKind{kVexInteractiveCommand, 1}},
                 {.progId = L"KeyspotAcceleratorHandler", .kind = CommandKind{kVexOneShotCommand, 1}},
                 {.progId = L"Drafting_Machine", .kind = CommandKind{kVexOneShotCommand, 0}}},
    .availability = shell::testing::Availability::kWithAViewOnly,
};
const bool kModuleFrame = shell::testing::RegisterModuleFrameTests("locusmark_ModuleFrame", kLocusmark);

class locusmark_Availability : public LocusmarkTest {};

TEST_F(locusmark_Availability, EveryCommandNeedsAViewWithAContainerAndIsCheckedWhileTheMachineIsInstalled) {
  const CLSID* commands[] = {&CLSID_VexTargetCmd, &CLSID_KeyspotAcceleratorHandler, &CLSID_VexKeyspotCmd,
                             &CLSID_CreatePermanentKeyspotCmd};
  for (const CLSID* clsid : commands) EXPECT_EQ(State(*clsid), kVexCommandEnabled);
  RunCreator();
  for (const CLSID* clsid : commands) EXPECT_EQ(State(*clsid), kVexCommandEnabledChecked);
  session->DocumentView()->Close();  // a view that shows no container any more
  for (const CLSID* clsid : commands) EXPECT_EQ(State(*clsid), kVexCommandDisabled) << "no active container";
}

}  // namespace
}  // namespace locusmark_testing
