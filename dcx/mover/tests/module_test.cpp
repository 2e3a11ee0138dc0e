#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "moverfixture.h"
#include "shell/moduletest.h"

namespace mover_testing {
namespace {

using shell::testing::ClassRows;

VEX_IID(CLSID_DeleteCommand, 02ABCDD0-2F25-11CE-83C5-08003601A74E);

class mover_Module : public shell::testing::ModuleTest {};

// The module's command classes in class order (program id, class id): each registered class
// is one of them under its own class id, registered in this order.
const ClassRows kModuleClasses = {
    {L"Move_Command", L"{119FB650-2E1E-11CE-83C5-08003601A74E}"},
    {L"Rotate_Command", L"{7F6B6E90-234F-11CE-83C5-08003601A74E}"},
    {L"Scale_Command", L"{AC7B2EE0-2EE9-11CE-83C5-08003601A74E}"},
    {L"Mirror_Command", L"{D89314F0-2EE9-11CE-83C5-08003601A74E}"},
    {L"Delete_Command", L"{02ABCDD0-2F25-11CE-83C5-08003601A74E}"},
    {L"Refresh Screen Command", L"{703504E0-8752-11CF-A19D-08003643D602}"},
};

TEST_F(mover_Module, RegistersEachBuiltCommandUnderItsOwnClassId) {
  const ClassRows registered = shell::testing::RegisteredClasses(L"mover.dcx");
  shell::testing::ExpectInClassOrder(registered, kModuleClasses);
  for (const wchar_t* built : {L"Move_Command", L"Rotate_Command", L"Scale_Command", L"Mirror_Command", L"Delete_Command",
                                L"Refresh Screen Command"})
    EXPECT_TRUE(std::any_of(registered.begin(), registered.end(), [&](const auto& row) { return row.first == built; }))
        << "missing";
}

TEST_F(mover_Module, AnswersEnabledForAnyCommandAndUnloadsWhenNothingLives) {
  ASSERT_TRUE(Load(L"mover.dcx"));
  ExpectEnabledForAnyCommand(CLSID_DeleteCommand);
  ExpectHeldWhileCommandsLive(CLSID_DeleteCommand);
}

TEST_F(mover_Module, RefusesToLoadWithoutItsResourceLibrary) {
  shell::testing::ExpectNoLoadWithoutResourceLibrary("mover.dcx", "Delete_Command");
}

}  // namespace
}  // namespace mover_testing
