/*
 * Describes the mover module as data, its file, its classes with their ids and a command's program
 * id, and passes it to the shared module frame tests.
 */
#include "shell/moduletest.h"

namespace {

using shell::testing::ModuleFacts;

const ModuleFacts kMover = {
    .file = L"mover.dcx",
    .classes = {{L"Move_Command", L"{119FB650-2E1E-11CE-83C5-08003601A74E}"},
                {L"Rotate_Command", L"{7F6B6E90-234F-11CE-83C5-08003601A74E}"},
                {L"Scale_Command", L"{AC7B2EE0-2EE9-11CE-83C5-08003601A74E}"},
                {L"Mirror_Command", L"{D89314F0-2EE9-11CE-83C5-08003601A74E}"},
                {L"Delete_Command", L"{02ABCDD0-2F25-11CE-83C5-08003601A74E}"},
                {L"Refresh Screen Command", L"{703504E0-8752-11CF-A19D-08003643D602}"}},
    .commands = {{.progId = L"Delete_Command"}},
};
// Runs during static initialisation; kMover must stay defined above it, because objects in one
// file are initialised in order.
const bool kModuleFrame = shell::testing::RegisterModuleFrameTests("mover_ModuleFrame", kMover);

}  // namespace
