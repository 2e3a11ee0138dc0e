#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include <stdlib.h>

#include <filesystem>
#include <map>
#include <string>

#include "com/bstr.h"  // before the engine's command interfaces, which name BSTR
#include "drawcore/command_interfaces.h"
#include "drawcore/views/commandstate.h"
#include "moverfixture.h"
#include "win/api.h"

namespace mover_testing {
namespace {

VEX_IID(CLSID_DeleteCommand, 02ABCDD0-2F25-11CE-83C5-08003601A74E);
VEX_IID(CLSID_SomeOtherCommand, 12345678-1234-1234-1234-123456789ABC);

class mover_Module : public ::testing::Test {
 protected:
  void TearDown() override { win::Host::Reset(win::HostOptions{}); }
};

// The module's command classes in class order (program id, class id): each registered class
// is one of them under its own class id, registered in this order.
const std::vector<std::pair<std::wstring, std::wstring>> kModuleClasses = {
    {L"Move_Command", L"{119FB650-2E1E-11CE-83C5-08003601A74E}"},
    {L"Rotate_Command", L"{7F6B6E90-234F-11CE-83C5-08003601A74E}"},
    {L"Scale_Command", L"{AC7B2EE0-2EE9-11CE-83C5-08003601A74E}"},
    {L"Mirror_Command", L"{D89314F0-2EE9-11CE-83C5-08003601A74E}"},
    {L"Delete_Command", L"{02ABCDD0-2F25-11CE-83C5-08003601A74E}"},
    {L"Refresh Screen Command", L"{703504E0-8752-11CF-A19D-08003643D602}"},
};

std::wstring ClsidText(const CLSID& clsid) {
  wchar_t text[40] = {};
  StringFromGUID2(clsid, text, 40);
  return text;
}

TEST_F(mover_Module, RegistersEachBuiltCommandUnderItsOwnClassId) {
  shell::Session session(shell::SessionOptions{ModulesFolder(), {}});
  std::vector<std::wstring> registered;
  auto previous = kModuleClasses.begin();
  for (const auto& c : session.RegisterModules())
    if (c.moduleFile == L"mover.dcx") {
      registered.push_back(c.progId);
      auto known = std::find_if(kModuleClasses.begin(), kModuleClasses.end(),
                                [&](const auto& row) { return row.first == c.progId; });
      ASSERT_TRUE(known != kModuleClasses.end()) << "not a class of the module";
      EXPECT_EQ(ClsidText(c.clsid), known->second) << "program id and class id of one row";
      EXPECT_TRUE(known >= previous) << "registered out of class order";
      previous = known;
    }
  for (const wchar_t* built : {L"Move_Command", L"Rotate_Command", L"Scale_Command", L"Mirror_Command", L"Delete_Command",
                                L"Refresh Screen Command"})
    EXPECT_NE(std::find(registered.begin(), registered.end(), built), registered.end()) << "missing";
}

TEST_F(mover_Module, AnswersEnabledForAnyCommandAndUnloadsWhenNothingLives) {
  win::HostOptions options;
  options.modulesFolder = ModulesFolder();
  win::Host::Reset(options);
  HMODULE module = LoadLibrary(L"mover.dcx");
  ASSERT_NE(module, nullptr);
  auto active = reinterpret_cast<VexDllCommandActiveProc>(
      reinterpret_cast<void (*)()>(GetProcAddress(module, "VexDllCommandActive")));
  ASSERT_NE(active, nullptr);
  for (const CLSID* clsid : {&CLSID_DeleteCommand, &CLSID_SomeOtherCommand})
    EXPECT_EQ(active(nullptr, nullptr, nullptr, *clsid, nullptr, 0, 0, 0, 0), 1);

  using GetClassObject = HRESULT (*)(REFCLSID, REFIID, void**);
  using CanUnloadNow = HRESULT (*)();
  auto getClass = reinterpret_cast<GetClassObject>(reinterpret_cast<void (*)()>(GetProcAddress(module, "DllGetClassObject")));
  auto canUnload = reinterpret_cast<CanUnloadNow>(reinterpret_cast<void (*)()>(GetProcAddress(module, "DllCanUnloadNow")));
  IClassFactory* factory = nullptr;
  ASSERT_EQ(getClass(CLSID_DeleteCommand, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
  IUnknown* command = nullptr;
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_IVexCommand, reinterpret_cast<void**>(&command)), S_OK);
  factory->Release();
  EXPECT_EQ(canUnload(), S_FALSE) << "a live command holds the module";
  command->Release();
  EXPECT_EQ(canUnload(), S_OK);
  FreeLibrary(module);
}

TEST_F(mover_Module, RefusesToLoadWithoutItsResourceLibrary) {
  std::string pattern = (std::filesystem::temp_directory_path() / "mover-alone-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const std::filesystem::path folder = pattern;
  std::filesystem::copy_file(ModulesFolder() / "mover.dcx", folder / "mover.dcx");
  {
    shell::Session session(shell::SessionOptions{folder, {}});
    EXPECT_TRUE(session.RegisterModules().empty()) << "no factory is reachable";
    std::string error;
    EXPECT_FALSE(session.Start("Delete_Command", "", &error));
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace mover_testing
