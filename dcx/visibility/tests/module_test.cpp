/*
 * Registers the shared module frame tests for visibility.dcx, with its class and command, while
 * static variables are initialised.
 */
#include "shell/moduletest.h"

namespace {

using shell::testing::ModuleFacts;

const ModuleFacts kVisibility = {
    .file = L"visibility.dcx",
    .classes = {{L"DCMsgTrg", L"{8C5CAD10-BDF2-11CE-B81A-08003601E4B0}"}},
    .commands = {{.progId = L"DCMsgTrg"}},
};
const bool kModuleFrame = shell::testing::RegisterModuleFrameTests("visibility_ModuleFrame", kVisibility);

}  // namespace
