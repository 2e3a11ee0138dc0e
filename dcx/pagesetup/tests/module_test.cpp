/*
 * Describes the module's file, its class and its one-shot command as facts, and hands them to the
 * shared frame tests when kModuleFrame is initialised.
 */
#include "shell/moduletest.h"

namespace {

using shell::testing::CommandKind;
using shell::testing::ModuleFacts;

const ModuleFacts kPagesetup = {
    .file = L"pagesetup.dcx",
    .classes = {{L"SheetSetup_Command", L"{6D7BF5F0-4748-11CE-BB8E-08003601BB4E}"}},
    .commands = {{.progId = L"SheetSetup_Command", .kind = CommandKind{kVexOneShotCommand, 0}}},
};
const bool kModuleFrame = shell::testing::RegisterModuleFrameTests("pagesetup_ModuleFrame", kPagesetup);

}  // namespace
