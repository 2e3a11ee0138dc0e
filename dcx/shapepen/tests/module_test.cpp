#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

#include "shapepenfixture.h"
#include "shell/moduletest.h"

namespace shapepen_testing {
namespace {

using shell::testing::ClassRows;

VEX_IID(CLSID_LineCommand, B6B6E660-D493-11CD-8AEA-08003601B44A);

class shapepen_Module : public shell::testing::ModuleTest {};

TEST_F(shapepen_Module, RegistersTheFactoryOfTheLineCommand) {
  const ClassRows registered = shell::testing::RegisteredClasses(L"shapepen.dcx");
  const std::pair<std::wstring, std::wstring> line = {L"Line_Command", shell::testing::ClsidText(CLSID_LineCommand)};
  EXPECT_NE(std::find(registered.begin(), registered.end(), line), registered.end());
}

// One factory per command class, built in the module's class order; the two arc classes
// share a program id and differ by class id.
TEST_F(shapepen_Module, RegistersEveryCommandClassInClassOrder) {
  const ClassRows expected = {
      {L"Line_Command", L"{B6B6E660-D493-11CD-8AEA-08003601B44A}"},
      {L"Line_Arc_Command", L"{E8A9B3B0-B8A4-11CE-9FCD-08003601D9EF}"},
      {L"Point_Command", L"{E8B79230-06F2-11CE-9C0B-080036253302}"},
      {L"Rectangle_Command", L"{BB41C410-D493-11CD-8AEA-08003601B44A}"},
      {L"Arc_Command", L"{B01E13B2-E9BD-11CD-BFE5-08003601C5EA}"},
      {L"Arc_Command", L"{2B8E8560-B889-11CE-9BF2-08003601C5EA}"},
      {L"Circle_Command", L"{B1DC92F0-D493-11CD-8AEA-08003601B44A}"},
      {L"Ellipse_Command", L"{9EE21C00-F030-11CD-8AEA-08003601B44A}"},
      {L"BspCurve_Command", L"{BF324BD0-D493-11CD-8AEA-08003601B44A}"},
  };
  EXPECT_EQ(shell::testing::RegisteredClasses(L"shapepen.dcx"), expected);
  shell::Session session(shell::SessionOptions{ModulesFolder(), {}});
  session.RegisterModules();
  std::string error;
  EXPECT_FALSE(session.Start("Arc_Command", "", &error));
  EXPECT_NE(error.find("{B01E13B2-E9BD-11CD-BFE5-08003601C5EA}"), std::string::npos) << error;
  EXPECT_NE(error.find("{2B8E8560-B889-11CE-9BF2-08003601C5EA}"), std::string::npos) << error;
}

TEST_F(shapepen_Module, AnswersEnabledForAnyCommandAndUnloadsWhenNothingLives) {
  ASSERT_TRUE(Load(L"shapepen.dcx"));
  ExpectEnabledForAnyCommand(CLSID_LineCommand, L"3PT");
  ExpectHeldWhileCommandsLive(CLSID_LineCommand, 2);
}

TEST_F(shapepen_Module, RefusesToLoadWithoutItsResourceLibrary) {
  shell::testing::ExpectNoLoadWithoutResourceLibrary("shapepen.dcx", "Line_Command");
}

}  // namespace
}  // namespace shapepen_testing
