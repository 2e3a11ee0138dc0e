#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "drawcore/views/commandstate.h"
#include "shapepenfixture.h"
#include "win/api.h"
#include "win/host.h"

namespace shapepen_testing {
namespace {

VEX_IID(CLSID_LineCommand, B6B6E660-D493-11CD-8AEA-08003601B44A);
VEX_IID(CLSID_SomeOtherCommand, 12345678-1234-1234-1234-123456789ABC);

class shapepen_Module : public ::testing::Test {
 protected:
  void TearDown() override { win::Host::Reset(win::HostOptions{}); }
};

TEST_F(shapepen_Module, RegistersTheFactoryOfTheLineCommand) {
  shell::Session session(shell::SessionOptions{ModulesFolder(), {}});
  bool found = false;
  for (const auto& c : session.RegisterModules())
    if (c.moduleFile == L"shapepen.dcx" && c.clsid == CLSID_LineCommand) {
      EXPECT_EQ(c.progId, L"Line_Command");
      found = true;
    }
  EXPECT_TRUE(found);
}

// One factory per command class, built in the module's class order; the two arc classes
// share a program id and differ by class id.
TEST_F(shapepen_Module, RegistersEveryCommandClassInClassOrder) {
  shell::Session session(shell::SessionOptions{ModulesFolder(), {}});
  std::vector<std::pair<std::wstring, std::wstring>> registered;
  for (const auto& c : session.RegisterModules()) {
    if (c.moduleFile != L"shapepen.dcx") continue;
    wchar_t id[40] = {};
    StringFromGUID2(c.clsid, id, 40);
    registered.emplace_back(id, c.progId);
  }
  const std::vector<std::pair<std::wstring, std::wstring>> expected = {
      {L"{B6B6E660-D493-11CD-8AEA-08003601B44A}", L"Line_Command"},
      {L"{E8A9B3B0-B8A4-11CE-9FCD-08003601D9EF}", L"Line_Arc_Command"},
      {L"{E8B79230-06F2-11CE-9C0B-080036253302}", L"Point_Command"},
      {L"{BB41C410-D493-11CD-8AEA-08003601B44A}", L"Rectangle_Command"},
      {L"{B01E13B2-E9BD-11CD-BFE5-08003601C5EA}", L"Arc_Command"},
      {L"{2B8E8560-B889-11CE-9BF2-08003601C5EA}", L"Arc_Command"},
      {L"{B1DC92F0-D493-11CD-8AEA-08003601B44A}", L"Circle_Command"},
      {L"{9EE21C00-F030-11CD-8AEA-08003601B44A}", L"Ellipse_Command"},
      {L"{BF324BD0-D493-11CD-8AEA-08003601B44A}", L"BspCurve_Command"},
  };
  EXPECT_EQ(registered, expected);
  std::string error;
  EXPECT_FALSE(session.Start("Arc_Command", "", &error));
  EXPECT_NE(error.find("{B01E13B2-E9BD-11CD-BFE5-08003601C5EA}"), std::string::npos) << error;
  EXPECT_NE(error.find("{2B8E8560-B889-11CE-9BF2-08003601C5EA}"), std::string::npos) << error;
}

TEST_F(shapepen_Module, AnswersEnabledForAnyCommandAndUnloadsWhenNothingLives) {
  win::HostOptions options;
  options.modulesFolder = ModulesFolder();
  win::Host::Reset(options);
  HMODULE module = LoadLibrary(L"shapepen.dcx");
  ASSERT_NE(module, nullptr);
  auto active = reinterpret_cast<VexDllCommandActiveProc>(
      reinterpret_cast<void (*)()>(GetProcAddress(module, "VexDllCommandActive")));
  ASSERT_NE(active, nullptr);
  for (const CLSID* clsid : {&CLSID_LineCommand, &CLSID_SomeOtherCommand})
    EXPECT_EQ(active(nullptr, nullptr, nullptr, *clsid, L"3PT", 0, 0, 0, 0), 1);

  using GetClassObject = HRESULT (*)(REFCLSID, REFIID, void**);
  using CanUnloadNow = HRESULT (*)();
  auto getClass = reinterpret_cast<GetClassObject>(reinterpret_cast<void (*)()>(GetProcAddress(module, "DllGetClassObject")));
  auto canUnload = reinterpret_cast<CanUnloadNow>(reinterpret_cast<void (*)()>(GetProcAddress(module, "DllCanUnloadNow")));
  IClassFactory* factory = nullptr;
  ASSERT_EQ(getClass(CLSID_LineCommand, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
  IUnknown* commands[2] = {};
  for (IUnknown*& command : commands)
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IVexCommand, reinterpret_cast<void**>(&command)), S_OK);
  factory->Release();
  EXPECT_NE(commands[0], commands[1]) << "one command per creation";
  EXPECT_EQ(canUnload(), S_FALSE) << "live commands hold the module";
  commands[0]->Release();
  EXPECT_EQ(canUnload(), S_FALSE) << "one command still lives";
  commands[1]->Release();
  EXPECT_EQ(canUnload(), S_OK);
  FreeLibrary(module);
}

TEST_F(shapepen_Module, RefusesToLoadWithoutItsResourceLibrary) {
  std::string pattern = (std::filesystem::temp_directory_path() / "shapepen-alone-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const std::filesystem::path folder = pattern;
  std::filesystem::copy_file(ModulesFolder() / "shapepen.dcx", folder / "shapepen.dcx");
  {
    shell::Session session(shell::SessionOptions{folder, {}});
    EXPECT_TRUE(session.RegisterModules().empty()) << "no factory is reachable";
    bool reported = false;
    for (const auto& event : session.Events().OfType("error"))
      reported = reported || event.text == L"module refused to load: shapepen.dcx";
    EXPECT_TRUE(reported);
    std::string error;
    EXPECT_FALSE(session.Start("Line_Command", "", &error));
    EXPECT_EQ(LoadLibrary(L"shapepen.dcx"), nullptr);
  }
  std::filesystem::copy_file(ModulesFolder() / "2D.DRX", folder / "2D.DRX");
  shell::Session session(shell::SessionOptions{folder, {}});
  EXPECT_FALSE(session.RegisterModules().empty()) << "with its resource library it loads";
  std::string error;
  EXPECT_TRUE(session.Start("Line_Command", "", &error)) << error;
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace shapepen_testing
