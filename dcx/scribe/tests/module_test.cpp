/*
 * Registers the shared module frame tests for scribe.dcx, giving them the class names and ids it
 * is expected to have.
 */
#include "shell/moduletest.h"

namespace {

using shell::testing::ModuleFacts;

const ModuleFacts kScribe = {
    .file = L"scribe.dcx",
    .classes = {{L"Text_Command", L"{4F5A76B0-D70D-11CD-8AEA-08003601B44A}"},
                {L"Text_Edit_Command", L"{1BE2048A-3119-11D2-BC8A-08003649F702}"},
                {L"Modify_Text_Command", L"{43DAAFD0-B535-11CE-9164-080036253302}"},
                {L"KalTxtPropCmd", L"{0B6778F0-2B6C-11CF-918F-080036253302}"},
                {L"KalCharMapCmd", L"{92BFA900-ED2D-11CE-A001-08003601D9EF}"}},
    .commands = {{.progId = L"Text_Command"}},
};
// Initialised after kScribe, which stands above it in the same file, so the table is filled when
// it is passed.
const bool kModuleFrame = shell::testing::RegisterModuleFrameTests("scribe_ModuleFrame", kScribe);

}  // namespace
