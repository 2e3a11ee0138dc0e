/*
 * Loads gauging.dcx between two probe registrations, then checks the names numbered between the
 * probes and that each expected name was registered before the second one.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "shell/moduletest.h"
#include "win/api.h"
#include "win/atoms.h"

namespace {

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
  // Relies on new names getting ascending numbers: with probes at 49700 and 49714, the 13 numbers
  // between them came from the load.
  for (UINT number = before + 1; number < after; ++number) {
    wchar_t name[64] = {};
    // Registered messages and clipboard formats share one name table, so this reads a message's
    // name back.
    GetClipboardFormatName(number, name, 64);
    EXPECT_TRUE(engineMessages.count(name)) << "registered at load: " << number;
  }
  for (const std::wstring& name : engineMessages) {
    wchar_t registered[64] = {};
    // A known name returns its existing number; one the load missed would get a new number above
    // the second probe and fail.
    const UINT number = RegisterWindowMessage(name.c_str());
    EXPECT_LT(number, after) << "registered by the time the module loaded";
    EXPECT_EQ(GetClipboardFormatName(number, registered, 64), static_cast<int>(name.size()));
  }
}

}  // namespace
