#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "drawcore/views/commandstate.h"
#include "shell/sessiontest.h"
#include "verbframe/vexmsgtarget.h"
#include "win/api.h"
#include "win/host.h"

namespace {

using shell::testing::ModulesFolder;

VEX_IID(CLSID_TextCommand, 4F5A76B0-D70D-11CD-8AEA-08003601B44A);
VEX_IID(CLSID_SomeOtherCommand, 12345678-1234-1234-1234-123456789ABC);

class scribe_Module : public ::testing::Test {
 protected:
  void TearDown() override { win::Host::Reset(win::HostOptions{}); }
};

TEST_F(scribe_Module, RegistersExactlyTheTextPlacementCommand) {
  shell::Session session(shell::SessionOptions{ModulesFolder(), {}});
  std::vector<std::wstring> registered;
  for (const auto& c : session.RegisterModules()) {
    if (c.moduleFile != L"scribe.dcx") continue;
    wchar_t id[40] = {};
    StringFromGUID2(c.clsid, id, 40);
    registered.push_back(std::wstring(id) + L" " + c.progId);
  }
  EXPECT_EQ(registered, std::vector<std::wstring>{L"{4F5A76B0-D70D-11CD-8AEA-08003601B44A} Text_Command"});
}

TEST_F(scribe_Module, AnswersEnabledForAnyCommandAndCannotUnloadWhileATextCommandLives) {
  win::HostOptions options;
  options.modulesFolder = ModulesFolder();
  win::Host::Reset(options);
  HMODULE module = LoadLibrary(L"scribe.dcx");
  ASSERT_NE(module, nullptr);
  auto active = reinterpret_cast<VexDllCommandActiveProc>(
      reinterpret_cast<void (*)()>(GetProcAddress(module, "VexDllCommandActive")));
  ASSERT_NE(active, nullptr);
  for (const CLSID* clsid : {&CLSID_TextCommand, &CLSID_SomeOtherCommand})
    EXPECT_EQ(active(nullptr, nullptr, nullptr, *clsid, L"anything", 7, 1, 2, 3), 1);

  using GetClassObject = HRESULT (*)(REFCLSID, REFIID, void**);
  using CanUnloadNow = HRESULT (*)();
  auto getClass = reinterpret_cast<GetClassObject>(reinterpret_cast<void (*)()>(GetProcAddress(module, "DllGetClassObject")));
  auto canUnload = reinterpret_cast<CanUnloadNow>(reinterpret_cast<void (*)()>(GetProcAddress(module, "DllCanUnloadNow")));
  ASSERT_TRUE(getClass && canUnload);
  IClassFactory* factory = nullptr;
  ASSERT_EQ(getClass(CLSID_TextCommand, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
  IUnknown* command = nullptr;
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&command)), S_OK);
  factory->Release();
  EXPECT_EQ(canUnload(), S_FALSE);
  VexMsgTarget* target = VexMsgTarget::FromCommand(command);
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->GetResourceHandle(nullptr), 0);
  HINSTANCE resources = nullptr;
  EXPECT_EQ(target->GetResourceHandle(&resources), 1);
  EXPECT_NE(resources, nullptr);
  command->Release();
  EXPECT_EQ(canUnload(), S_OK);
  FreeLibrary(module);
}

TEST_F(scribe_Module, RefusesToLoadWithoutItsResourceLibrary) {
  std::string pattern = (std::filesystem::temp_directory_path() / "scribe-alone-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const std::filesystem::path folder = pattern;
  std::filesystem::copy_file(ModulesFolder() / "scribe.dcx", folder / "scribe.dcx");
  {
    shell::Session session(shell::SessionOptions{folder, {}});
    EXPECT_TRUE(session.RegisterModules().empty()) << "no factory is reachable";
    std::string error;
    EXPECT_FALSE(session.Start("Text_Command", "", &error));
  }
  std::filesystem::copy_file(ModulesFolder() / "2D.DRX", folder / "2D.DRX");
  shell::Session session(shell::SessionOptions{folder, {}});
  EXPECT_FALSE(session.RegisterModules().empty()) << "with its resource library it loads";
  std::string error;
  EXPECT_TRUE(session.Start("Text_Command", "", &error)) << error;
  std::filesystem::remove_all(folder);
}

}  // namespace
