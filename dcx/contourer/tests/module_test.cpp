// The offset module: its three factories with their class ids and program ids, no load
// without the drafting resource library, and unloadable once every command it made is released.
#include <gtest/gtest.h>

#include <string>

#include "shell/moduletest.h"

namespace {

VEX_IID(CLSID_OffsetCommandOfTheModule, CAD87641-E5FB-11D0-8CC6-080036EFF202);

class contourer_Module : public shell::testing::ModuleTest {};

TEST_F(contourer_Module, RegistersItsThreeCommandsByClassIdAndProgramId) {
  const shell::testing::ClassRows expected = {
      {L"Offset_Command", L"{CAD87641-E5FB-11D0-8CC6-080036EFF202}"},
      {L"Associative_Offset_Command", L"{1754F8F0-8737-11D3-85A2-00A0C9D89725}"},
      {L"ModifyAssociativeOffset_Command", L"{FB61FAF0-8B11-11D3-85A7-00A0C9D89725}"},
  };
  EXPECT_EQ(shell::testing::RegisteredClasses(L"contourer.dcx"), expected);
}

TEST_F(contourer_Module, UnloadsWhenNoCommandLives) {
  ASSERT_TRUE(Load(L"contourer.dcx"));
  ExpectHeldWhileCommandsLive(CLSID_OffsetCommandOfTheModule);
}

TEST_F(contourer_Module, RefusesToLoadWithoutItsResourceLibrary) {
  shell::testing::ExpectNoLoadWithoutResourceLibrary("contourer.dcx", "Offset_Command");
}

}  // namespace
