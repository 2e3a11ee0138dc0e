/*
 * Describes gaugestyle.dcx to the shared module frame tests: its file name, its three classes with
 * their ids, and its three commands. The checks themselves are supplied by the shell test library.
 */
#include "shell/moduletest.h"

namespace {

using shell::testing::ModuleFacts;

const ModuleFacts kGaugestyle = {
    .file = L"gaugestyle.dcx",
    .classes = {{L"Dimension_Parameter", L"{391F81A0-FC0B-11CD-B82C-0800369B1802}"},
                {L"KalDimPropCmd", L"{FE129B40-63B3-11CE-9C0B-080036253302}"},
                {L"EditDimensionStyle", L"{5BCA0C20-6594-11CF-A6D9-080036C28E02}"}},
    .commands = {{.progId = L"Dimension_Parameter"},
                 {.progId = L"KalDimPropCmd"},
                 {.progId = L"EditDimensionStyle"}},
};
// The variable exists so that its initialiser registers the tests during static initialisation.
// The facts are defined above it in the same file and so are ready by then.
const bool kModuleFrame = shell::testing::RegisterModuleFrameTests("gaugestyle_ModuleFrame", kGaugestyle);

}  // namespace
