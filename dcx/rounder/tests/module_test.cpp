/*
 * Registers, during static initialization, the shared module frame tests with the facts in
 * kRounder: the file, two classes and one command.
 */
#include "shell/moduletest.h"

namespace {

using shell::testing::ModuleFacts;

const ModuleFacts kRounder = {
    .file = L"rounder.dcx",
    .classes = {{L"Chamfer_Command", L"{291CC5F0-32DA-11CE-8AEA-08003601B44A}"},
                {L"Fillet_Command", L"{F65B8AA0-32D9-11CE-8AEA-08003601B44A}"}},
    .commands = {{.progId = L"Fillet_Command"}},
};
const bool kModuleFrame = shell::testing::RegisterModuleFrameTests("rounder_ModuleFrame", kRounder);

}  // namespace
