/*
 * Checks the built reshaper.dcx from outside, as a host sees it: which classes it registers, how
 * its exported functions answer, and what happens when it stands alone in a folder. The first and
 * last tests go through a shell session, while the middle one loads the library by hand and
 * follows the reference counts that decide whether it may unload. Host settings are global, so the
 * fixture puts them back after each test.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "drawcore/views/commandstate.h"
#include "reshaperfixture.h"
#include "win/api.h"

namespace reshaper_testing {
namespace {

VEX_IID(CLSID_ModifyLineCommand, 756C10D0-FCD1-11CD-8AEA-08003601B44A);
VEX_IID(CLSID_SomeOtherCommand, 12345678-1234-1234-1234-123456789ABC);

class reshaper_Module : public ::testing::Test {
 protected:
  void TearDown() override { win::Host::Reset(win::HostOptions{}); }
};

TEST_F(reshaper_Module, RegistersTheModifyLineCommandAndNothingUnbuilt) {
  shell::Session session(shell::SessionOptions{ModulesFolder(), {}});
  int classes = 0;
  // Classes from other modules in the folder are passed over. The exact count makes a second class
  // registered by this module fail the test.
  for (const auto& c : session.RegisterModules())
    if (c.moduleFile == L"reshaper.dcx") {
      ++classes;
      EXPECT_EQ(c.clsid, CLSID_ModifyLineCommand);
      EXPECT_EQ(c.progId, L"ModifyLine_Command");
    }
  EXPECT_EQ(classes, 1);
}

TEST_F(reshaper_Module, AnswersEnabledForAnyCommandAndUnloadsWhenNothingLives) {
  win::HostOptions options;
  options.modulesFolder = ModulesFolder();
  win::Host::Reset(options);
  HMODULE module = LoadLibrary(L"reshaper.dcx");
  ASSERT_NE(module, nullptr);
  // The cast goes by way of void (*)(), the generic function type, so compilers don't warn about
  // mismatched signatures.
  auto active = reinterpret_cast<VexDllCommandActiveProc>(
      reinterpret_cast<void (*)()>(GetProcAddress(module, "VexDllCommandActive")));
  ASSERT_NE(active, nullptr);
  for (const CLSID* clsid : {&CLSID_ModifyLineCommand, &CLSID_SomeOtherCommand})
    EXPECT_EQ(active(nullptr, nullptr, nullptr, *clsid, nullptr, 0, 0, 0, 0), 1);

  using GetClassObject = HRESULT (*)(REFCLSID, REFIID, void**);
  using CanUnloadNow = HRESULT (*)();
  auto getClass = reinterpret_cast<GetClassObject>(reinterpret_cast<void (*)()>(GetProcAddress(module, "DllGetClassObject")));
  auto canUnload = reinterpret_cast<CanUnloadNow>(reinterpret_cast<void (*)()>(GetProcAddress(module, "DllCanUnloadNow")));
  IClassFactory* factory = nullptr;
  ASSERT_EQ(getClass(CLSID_ModifyLineCommand, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
  IUnknown* command = nullptr;
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_IVexCommand, reinterpret_cast<void**>(&command)), S_OK);
  // The factory goes first, so that the S_FALSE expected below can be put down to the command
  // alone.
  factory->Release();
  IUnknown* handles = nullptr;
  EXPECT_EQ(command->QueryInterface(IID_IVexModifyHandles, reinterpret_cast<void**>(&handles)), S_OK);
  IUnknown* undoOwner = nullptr;
  EXPECT_EQ(command->QueryInterface(IID_IVexUndoOwner, reinterpret_cast<void**>(&undoOwner)), S_OK);
  // Each successful QueryInterface added a reference. Both must be given back, or the command
  // would outlive its own Release and the module would still answer S_FALSE.
  if (handles) handles->Release();
  if (undoOwner) undoOwner->Release();
  EXPECT_EQ(canUnload(), S_FALSE) << "a live command holds the module";
  command->Release();
  EXPECT_EQ(canUnload(), S_OK);
  FreeLibrary(module);
}

TEST_F(reshaper_Module, RefusesToLoadWithoutItsResourceLibrary) {
  std::string pattern = (std::filesystem::temp_directory_path() / "reshaper-alone-XXXXXX").string();
  // mkdtemp replaces the X's in place, so pattern holds the real folder name only after this call.
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const std::filesystem::path folder = pattern;
  std::filesystem::copy_file(ModulesFolder() / "reshaper.dcx", folder / "reshaper.dcx");
  {
    // The session lives in its own block so that it is gone before the folder is removed.
    shell::Session session(shell::SessionOptions{folder, {}});
    EXPECT_TRUE(session.RegisterModules().empty()) << "no factory is reachable";
    std::string error;
    EXPECT_FALSE(session.Start("ModifyLine_Command", "", &error));
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace reshaper_testing
