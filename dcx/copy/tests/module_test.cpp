#include <gtest/gtest.h>

#include "copyfixture.h"
#include "shell/moduletest.h"

namespace copy_testing {
namespace {

constexpr auto kWithAViewOnly = shell::testing::Availability::kWithAViewOnly;

// Undo, redo and paste ask the application of its undo steps and the clipboard: without one
// they are disabled; the other commands are always enabled.
const shell::testing::ModuleFacts kCopy = {
    .file = L"copy.dcx",
    .classes = {{L"Copy_Command", L"{66919460-33C8-11CE-8BA4-08003624FC01}"},
                {L"Cut_Command", L"{7E673010-33C8-11CE-8BA4-08003624FC01}"},
                {L"Paste_Command", L"{9EBFD520-33C8-11CE-8BA4-08003624FC01}"},
                {L"PasteSpecial_Command", L"{33BC89D0-2086-11D0-A1F2-0800364CE802}"},
                {L"EditLinkCmd", L"{AE7BC455-6FD0-11D0-A327-08003643A402}"},
                {L"Orrery_EndDrop_Command", L"{562A9D68-3730-11CF-AD8C-080036C62502}"},
                {L"Undo_Command", L"{597B14E0-BBBF-11CE-A554-08003624FC01}"},
                {L"Redo_Command", L"{78CCE5B0-BBBF-11CE-A554-08003624FC01}"}},
    .commands = {{.progId = L"Undo_Command", .availability = kWithAViewOnly},
                 {.progId = L"Redo_Command", .availability = kWithAViewOnly},
                 {.progId = L"Copy_Command"},
                 {.progId = L"Cut_Command"},
                 {.progId = L"Paste_Command", .availability = kWithAViewOnly},
                 {.progId = L"PasteSpecial_Command", .availability = kWithAViewOnly},
                 {.progId = L"EditLinkCmd"},
                 {.progId = L"Orrery_EndDrop_Command"}},
};
const bool kModuleFrame = shell::testing::RegisterModuleFrameTests("copy_ModuleFrame", kCopy);

class copy_OneShot : public CopySession {};

TEST_F(copy_OneShot, TheEngineEndsEachCommandOnceItsWakeUpReturns) {
  drawcore::Line* line = LineStep(L"Line", 0, 0, 10, 0);
  Select({line});
  for (const char* command : {"Copy_Command", "Cut_Command", "Paste_Command", "Undo_Command", "Redo_Command"}) {
    std::string error;
    ASSERT_TRUE(session->Start(command, "", &error)) << error;
    EXPECT_EQ(session->ActiveCommandName(), "") << command << " is no longer running";
  }
  EXPECT_EQ(Doc()->Elements().size(), 1u) << "cut, pasted, the paste undone and redone";
}

}  // namespace
}  // namespace copy_testing
