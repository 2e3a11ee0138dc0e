/*
 * Describes the module to the shared module tests: its file, the name and class id of each
 * command, and how a command behaves when started. The table is passed on once, under the name the
 * tests then carry.
 */
#include "shell/moduletest.h"

namespace {

using shell::testing::CommandKind;
using shell::testing::ModuleFacts;
using shell::testing::NullRefusal;

// All nine classes are listed, but only the line command has its kind and null handling described.
const ModuleFacts kShapeinfo = {
    .file = L"shapeinfo.dcx",
    .classes = {{L"KalPropertiesArc", L"{40660700-63D4-11CE-9CA3-08003601E8DE}"},
                {L"KalPropertiesCircle", L"{2F449460-63D5-11CE-9CA3-08003601E8DE}"},
                {L"KalPropertiesCurve", L"{0D58CA30-A03D-11CE-A505-08003601E8DE}"},
                {L"KalPropertiesEllipticalArc", L"{5F8777D0-63D8-11CE-9CA3-08003601E8DE}"},
                {L"KalPropertiesEllipse", L"{A334CBB0-63D8-11CE-9CA3-08003601E8DE}"},
                {L"KalPropertiesGroup", L"{D6488B21-63D8-11CE-9CA3-08003601E8DE}"},
                {L"KalPropertiesLine", L"{0AFD4D40-63B0-11CE-9CA3-08003601E8DE}"},
                {L"KalPropertiesPoint", L"{B08A8490-63D8-11CE-9CA3-08003601E8DE}"},
                {L"KalPropertiesRectangle", L"{D6488B20-63D8-11CE-9CA3-08003601E8DE}"}},
    .commands = {{.progId = L"KalPropertiesLine", .kind = CommandKind{kVexOneShotCommand, 0}, .nullRefusal = NullRefusal::kReported}},
};
// The call registers the tests while this constant is being initialised.
const bool kModuleFrame = shell::testing::RegisterModuleFrameTests("shapeinfo_ModuleFrame", kShapeinfo);

}  // namespace
