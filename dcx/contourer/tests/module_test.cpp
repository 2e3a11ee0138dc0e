/*
 * Registers the shared module-frame tests for contourer.dcx during static initialisation, from a
 * table of its command classes with their class ids and the prog id of one command.
 */
#include "shell/moduletest.h"

namespace {

using shell::testing::ModuleFacts;

const ModuleFacts kContourer = {
    .file = L"contourer.dcx",
    .classes = {{L"Offset_Command", L"{CAD87641-E5FB-11D0-8CC6-080036EFF202}"},
                {L"Associative_Offset_Command", L"{1754F8F0-8737-11D3-85A2-00A0C9D89725}"},
                {L"ModifyAssociativeOffset_Command", L"{FB61FAF0-8B11-11D3-85A7-00A0C9D89725}"}},
    .commands = {{.progId = L"Offset_Command"}},
};
const bool kModuleFrame = shell::testing::RegisterModuleFrameTests("contourer_ModuleFrame", kContourer);

}  // namespace
