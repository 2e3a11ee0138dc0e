// The fillet module: its factories with their class ids and program ids, no load without the
// drafting resource library, and unloadable once every command it made is released.
#include <gtest/gtest.h>

#include "shell/moduletest.h"

namespace {

VEX_IID(CLSID_FilletCommand, F65B8AA0-32D9-11CE-8AEA-08003601B44A);

class rounder_Module : public shell::testing::ModuleTest {};

TEST_F(rounder_Module, RegistersItsCommandsByClassIdAndProgramId) {
  const shell::testing::ClassRows expected = {
      {L"Chamfer_Command", L"{291CC5F0-32DA-11CE-8AEA-08003601B44A}"},
      {L"Fillet_Command", L"{F65B8AA0-32D9-11CE-8AEA-08003601B44A}"},
  };
  EXPECT_EQ(shell::testing::RegisteredClasses(L"rounder.dcx"), expected);
}

TEST_F(rounder_Module, UnloadsWhenNoCommandLives) {
  ASSERT_TRUE(Load(L"rounder.dcx"));
  ExpectHeldWhileCommandsLive(CLSID_FilletCommand);
}

TEST_F(rounder_Module, RefusesToLoadWithoutItsResourceLibrary) {
  shell::testing::ExpectNoLoadWithoutResourceLibrary("rounder.dcx", "Fillet_Command");
}

}  // namespace
