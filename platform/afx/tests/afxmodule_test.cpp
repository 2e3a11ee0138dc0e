// The module frame end to end: test modules loaded through the registry and their
// factories, module states, locks, start-up refusal and separate static data.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "afx/afxmodule.h"
#include "com/com.h"
#include "testids.h"
#include "win/api.h"
#include "win/host.h"

namespace {

namespace fs = std::filesystem;

using CanUnloadNow = HRESULT (*)();

// The step through void* avoids the warning about casting between unrelated function types. A
// missing export gives null, which the tests check before calling.
template <typename T>
T Export(HMODULE module, const char* name) {
  return reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// Each test starts with a fresh host that looks for modules in the build folder, and the reset at
// the end comes before the scratch folder is deleted, so no module is still loaded from it.
class afx_Module : public ::testing::Test {
 protected:
  void SetUp() override { UseModulesFolder(AFX_TEST_MODULES); }
  void TearDown() override {
    win::Host::Reset({});  // unloads what a test left loaded
    if (!scratch_.empty()) fs::remove_all(scratch_);
  }

  void UseModulesFolder(const fs::path& folder) {
    win::HostOptions options;
    options.modulesFolder = folder;
    win::Host::Reset(options);
  }
  // A modules folder holding copies of the named files of the built test modules.
  fs::path ScratchFolder(std::initializer_list<const wchar_t*> files) {
    scratch_ = fs::temp_directory_path() / ("afx_module_" + std::to_string(::getpid()));
    // The process id keeps parallel runs apart, and clearing the folder first removes what an
    // earlier run with the same id may have left.
    fs::remove_all(scratch_);
    fs::create_directories(scratch_);
    for (const wchar_t* file : files) fs::copy_file(fs::path(AFX_TEST_MODULES) / file, scratch_ / file);
    return scratch_;
  }
  // A failed ASSERT in a helper leaves only the helper; the test that called it goes on and fails
  // at its next check.
  void Register() { ASSERT_EQ(com::RegisterServer(CLSID_AfxTestCmd, kAfxTestProgId, kAfxTestModule), S_OK); }
  HRESULT Create(IUnknown** object) {
    return CoCreateInstance(CLSID_AfxTestCmd, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                            reinterpret_cast<void**>(object));
  }
  // Looks through all error events, so neither their order nor further errors matter to the tests.
  bool ErrorReported(HRESULT hr) {
    for (const win::Event& e : win::Host::Current().Events().OfType("error"))
      if (e.hr == hr) return true;
    return false;
  }

 private:
  fs::path scratch_;
};

// Loads the module directly, without creating an object, and reads its factory list as a
// registration tool would.
TEST_F(afx_Module, RegistrationReadsTheFactoriesOfALoadedModule) {
  HMODULE module = LoadLibrary(kAfxTestModule);
  ASSERT_NE(module, nullptr);
  auto factories = AfxGetModuleFactories(module);
  ASSERT_EQ(factories.size(), 1u);
  EXPECT_EQ(factories[0].clsid, CLSID_AfxTestCmd);
  EXPECT_EQ(factories[0].progId, kAfxTestProgId);
  EXPECT_EQ(AfxGetAppModuleState()->m_pFactoryFirst, nullptr) << "factories belong to their module's state";

  // The module must have a state of its own, while the caller's current state is the same after
  // the load as before it.
  AFX_MODULE_STATE* state = AfxFindModuleState(module);
  ASSERT_NE(state, nullptr);
  EXPECT_NE(state, AfxGetAppModuleState());
  EXPECT_EQ(AfxGetModuleState(), AfxGetAppModuleState()) << "loading restores the current state";
  EXPECT_EQ(state->m_hCurrentInstanceHandle, module);
  wchar_t text[64] = {};
  EXPECT_GT(LoadString(state->m_hCurrentResourceHandle, 1, text, 64), 0) << "the resource library is attached";
  EXPECT_STREQ(text, L"Test module resources");

  // Registers what the module itself reported. The entries outlive the module, so the program id
  // still resolves after FreeLibrary.
  for (const auto& f : factories) ASSERT_EQ(com::RegisterServer(f.clsid, f.progId, kAfxTestModule), S_OK);
  FreeLibrary(module);
  // The freed handle serves only as a lookup key here; nothing is read through it.
  EXPECT_EQ(AfxFindModuleState(module), nullptr);
  EXPECT_TRUE(AfxGetModuleFactories(module).empty());

  CLSID clsid{};
  ASSERT_EQ(CLSIDFromProgID(kAfxTestProgId, &clsid), S_OK);
  EXPECT_EQ(clsid, CLSID_AfxTestCmd);
}

// Follows one command from creation to unloading. The object count of the module, the reference
// count of the object and the answer of DllCanUnloadNow must agree at each stage.
TEST_F(afx_Module, CreatedOnDemandWithExactCountsAndUnloadedAfterTheLastRelease) {
  Register();
  ASSERT_EQ(GetModuleHandle(kAfxTestModule), nullptr);
  IUnknown* object = nullptr;
  ASSERT_EQ(Create(&object), S_OK);
  HMODULE module = GetModuleHandle(kAfxTestModule);
  ASSERT_NE(module, nullptr) << "loaded on demand";
  AFX_MODULE_STATE* state = AfxFindModuleState(module);
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(state->m_nObjectCount, 1) << "the command holds one module lock";
  EXPECT_EQ(object->AddRef(), 2u);
  EXPECT_EQ(object->Release(), 1u);
  IDispatch* dispatch = nullptr;
  ASSERT_EQ(object->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)), S_OK);
  // QueryInterface raised the count to 2, and a release through IDispatch brings it back to 1, so
  // both interfaces share one count.
  EXPECT_EQ(dispatch->Release(), 1u);

  auto canUnloadNow = Export<CanUnloadNow>(module, "DllCanUnloadNow");
  ASSERT_NE(canUnloadNow, nullptr);
  EXPECT_EQ(canUnloadNow(), S_FALSE);
  // The call must leave the module loaded, because the live command's lock makes DllCanUnloadNow
  // answer S_FALSE.
  CoFreeUnusedLibraries();
  EXPECT_EQ(GetModuleHandle(kAfxTestModule), module) << "a live command keeps its module";

  EXPECT_EQ(object->Release(), 0u);
  // The last Release does not unload the module, so state and canUnloadNow may still be used here.
  // After the next CoFreeUnusedLibraries both point into an unloaded module and must not be
  // touched.
  EXPECT_EQ(state->m_nObjectCount, 0);
  EXPECT_EQ(canUnloadNow(), S_OK);
  CoFreeUnusedLibraries();
  EXPECT_EQ(GetModuleHandle(kAfxTestModule), nullptr);
  EXPECT_EQ(AfxFindModuleState(module), nullptr);
  EXPECT_EQ(com::LoadedServerCount(), 0u);
}

// The scratch folder holds the module without its resource library, so InitInstance returns FALSE
// and the load is refused.
TEST_F(afx_Module, WithoutItsResourceLibraryTheModuleRefusesToLoad) {
  fs::path folder = ScratchFolder({kAfxTestModule});
  UseModulesFolder(folder);
  Register();
  IUnknown* object = nullptr;
  EXPECT_EQ(Create(&object), CO_E_DLLNOTFOUND);
  EXPECT_EQ(object, nullptr);
  // Two errors are expected: the failed creation of the object and, beneath it, the file that was
  // not found.
  EXPECT_TRUE(ErrorReported(CO_E_DLLNOTFOUND));
  EXPECT_TRUE(ErrorReported(HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND))) << "the missing library is named";
  EXPECT_EQ(GetModuleHandle(kAfxTestModule), nullptr);
  EXPECT_EQ(LoadLibrary(kAfxTestModule), nullptr);
  // A refused load must leave no trace: the current state is the application's again, and the
  // factory has not slipped into the application's list.
  EXPECT_EQ(AfxGetModuleState(), AfxGetAppModuleState());
  EXPECT_EQ(AfxGetAppModuleState()->m_pFactoryFirst, nullptr);
  CoFreeUnusedLibraries();

  // The same module with its library back loads.
  fs::copy_file(fs::path(AFX_TEST_MODULES) / kAfxTestResources, folder / kAfxTestResources);
  // The failure must not be remembered: the same registration works in the same host once the file
  // is there.
  ASSERT_EQ(Create(&object), S_OK);
  object->Release();
}

// The calls alternate to expose shared data. The first module counts 1, 2 and later 3, while the
// second starts at 1; with a common counter its first call would give 3.
TEST_F(afx_Module, ModulesCompilingTheSameHelperKeepSeparateStaticData) {
  HMODULE first = LoadLibrary(kAfxTestModule);
  HMODULE second = LoadLibrary(kAfxTestModule2);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  auto nextFirst = Export<AfxTestNextCountFn>(first, kAfxTestCounterExport);
  auto nextSecond = Export<AfxTestNextCountFn>(second, kAfxTestCounterExport);
  ASSERT_NE(nextFirst, nullptr);
  ASSERT_NE(nextSecond, nullptr);
  EXPECT_EQ(nextFirst(), 1);
  EXPECT_EQ(nextFirst(), 2);
  EXPECT_EQ(nextSecond(), 1);
  EXPECT_EQ(nextFirst(), 3);

  AFX_MODULE_STATE* firstState = AfxFindModuleState(first);
  AFX_MODULE_STATE* secondState = AfxFindModuleState(second);
  ASSERT_NE(firstState, nullptr);
  ASSERT_NE(secondState, nullptr);
  EXPECT_NE(firstState, secondState);
  // The second module defines no classes, so its factory list is empty although the first module
  // is loaded beside it.
  EXPECT_TRUE(AfxGetModuleFactories(second).empty());
  FreeLibrary(first);
  FreeLibrary(second);
}

}  // namespace
