// The frame module registers the grid control's messages when it loads.
#include <gtest/gtest.h>

#include <iterator>

#include "cellsheet/gridmsgs.h"
#include "shell/moduletest.h"
#include "win/api.h"

namespace {

const shell::testing::ModuleFacts kEnclosure = {
    .file = L"enclosure.dcx",
    .classes = {{L"Place_Holdframe_Command", L"{83134DA3-2E92-11CF-B403-08003601C5F3}"},
                {L"Enclosure_Command", L"{723C888C-2E74-11CF-88E9-080036642702}"},
                {L"Ole_Verb_Handler", L"{149E2440-545B-11D0-9806-080036CAF901}"},
                {L"HlframeProp", L"{534357D4-2F51-11CF-88E9-080036642702}"}},
    .commands = {{.progId = L"Enclosure_Command"}, {.progId = L"Ole_Verb_Handler"}},
};
const bool kModuleFrame = shell::testing::RegisterModuleFrameTests("enclosure_ModuleFrame", kEnclosure);

class enclosure_Module : public shell::testing::ModuleTest {};

TEST_F(enclosure_Module, LoadingRegistersTheGridControlsSeventeenMessages) {
  ASSERT_EQ(std::size(kVexGridMessageNames), 17u);
  ASSERT_TRUE(Load(L"enclosure.dcx"));
  const UINT after = RegisterWindowMessage(L"enclosure_Module probe after");
  for (const wchar_t* name : kVexGridMessageNames) {
    const UINT number = RegisterWindowMessage(name);
    EXPECT_LT(number, after) << "registered by the time the module loaded";
  }
}

}  // namespace
