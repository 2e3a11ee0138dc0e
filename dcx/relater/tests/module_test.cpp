/*
 * Describes the relater module as a table, its file name, its command classes with their class ids
 * and a command checked by prog id, and hands that table to the shared module frame tests.
 */
#include "shell/moduletest.h"

namespace {

using shell::testing::ModuleFacts;

const ModuleFacts kRelater = {
    .file = L"relater.dcx",
    .classes = {{L"Col_Command", L"{021B7EA0-18EB-11CE-9C0B-080036253302}"},
                {L"Con_Command", L"{34640220-18EB-11CE-9C0B-080036253302}"},
                {L"Equ_Command", L"{643A02C0-18EB-11CE-9C0B-080036253302}"},
                {L"Frz_Command", L"{5FE1FE40-12D0-11CE-9C0B-080036253302}"},
                {L"Hrz_Command", L"{16A81AF0-017E-11CE-9C0B-080036253302}"},
                {L"Prl_Command", L"{F0C41710-FB49-11CD-9C0B-080036253302}"},
                {L"Prp_Command", L"{8BACEF80-016D-11CE-9C0B-080036253302}"},
                {L"Pto_Command", L"{E42F33B0-0AFB-11CE-9C0B-080036253302}"},
                {L"Sya_Command", L"{95A495C0-BE07-11CE-9166-080036253302}"},
                {L"Sym_Command", L"{47CA4180-18EB-11CE-9C0B-080036253302}"},
                {L"Tgt_Command", L"{6BEF5600-0AD4-11CE-9C0B-080036253302}"}},
    .commands = {{.progId = L"Prl_Command"}},
};
// Registration is the side effect of this initialiser. It must stay below kRelater, since
// namespace-scope objects of one source file are initialised in order of definition.
const bool kModuleFrame = shell::testing::RegisterModuleFrameTests("relater_ModuleFrame", kRelater);

}  // namespace
