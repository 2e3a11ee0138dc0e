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
#include "relaterfixture.h"
#include "win/api.h"

namespace relater_testing {
namespace {

VEX_IID(CLSID_ParallelCommand, F0C41710-FB49-11CD-9C0B-080036253302);
VEX_IID(CLSID_SomeOtherCommand, 12345678-1234-1234-1234-123456789ABC);

class relater_Module : public ::testing::Test {
 protected:
  void TearDown() override { win::Host::Reset(win::HostOptions{}); }
};

// The module's command classes in class order (program id, class id): each registered class
// is one of them under its own class id, registered in this order.
const std::vector<std::pair<std::wstring, std::wstring>> kModuleClasses = {
    {L"Col_Command", L"{021B7EA0-18EB-11CE-9C0B-080036253302}"},
    {L"Con_Command", L"{34640220-18EB-11CE-9C0B-080036253302}"},
    {L"Equ_Command", L"{643A02C0-18EB-11CE-9C0B-080036253302}"},
    {L"Frz_Command", L"{5FE1FE40-12D0-11CE-9C0B-080036253302}"},
    {L"Hrz_Command", L"{16A81AF0-017E-11CE-9C0B-080036253302}"},
    {L"Prl_Command", L"{F0C41710-FB49-11CD-9C0B-080036253302}"},
    {L"Prp_Command", L"{8BACEF80-016D-11CE-9C0B-080036253302}"},
    {L"Pto_Command", L"{E42F33B0-0AFB-11CE-9C0B-080036253302}"},
    {L"Sya_Command", L"{95A495C0-BE07-11CE-9166-080036253302}"},
    {L"Sym_Command", L"{47CA4180-18EB-11CE-9C0B-080036253302}"},
    {L"Tgt_Command", L"{6BEF5600-0AD4-11CE-9C0B-080036253302}"},
};
// The commands built so far.
const std::vector<std::wstring> kBuiltCommands = {L"Col_Command", L"Con_Command", L"Equ_Command", L"Frz_Command", L"Hrz_Command", L"Prl_Command", L"Prp_Command",
                                                  L"Tgt_Command"};

std::wstring ClsidText(const CLSID& clsid) {
  wchar_t text[40] = {};
  StringFromGUID2(clsid, text, 40);
  return text;
}

TEST_F(relater_Module, RegistersEachBuiltCommandUnderItsOwnClassId) {
  shell::Session session(shell::SessionOptions{ModulesFolder(), {}});
  std::vector<std::wstring> registered;
  auto previous = kModuleClasses.begin();
  for (const auto& c : session.RegisterModules())
    if (c.moduleFile == L"relater.dcx") {
      registered.push_back(c.progId);
      auto known = std::find_if(kModuleClasses.begin(), kModuleClasses.end(),
                                [&](const auto& row) { return row.first == c.progId; });
      ASSERT_TRUE(known != kModuleClasses.end()) << "not a class of the module";
      EXPECT_EQ(ClsidText(c.clsid), known->second) << "program id and class id of one row";
      EXPECT_TRUE(known >= previous) << "registered out of class order";
      previous = known;
    }
  for (const std::wstring& built : kBuiltCommands)
    EXPECT_NE(std::find(registered.begin(), registered.end(), built), registered.end()) << "missing";
}

TEST_F(relater_Module, AnswersEnabledForAnyCommandAndUnloadsWhenNothingLives) {
  win::HostOptions options;
  options.modulesFolder = ModulesFolder();
  win::Host::Reset(options);
  HMODULE module = LoadLibrary(L"relater.dcx");
  ASSERT_NE(module, nullptr);
  auto active = reinterpret_cast<VexDllCommandActiveProc>(
      reinterpret_cast<void (*)()>(GetProcAddress(module, "VexDllCommandActive")));
  ASSERT_NE(active, nullptr);
  for (const CLSID* clsid : {&CLSID_ParallelCommand, &CLSID_SomeOtherCommand})
    EXPECT_EQ(active(nullptr, nullptr, nullptr, *clsid, nullptr, 0, 0, 0, 0), 1);

  using GetClassObject = HRESULT (*)(REFCLSID, REFIID, void**);
  using CanUnloadNow = HRESULT (*)();
  auto getClass = reinterpret_cast<GetClassObject>(reinterpret_cast<void (*)()>(GetProcAddress(module, "DllGetClassObject")));
  auto canUnload = reinterpret_cast<CanUnloadNow>(reinterpret_cast<void (*)()>(GetProcAddress(module, "DllCanUnloadNow")));
  IClassFactory* factory = nullptr;
  ASSERT_EQ(getClass(CLSID_ParallelCommand, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
  IUnknown* command = nullptr;
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_IVexCommand, reinterpret_cast<void**>(&command)), S_OK);
  factory->Release();
  EXPECT_EQ(canUnload(), S_FALSE) << "a live command holds the module";
  command->Release();
  EXPECT_EQ(canUnload(), S_OK);
  FreeLibrary(module);
}

TEST_F(relater_Module, RefusesToLoadWithoutItsResourceLibrary) {
  std::string pattern = (std::filesystem::temp_directory_path() / "relater-alone-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const std::filesystem::path folder = pattern;
  std::filesystem::copy_file(ModulesFolder() / "relater.dcx", folder / "relater.dcx");
  {
    shell::Session session(shell::SessionOptions{folder, {}});
    EXPECT_TRUE(session.RegisterModules().empty()) << "no factory is reachable";
    std::string error;
    EXPECT_FALSE(session.Start("Prl_Command", "", &error));
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace relater_testing
