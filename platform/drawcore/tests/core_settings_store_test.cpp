// The engine's preference store, the application's information and program starts, and the
// lookup of the application's help programs.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "com/ref.h"
#include "drawcore/app_interfaces.h"
#include "drawcore/eng.h"
#include "drawcore/helppath.h"
#include "drawcore/application.h"
#include "win/host.h"
#include "win/api.h"

namespace drawcore {
namespace {

// The simulated host and the application are shared by the whole process, so each test starts by
// resetting both. Forced engine failures are cleared afterwards, or one left unused would strike
// the next test.
class DrawcoreSettingsStore : public ::testing::Test {
 protected:
  void SetUp() override {
    win::Host::Reset({});
    Application::Reset();
  }
  void TearDown() override {
    ClearEngineFailures();
    Application::Reset();
  }
  // Returns void because ASSERT_EQ leaves the function with a plain return. It creates the key
  // where needed, below the application's own settings path.
  static void SetText(HKEY root, const wchar_t* key, const wchar_t* name, const wchar_t* value) {
    HKEY made = nullptr;
    const std::wstring path = std::wstring(L"Software\\Norvel\\Applications\\Draft2D\\") + key;
    ASSERT_EQ(RegCreateKeyEx(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &made, nullptr), ERROR_SUCCESS);
    // The size is in bytes and includes the terminating zero: "user.hlp" is stored as 9 wide
    // characters.
    RegSetValueEx(made, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                  static_cast<DWORD>((std::wcslen(value) + 1) * sizeof(wchar_t)));
    RegCloseKey(made);
  }
  com::Ref<IVexSettingsStore> Store() {
    com::Ref<IVexSettingsStore> store;
    EXPECT_EQ(EngGetPreferenceStore(store.put()), S_OK);
    return store;
  }
};

// Both roots hold ProgrammingHelpFile and the user's value wins; TutorialFile exists only for the
// machine, so the lookup falls back to it.
TEST_F(DrawcoreSettingsStore, StringPreferencesComeFromTheUsersSettingsElseTheMachines) {
  SetText(HKEY_LOCAL_MACHINE, L"Help", L"TutorialFile", L"machine");
  SetText(HKEY_CURRENT_USER, L"Help", L"ProgrammingHelpFile", L"user.hlp");
  SetText(HKEY_LOCAL_MACHINE, L"Help", L"ProgrammingHelpFile", L"machine.hlp");
  auto store = Store();
  wchar_t text[16] = L"x";
  EXPECT_EQ(store->GetStringPreference(nullptr, L"Help\\ProgrammingHelpFile", text, 16), S_OK);
  EXPECT_STREQ(text, L"user.hlp");
  // Key and value name can be given apart, as here, or joined by a backslash with a null first
  // argument, as in the call above.
  EXPECT_EQ(store->GetStringPreference(L"Help", L"TutorialFile", text, 16), S_OK);
  EXPECT_STREQ(text, L"machine");
  EXPECT_EQ(store->GetStringPreference(nullptr, L"Version", text, 16), E_FAIL);
  // The buffer still held "machine" from the call before, so the empty text shows that a failed
  // lookup clears it.
  EXPECT_STREQ(text, L"");
  // "machine" needs 8 characters with its terminator; a buffer of 4 is refused instead of
  // receiving a shortened value.
  EXPECT_EQ(store->GetStringPreference(nullptr, L"Help\\TutorialFile", text, 4), E_OUTOFMEMORY) << "never cut";
}

TEST_F(DrawcoreSettingsStore, KeysOpenBelowTheApplicationsSettingsOfTheTwoRoots) {
  SetText(HKEY_LOCAL_MACHINE, L"FileTypes\\Draft2D\\FileFormats\\.DGN", L"Configfile", L"dgn.ini");
  auto store = Store();
  HKEY key = nullptr;
  ASSERT_EQ(store->OpenKey(HKEY_LOCAL_MACHINE, L"FileTypes\\Draft2D\\FileFormats\\.DGN", KEY_READ, &key), S_OK);
  RegCloseKey(key);
  // Opening a key does not fall back from one root to the other as string preferences do: the key
  // exists for the machine, yet asking for the user's fails.
  EXPECT_EQ(store->OpenKey(HKEY_CURRENT_USER, L"FileTypes\\Draft2D\\FileFormats\\.DGN", KEY_READ, &key),
            HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
  // The variable still held the handle closed above, so a failed open must reset it or a caller
  // could use a dead handle.
  EXPECT_EQ(key, nullptr);
  // A root other than the user's or the machine's is an invalid argument, not a missing key.
  EXPECT_EQ(store->OpenKey(HKEY_CLASSES_ROOT, L"", KEY_READ, &key), E_INVALIDARG);
  FailEngineCall("EngGetPreferenceStore", E_NOINTERFACE);
  com::Ref<IVexSettingsStore> refused;
  EXPECT_EQ(EngGetPreferenceStore(refused.put()), E_NOINTERFACE);
}

TEST_F(DrawcoreSettingsStore, TheApplicationTellsItsKeyFolderAndResourcesAndStartsPrograms) {
  com::Ref<IVexApplicationInfo> info;
  ASSERT_EQ(EngGetApplication(IID_IVexApplicationInfo2, info.put_void()), S_OK);
  wchar_t text[260] = {};
  ASSERT_EQ(info->GetKeyName(text, 260), S_OK);
  EXPECT_STREQ(text, L"Draft2D");
  // "Draft2D" takes 8 characters with its terminator, so 4 are too few.
  EXPECT_EQ(info->GetKeyName(text, 4), E_OUTOFMEMORY);
  Application::Get().SetFolder(L"C:\\Draft");
  ASSERT_EQ(info->GetApplicationFolder(text, 260), S_OK);
  EXPECT_STREQ(text, L"C:\\Draft");
  HINSTANCE resources = nullptr;
  EXPECT_EQ(info->GetResourceInstance(&resources), E_FAIL) << "no engine library in this session's folder";
  EXPECT_STREQ(info->GetName(), "Draft2D");

  com::Ref<IVexApplicationService> service;
  ASSERT_EQ(EngGetApplication(IID_IVexApplicationService, service.put_void()), S_OK);
  EXPECT_EQ(service->StartProgram(L"C:\\Draft\\tutor.exe"), S_OK);
  // Makes only the next start fail, and its Windows error comes back wrapped as an HRESULT. The
  // failed start leaves no event, so one start is recorded out of two.
  win::Host::Current().FailNextProcessStart(ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(service->StartProgram(L"C:\\Draft\\gone.exe"), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
  const auto starts = win::Host::Current().Events().OfType("process");
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].text, L"C:\\Draft\\tutor.exe");
}

TEST_F(DrawcoreSettingsStore, HelpProgramsAreFoundInTheApplicationsFolder) {
  // The process id keeps test runs that go on at the same time out of each other's folders.
  const auto folder = std::filesystem::temp_directory_path() / ("helppath-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder / "QuickPreview");
  Application::Get().SetFolder(folder.wstring());
  wchar_t path[MAX_PATH] = L"x";
  // The subfolder exists but the program does not, so the lookup gives E_ABORT and empties the
  // path, which held "x" before.
  EXPECT_EQ(UGetLocalizedHelpPathFile(L"Draft", L"Draft2D", L"QuickPreview", L"present", L"exe", L"ENU", path, 1, 0, 0),
            E_ABORT);
  EXPECT_STREQ(path, L"");
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // the next lookup.
  std::ofstream(folder / "QuickPreview" / "present.exe") << "player";
  EXPECT_EQ(UGetLocalizedHelpPathFile(L"Draft", L"Draft2D", L"QuickPreview", L"present", L"exe", L"ENU", path, 1, 0, 0),
            S_OK);
  EXPECT_EQ(std::wstring(path), (folder / "QuickPreview" / "present.exe").wstring());
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace drawcore
