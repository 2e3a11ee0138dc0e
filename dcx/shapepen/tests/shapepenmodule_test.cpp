/*
 * Checks the line command's module from outside: its registration, its exported functions, its
 * lifetime and its need for a resource library. The tests go either through a shell session, which
 * registers factories and starts commands by program id, or straight to the exports after setting
 * up the host themselves.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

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
  // Runs even when an ASSERT has ended a test early, so host options set by one test do not reach
  // the next.
  void TearDown() override { win::Host::Reset(win::HostOptions{}); }
};

TEST_F(shapepen_Module, RegistersTheFactoryOfTheLineCommand) {
  shell::Session session(shell::SessionOptions{ModulesFolder(), {}});
  // Stays false if no entry matches, so an empty registration fails the test too.
  bool found = false;
  for (const auto& c : session.RegisterModules())
    if (c.moduleFile == L"shapepen.dcx" && c.clsid == CLSID_LineCommand) {
      EXPECT_EQ(c.progId, L"Line_Command");
      found = true;
    }
  EXPECT_TRUE(found);
}

TEST_F(shapepen_Module, AnswersEnabledForAnyCommandAndUnloadsWhenNothingLives) {
  win::HostOptions options;
  options.modulesFolder = ModulesFolder();
  win::Host::Reset(options);
  HMODULE module = LoadLibrary(L"shapepen.dcx");
  ASSERT_NE(module, nullptr);
  // The step through void (*)() keeps compilers from warning about a cast between unlike function
  // types.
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
  // With the factory let go first, the test holds only the two commands, so the answers below
  // follow their count: 2 and 1 give S_FALSE, 0 gives S_OK.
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
  // mkdtemp writes the unique name over the six X characters in place, so it needs a writable
  // buffer, and folder is taken from pattern only afterwards.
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
  // The same copy of the module is tried again, now with 2D.DRX beside it; the first session has
  // already ended with its block.
  std::filesystem::copy_file(ModulesFolder() / "2D.DRX", folder / "2D.DRX");
  shell::Session session(shell::SessionOptions{folder, {}});
  EXPECT_FALSE(session.RegisterModules().empty()) << "with its resource library it loads";
  std::string error;
  EXPECT_TRUE(session.Start("Line_Command", "", &error)) << error;
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace shapepen_testing
