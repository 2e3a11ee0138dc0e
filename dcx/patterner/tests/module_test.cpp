/*
 * Gives the shell's module tests the facts patterner.dcx must match, five class names with their
 * ids and one command; the initialiser of an otherwise unread constant registers the tests during
 * static initialisation.
 */
#include "shell/moduletest.h"

namespace {

using shell::testing::ModuleFacts;

const ModuleFacts kPatterner = {
    .file = L"patterner.dcx",
    .classes = {{L"Cir_Matrix_Command", L"{29641650-9A91-11CE-9F49-08003601EE2A}"},
                {L"Format Painter Command", L"{C4831550-BC7D-11CE-9564-08003601A74E}"},
                {L"Rec_Matrix_Command", L"{E337A4F0-5EE0-11CE-9F49-08003601EE2A}"},
                {L"DefaultModify_Command", L"{8F536CA0-28E2-11CE-8AEA-08003601B44A}"},
                {L"KalPropertiesDefault", L"{FB41C800-1516-11CF-B09F-08003601C6B1}"}},
    .commands = {{.progId = L"Rec_Matrix_Command"}},
};
const bool kModuleFrame = shell::testing::RegisterModuleFrameTests("patterner_ModuleFrame", kPatterner);

}  // namespace
