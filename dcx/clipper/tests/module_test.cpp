// The trim module: its three factories with their class ids and program ids, no load without
// the drafting resource library, and unloadable once every command it made is released.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "com/bstr.h"
#include "drawcore/command_interfaces.h"
#include "shell/sessiontest.h"
#include "win/api.h"
#include "win/host.h"

namespace {

using shell::testing::ModulesFolder;

VEX_IID(CLSID_TrimCommand, 1230F5F0-32DA-11CE-8AEA-08003601B44A);

class clipper_Module : public ::testing::Test {
 protected:
  void TearDown() override { win::Host::Reset(win::HostOptions{}); }
};

TEST_F(clipper_Module, RegistersItsThreeCommandsByClassIdAndProgramId) {
  shell::Session session(shell::SessionOptions{ModulesFolder(), {}});
  std::vector<std::pair<std::wstring, std::wstring>> registered;
  for (const auto& c : session.RegisterModules()) {
    if (c.moduleFile != L"clipper.dcx") continue;
    wchar_t id[40] = {};
    StringFromGUID2(c.clsid, id, 40);
    registered.emplace_back(id, c.progId);
  }
  const std::vector<std::pair<std::wstring, std::wstring>> expected = {
      {L"{C23D6540-E946-11CE-A672-080036610F02}", L"Corner_Trim_Command"},
      {L"{1A819BE0-E140-11CE-A661-080036610F02}", L"Extend_to_Next_Command"},
      {L"{1230F5F0-32DA-11CE-8AEA-08003601B44A}", L"Trim_Command"},
  };
  EXPECT_EQ(registered, expected);
}

TEST_F(clipper_Module, UnloadsWhenNoCommandLives) {
  win::HostOptions options;
  options.modulesFolder = ModulesFolder();
  win::Host::Reset(options);
  HMODULE module = LoadLibrary(L"clipper.dcx");
  ASSERT_NE(module, nullptr);
  using GetClassObject = HRESULT (*)(REFCLSID, REFIID, void**);
  using CanUnloadNow = HRESULT (*)();
  auto getClass = reinterpret_cast<GetClassObject>(reinterpret_cast<void (*)()>(GetProcAddress(module, "DllGetClassObject")));
  auto canUnload = reinterpret_cast<CanUnloadNow>(reinterpret_cast<void (*)()>(GetProcAddress(module, "DllCanUnloadNow")));
  IClassFactory* factory = nullptr;
  ASSERT_EQ(getClass(CLSID_TrimCommand, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
  IUnknown* command = nullptr;
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_IVexCommand, reinterpret_cast<void**>(&command)), S_OK);
  factory->Release();
  EXPECT_EQ(canUnload(), S_FALSE) << "a live command holds the module";
  command->Release();
  EXPECT_EQ(canUnload(), S_OK);
  FreeLibrary(module);
}

TEST_F(clipper_Module, RefusesToLoadWithoutItsResourceLibrary) {
  std::string pattern = (std::filesystem::temp_directory_path() / "clipper-alone-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const std::filesystem::path folder = pattern;
  std::filesystem::copy_file(ModulesFolder() / "clipper.dcx", folder / "clipper.dcx");
  {
    shell::Session session(shell::SessionOptions{folder, {}});
    EXPECT_TRUE(session.RegisterModules().empty()) << "no factory is reachable";
    std::string error;
    EXPECT_FALSE(session.Start("Trim_Command", "", &error));
  }
  std::filesystem::copy_file(ModulesFolder() / "2D.DRX", folder / "2D.DRX");
  shell::Session session(shell::SessionOptions{folder, {}});
  EXPECT_FALSE(session.RegisterModules().empty()) << "with its resource library it loads";
  std::string error;
  EXPECT_TRUE(session.Start("Trim_Command", "", &error)) << error;
  std::filesystem::remove_all(folder);
}

}  // namespace
