// The relationship module: its factories under their class ids and program ids, enabled for
// any command, no load without the drafting resource library, and unloadable once every
// command it made is released.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "shell/moduletest.h"

namespace {

VEX_IID(CLSID_ParallelCommand, F0C41710-FB49-11CD-9C0B-080036253302);

class relater_Module : public shell::testing::ModuleTest {};

// The module's command classes in class order (program id, class id).
const shell::testing::ClassRows kRelaterClasses = {
    {L"Col_Command", L"{021B7EA0-18EB-11CE-9C0B-080036253302}"},
    {L"Con_Command", L"{34640220-18EB-11CE-9C0B-080036253302}"},
    {L"Equ_Command", L"{643A02C0-18EB-11CE-9C0B-080036253302}"},
    {L"Frz_Command", L"{5FE1FE40-12D0-11CE-9C0B-080036253302}"},
    {L"Hrz_Command", L"{16A81AF0-017E-11CE-9C0B-080036253302}"},
    {L"Prl_Command", L"{F0C41710-FB49-11CD-9C0B-080036253302}"},
    {L"Prp_Command", L"{8BACEF80-016D-11CE-9C0B-080036253302}"},
    {L"Pto_Command", L"{E42F33B0-0AFB-11CE-9C0B-080036253302}"},
    {L"Sya_Command", L"{95A495C0-BE07-11CE-9166-080036253302}"},
    {L"Sym_Command", L"{47CA4180-18EB-11CE-9C0B-080036253302}"},
    {L"Tgt_Command", L"{6BEF5600-0AD4-11CE-9C0B-080036253302}"},
};
// Every command of the table is built.
const std::vector<std::wstring> kRelaterBuilt = {L"Col_Command", L"Con_Command", L"Equ_Command", L"Frz_Command",
                                                 L"Hrz_Command", L"Prl_Command", L"Prp_Command", L"Pto_Command",
                                                 L"Sya_Command", L"Sym_Command", L"Tgt_Command"};

TEST_F(relater_Module, RegistersEachBuiltCommandUnderItsOwnClassId) {
  const shell::testing::ClassRows registered = shell::testing::RegisteredClasses(L"relater.dcx");
  shell::testing::ExpectInClassOrder(registered, kRelaterClasses);
  for (const std::wstring& built : kRelaterBuilt)
    EXPECT_TRUE(std::any_of(registered.begin(), registered.end(), [&](const auto& row) { return row.first == built; }))
        << "missing";
}

TEST_F(relater_Module, AnswersEnabledForAnyCommandAndUnloadsWhenNothingLives) {
  ASSERT_TRUE(Load(L"relater.dcx"));
  ExpectEnabledForAnyCommand(CLSID_ParallelCommand);
  ExpectHeldWhileCommandsLive(CLSID_ParallelCommand);
}

TEST_F(relater_Module, RefusesToLoadWithoutItsResourceLibrary) {
  shell::testing::ExpectNoLoadWithoutResourceLibrary("relater.dcx", "Prl_Command");
}

}  // namespace
