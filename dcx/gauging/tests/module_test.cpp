#include <gtest/gtest.h>

#include <set>
#include <string>

#include "shell/moduletest.h"
#include "win/api.h"
#include "win/atoms.h"

namespace {

const shell::testing::ModuleFacts kGauging = {
    .file = L"gauging.dcx",
    .classes = {{L"Dim_Smart_Command", L"{58084950-D70D-11CD-8AEA-08003601B44A}"},
                {L"Dim_Angle_Command", L"{152BF0C4-B23A-11CE-9164-080036253302}"},
                {L"Dim_Distance_Command", L"{152BF0C3-B23A-11CE-9164-080036253302}"},
                {L"Dim_Coord_Command", L"{7F9FD780-2BF2-11CF-918F-080036253302}"},
                {L"Dim_SymDiam_Command", L"{3309F860-2BED-11CF-918F-080036253302}"},
                {L"Dimension_Along_Command", L"{DE8B4360-9767-11D3-85B4-00A0C9D89725}"},
                {L"Sda_Command", L"{7D3ADB90-2916-11CF-918E-080036253302}"},
                {L"ModDim_Command", L"{A389EF00-2EE5-11CE-9C0B-080036253302}"}},
    .commands = {{.progId = L"Dim_Smart_Command"}, {.progId = L"Dim_Angle_Command"}},
};
const bool kModuleFrame = shell::testing::RegisterModuleFrameTests("gauging_ModuleFrame", kGauging);

class gauging_Module : public shell::testing::ModuleTest {};

// The names are registered by the time the module has loaded, and the module registers no
// other name.
TEST_F(gauging_Module, LoadingRegistersTheThirteenEngineMessagesAndNoOtherName) {
  const UINT before = RegisterWindowMessage(L"gauging_Module probe before");
  ASSERT_TRUE(Load(L"gauging.dcx"));
  const UINT after = RegisterWindowMessage(L"gauging_Module probe after");
  const std::set<std::wstring> engineMessages = {
      L"vexdocumenttransition", L"vexenvironmenttransition", L"vexviewsettransition",
      L"vexactiveenvironmenttransition", L"vexselectsetchange", L"vexviewtransition", L"vexeditobjecttransition",
      L"vextestmessage", L"vexondatachange", L"vexonidlefordraftdll", L"vexonuseviewobject2interface",
      L"vexonforeigndataserveriadvisesink", L"vexcontexthelpbyhelpid"};
  for (UINT number = before + 1; number < after; ++number) {
    wchar_t name[64] = {};
    GetClipboardFormatName(number, name, 64);
    EXPECT_TRUE(engineMessages.count(name)) << "registered at load: " << number;
  }
  for (const std::wstring& name : engineMessages) {
    wchar_t registered[64] = {};
    const UINT number = RegisterWindowMessage(name.c_str());
    EXPECT_LT(number, after) << "registered by the time the module loaded";
    EXPECT_EQ(GetClipboardFormatName(number, registered, 64), static_cast<int>(name.size()));
  }
}

}  // namespace
