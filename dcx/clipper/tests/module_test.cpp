// The trim module: its three factories with their class ids and program ids, no load without
// the drafting resource library, and unloadable once every command it made is released.
#include <gtest/gtest.h>

#include <string>

#include "shell/moduletest.h"

namespace {

VEX_IID(CLSID_TrimCommand, 1230F5F0-32DA-11CE-8AEA-08003601B44A);

class clipper_Module : public shell::testing::ModuleTest {};

TEST_F(clipper_Module, RegistersItsThreeCommandsByClassIdAndProgramId) {
  const shell::testing::ClassRows expected = {
      {L"Corner_Trim_Command", L"{C23D6540-E946-11CE-A672-080036610F02}"},
      {L"Extend_to_Next_Command", L"{1A819BE0-E140-11CE-A661-080036610F02}"},
      {L"Trim_Command", L"{1230F5F0-32DA-11CE-8AEA-08003601B44A}"},
  };
  EXPECT_EQ(shell::testing::RegisteredClasses(L"clipper.dcx"), expected);
}

TEST_F(clipper_Module, UnloadsWhenNoCommandLives) {
  ASSERT_TRUE(Load(L"clipper.dcx"));
  ExpectHeldWhileCommandsLive(CLSID_TrimCommand);
}

TEST_F(clipper_Module, RefusesToLoadWithoutItsResourceLibrary) {
  shell::testing::ExpectNoLoadWithoutResourceLibrary("clipper.dcx", "Trim_Command");
}

}  // namespace
