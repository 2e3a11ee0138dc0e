#include <gtest/gtest.h>

#include "locusmarkfixture.h"
#include "shell/moduletest.h"

namespace locusmark_testing {
namespace {

using shell::testing::ClassRows;

const ClassRows kModuleClasses = {
    {L"Drafting_Target", L"{72B5A040-78E9-11CE-BFE6-08003601C5EA}"},
    {L"KeyspotAcceleratorHandler", L"{F1FC1C20-F839-11CE-A686-080036610F02}"},
    {L"Drafting_Machine", L"{46D2B1ED-7025-11CE-BFE6-08003601C5EA}"},
    {L"CreatePermanentKeyspotCmd", L"{55131731-72DF-11CF-A71C-080036610F02}"},
};

TEST(locusmark_Module, RegistersEveryCommandUnderItsOwnClassId) {
  EXPECT_EQ(shell::testing::RegisteredClasses(L"locusmark.dcx"), kModuleClasses);
}

TEST(locusmark_ModuleAlone, RefusesToLoadWithoutItsResourceLibrary) {
  shell::testing::ExpectNoLoadWithoutResourceLibrary("locusmark.dcx", "CreatePermanentKeyspotCmd");
}

class locusmark_Commands : public shell::testing::ModuleTest {};

TEST_F(locusmark_Commands, AnswerTheirKindsAndHoldTheModuleWhileTheyLive) {
  ASSERT_TRUE(Load(L"locusmark.dcx"));
  struct Kind {
    const CLSID* clsid;
    LONG first, second;
  };
  for (const Kind& k : {Kind{&CLSID_VexTargetCmd, 3, 1}, Kind{&CLSID_KeyspotAcceleratorHandler, 1, 1},
                        Kind{&CLSID_VexKeyspotCmd, 1, 0}, Kind{&CLSID_CreatePermanentKeyspotCmd, 1, 0}}) {
    ExpectHeldWhileCommandsLive(*k.clsid, 1, [&](IUnknown* command) {
      VexMsgTarget* target = VexMsgTarget::FromCommand(command);
      ASSERT_NE(target, nullptr);
      LONG first = 0, second = -1;
      EXPECT_EQ(target->GetProperties(&first, &second), S_OK);
      EXPECT_EQ(first, k.first);
      EXPECT_EQ(second, k.second);
      ExpectModuleResources(command);
    });
  }
}

class locusmark_Availability : public LocusmarkTest {};

TEST_F(locusmark_Availability, EveryCommandNeedsAViewWithAContainerAndIsCheckedWhileTheMachineIsInstalled) {
  const CLSID* commands[] = {&CLSID_VexTargetCmd, &CLSID_KeyspotAcceleratorHandler, &CLSID_VexKeyspotCmd,
                             &CLSID_CreatePermanentKeyspotCmd};
  for (const CLSID* clsid : commands) EXPECT_EQ(State(*clsid), kVexCommandEnabled);
  RunCreator();
  for (const CLSID* clsid : commands) EXPECT_EQ(State(*clsid), kVexCommandEnabledChecked);
  session->DocumentView()->Close();  // a view that shows no container any more
  for (const CLSID* clsid : commands) EXPECT_EQ(State(*clsid), kVexCommandDisabled) << "no active container";
}

}  // namespace
}  // namespace locusmark_testing
