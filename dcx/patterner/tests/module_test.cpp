// The pattern module: its five factories under their class ids and program ids, enabled for
// any command, no load without the drafting resource library, and unloadable once every
// command it made is released.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "shell/moduletest.h"

namespace {

VEX_IID(CLSID_RecMatrixCommand, E337A4F0-5EE0-11CE-9F49-08003601EE2A);

class patterner_Module : public shell::testing::ModuleTest {};

// The module's command classes in class order (program id, class id).
const shell::testing::ClassRows kPatternerClasses = {
    {L"Cir_Matrix_Command", L"{29641650-9A91-11CE-9F49-08003601EE2A}"},
    {L"Format Painter Command", L"{C4831550-BC7D-11CE-9564-08003601A74E}"},
    {L"Rec_Matrix_Command", L"{E337A4F0-5EE0-11CE-9F49-08003601EE2A}"},
    {L"DefaultModify_Command", L"{8F536CA0-28E2-11CE-8AEA-08003601B44A}"},
    {L"KalPropertiesDefault", L"{FB41C800-1516-11CF-B09F-08003601C6B1}"},
};

TEST_F(patterner_Module, RegistersEachCommandUnderItsOwnClassIdAndNothingElse) {
  const shell::testing::ClassRows registered = shell::testing::RegisteredClasses(L"patterner.dcx");
  shell::testing::ExpectInClassOrder(registered, kPatternerClasses);
  EXPECT_EQ(registered.size(), kPatternerClasses.size());
}

TEST_F(patterner_Module, AnswersEnabledForAnyCommandAndUnloadsWhenNothingLives) {
  ASSERT_TRUE(Load(L"patterner.dcx"));
  ExpectEnabledForAnyCommand(CLSID_RecMatrixCommand);
  ExpectHeldWhileCommandsLive(CLSID_RecMatrixCommand);
}

TEST_F(patterner_Module, RefusesToLoadWithoutItsResourceLibrary) {
  shell::testing::ExpectNoLoadWithoutResourceLibrary("patterner.dcx", "Rec_Matrix_Command");
}

}  // namespace
