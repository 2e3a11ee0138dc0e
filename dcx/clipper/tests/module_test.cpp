/*
 * Registers the common module tests for clipper.dcx, handing them its three command classes with
 * their ids.
 */
#include "shell/moduletest.h"

namespace {

using shell::testing::ModuleFacts;

const ModuleFacts kClipper = {
    .file = L"clipper.dcx",
    .classes = {{L"Corner_Trim_Command", L"{C23D6540-E946-11CE-A672-080036610F02}"},
                {L"Extend_to_Next_Command", L"{1A819BE0-E140-11CE-A661-080036610F02}"},
                {L"Trim_Command", L"{1230F5F0-32DA-11CE-8AEA-08003601B44A}"}},
    .commands = {{.progId = L"Trim_Command"}},
};
// Initialized after kClipper, since definitions in one file run in order.
const bool kModuleFrame = shell::testing::RegisterModuleFrameTests("clipper_ModuleFrame", kClipper);

}  // namespace
