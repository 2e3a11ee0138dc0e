#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include <stdlib.h>

#include <filesystem>
#include <map>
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

// The module's command classes in class order (program id, class id): each registered class
// is one of them under its own class id, registered in this order; the modify line command
// is among them.
const std::vector<std::pair<std::wstring, std::wstring>> kModuleClasses = {
    {L"ModifyLine_Command", L"{756C10D0-FCD1-11CD-8AEA-08003601B44A}"},
    {L"ModifyRectangle_Command", L"{13F7A4C0-0ED9-11CE-8AEA-08003601B44A}"},
    {L"ModifyGroup_Command", L"{13F7A4C1-0ED9-11CE-8AEA-08003601B44A}"},
    {L"ModifyLineString_Command", L"{7EE11090-396D-11CF-AF5B-08003601B07A}"},
    {L"ModifyComplexString_Command", L"{390FA150-36F8-11CF-AF57-08003601B07A}"},
    {L"ModifySymbol_Command", L"{666BB580-2FB7-11CF-B59C-080036798002}"},
    {L"ModifyArc_Command", L"{721C1D40-FCD2-11CD-8AEA-08003601B44A}"},
    {L"ModifyCircle_Command", L"{CE7E5D70-0ED8-11CE-8AEA-08003601B44A}"},
    {L"ModifyEllipse_Command", L"{04FDB350-0ED9-11CE-8AEA-08003601B44A}"},
    {L"ModifyEllipArc_Command", L"{AF87F2F0-4B48-11CE-9E03-08003668F801}"},
    {L"ModifyPoint_Command", L"{0ADEDB00-0ED9-11CE-8AEA-08003601B44A}"},
    {L"ModifyCurve_Command", L"{FC2FC9C0-0ED8-11CE-8AEA-08003601B44A}"},
    {L"InsertNodeOnCurve_Command", L"{4F15F840-9619-11CE-A0A9-08003601D92A}"},
    {L"DeleteNodeOnCurve_Command", L"{E5DE4F30-9616-11CE-A0A9-08003601D92A}"},
    {L"DropComplexString_Command", L"{D6C5B080-3A36-11CF-AF5C-08003601B07A}"},
    {L"DropLineString_Command", L"{557739D0-3984-11CF-AF5B-08003601B07A}"},
};

std::wstring ClsidText(const CLSID& clsid) {
  wchar_t text[40] = {};
  StringFromGUID2(clsid, text, 40);
  return text;
}

TEST_F(reshaper_Module, RegistersEachBuiltCommandUnderItsOwnClassId) {
  shell::Session session(shell::SessionOptions{ModulesFolder(), {}});
  bool line = false;
  auto previous = kModuleClasses.begin();
  for (const auto& c : session.RegisterModules())
    if (c.moduleFile == L"reshaper.dcx") {
      line = line || c.progId == L"ModifyLine_Command";
      auto known = std::find_if(kModuleClasses.begin(), kModuleClasses.end(),
                                [&](const auto& row) { return row.first == c.progId; });
      ASSERT_TRUE(known != kModuleClasses.end()) << "not a class of the module";
      EXPECT_EQ(ClsidText(c.clsid), known->second) << "program id and class id of one row";
      EXPECT_TRUE(known >= previous) << "registered out of class order";
      previous = known;
    }
  EXPECT_TRUE(line);
}

TEST_F(reshaper_Module, AnswersEnabledForAnyCommandAndUnloadsWhenNothingLives) {
  win::HostOptions options;
  options.modulesFolder = ModulesFolder();
  win::Host::Reset(options);
  HMODULE module = LoadLibrary(L"reshaper.dcx");
  ASSERT_NE(module, nullptr);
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
  factory->Release();
  IUnknown* handles = nullptr;
  EXPECT_EQ(command->QueryInterface(IID_IVexModifyHandles, reinterpret_cast<void**>(&handles)), S_OK);
  IUnknown* undoOwner = nullptr;
  EXPECT_EQ(command->QueryInterface(IID_IVexUndoOwner, reinterpret_cast<void**>(&undoOwner)), S_OK);
  if (handles) handles->Release();
  if (undoOwner) undoOwner->Release();
  EXPECT_EQ(canUnload(), S_FALSE) << "a live command holds the module";
  command->Release();
  EXPECT_EQ(canUnload(), S_OK);
  FreeLibrary(module);
}

TEST_F(reshaper_Module, RefusesToLoadWithoutItsResourceLibrary) {
  std::string pattern = (std::filesystem::temp_directory_path() / "reshaper-alone-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const std::filesystem::path folder = pattern;
  std::filesystem::copy_file(ModulesFolder() / "reshaper.dcx", folder / "reshaper.dcx");
  {
    shell::Session session(shell::SessionOptions{folder, {}});
    EXPECT_TRUE(session.RegisterModules().empty()) << "no factory is reachable";
    std::string error;
    EXPECT_FALSE(session.Start("ModifyLine_Command", "", &error));
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace reshaper_testing
