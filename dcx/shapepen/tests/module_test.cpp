#include <gtest/gtest.h>

#include <string>

#include "shapepenfixture.h"
#include "shell/moduletest.h"

namespace shapepen_testing {
namespace {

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
