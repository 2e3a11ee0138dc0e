/*
 * Describes callout.dcx, its six classes with their ids and the one program id listed as a
 * command, and hands that table to the shared module frame tests.
 */
#include "shell/moduletest.h"

namespace {

using shell::testing::ModuleFacts;

const ModuleFacts kCallout = {
    .file = L"callout.dcx",
    .classes = {{L"Add_Leader_Command", L"{1E7FFE40-2059-11CF-A029-08003601D9EF}"},
                {L"Balloon_Command", L"{D738DE50-238D-11CF-A029-08003601D9EF}"},
                {L"Modify_Leader_Command", L"{5D722D6A-2903-11CF-A02A-08003601D9EF}"},
                {L"Modify_Balloon_Command", L"{5D722D48-2903-11CF-A02A-08003601D9EF}"},
                {L"LeaderPropCmd", L"{31D1D1C0-1DED-11CF-AF3B-08003601B07A}"},
                {L"BalloonPropCmd", L"{689EA790-29BC-11CF-AF44-08003601B07A}"}},
    .commands = {{.progId = L"Add_Leader_Command"}},
};
// The constant exists so that the registration runs during static initialisation.
const bool kModuleFrame = shell::testing::RegisterModuleFrameTests("callout_ModuleFrame", kCallout);

}  // namespace
