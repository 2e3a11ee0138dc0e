#include <gtest/gtest.h>

#include <string>

#include "shapepenfixture.h"
#include "shell/moduletest.h"

namespace shapepen_testing {
namespace {

// One factory per command class, built in the module's class order; the two arc classes
// share a program id and differ by class id.
const shell::testing::ModuleFacts kShapepen = {
    .file = L"shapepen.dcx",
    .classes = {{L"Line_Command", L"{B6B6E660-D493-11CD-8AEA-08003601B44A}"},
                {L"Line_Arc_Command", L"{E8A9B3B0-B8A4-11CE-9FCD-08003601D9EF}"},
                {L"Point_Command", L"{E8B79230-06F2-11CE-9C0B-080036253302}"},
                {L"Rectangle_Command", L"{BB41C410-D493-11CD-8AEA-08003601B44A}"},
                {L"Arc_Command", L"{B01E13B2-E9BD-11CD-BFE5-08003601C5EA}"},
                {L"Arc_Command", L"{2B8E8560-B889-11CE-9BF2-08003601C5EA}"},
                {L"Circle_Command", L"{B1DC92F0-D493-11CD-8AEA-08003601B44A}"},
                {L"Ellipse_Command", L"{9EE21C00-F030-11CD-8AEA-08003601B44A}"},
                {L"BspCurve_Command", L"{BF324BD0-D493-11CD-8AEA-08003601B44A}"}},
    .commands = {{.progId = L"Line_Command"}},
};
const bool kModuleFrame = shell::testing::RegisterModuleFrameTests("shapepen_ModuleFrame", kShapepen);

// Started by its program id, the arc command is ambiguous: the error names both class ids.
TEST(shapepen_Module, TheTwoArcClassesShareAProgramId) {
  shell::Session session(shell::SessionOptions{shell::testing::ModulesFolder(), {}});
  session.RegisterModules();
  std::string error;
  EXPECT_FALSE(session.Start("Arc_Command", "", &error));
  EXPECT_NE(error.find("{B01E13B2-E9BD-11CD-BFE5-08003601C5EA}"), std::string::npos) << error;
  EXPECT_NE(error.find("{2B8E8560-B889-11CE-9BF2-08003601C5EA}"), std::string::npos) << error;
}

}  // namespace
}  // namespace shapepen_testing
