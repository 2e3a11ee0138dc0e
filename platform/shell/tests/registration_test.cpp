#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "damaged_modules.h"
#include "shell/session.h"
#include "testids.h"

namespace shell {
namespace {

// Registration reads each module's factories and the registry keeps them; an object is then
// created by class id with its module loaded on demand and unloaded when unused.
TEST(ShellRegistration, FindsTheTestModuleAndLoadsItOnDemand) {
  Session session({AFX_TEST_MODULES, {}});
  const auto& classes = session.RegisterModules();
  auto it = std::find_if(classes.begin(), classes.end(), [](const RegisteredClass& c) { return c.clsid == CLSID_AfxTestCmd; });
  ASSERT_NE(it, classes.end());
  EXPECT_EQ(it->progId, kAfxTestProgId);
  EXPECT_EQ(it->moduleFile, kAfxTestModule);
  EXPECT_EQ(com::LoadedServerCount(), 0u);  // registration unloads what it loaded

  CLSID fromRegistry{};
  ASSERT_EQ(CLSIDFromProgID(kAfxTestProgId, &fromRegistry), S_OK);
  EXPECT_EQ(fromRegistry, CLSID_AfxTestCmd);

  IUnknown* object = nullptr;
  ASSERT_EQ(CoCreateInstance(fromRegistry, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, reinterpret_cast<void**>(&object)),
            S_OK);
  EXPECT_EQ(com::LoadedServerCount(), 1u);
  EXPECT_EQ(object->Release(), 0u);
  CoFreeUnusedLibraries();
  EXPECT_EQ(com::LoadedServerCount(), 0u);
}

// The test module's class is no command: the command manager refuses it and nothing runs.
TEST(ShellRegistration, AClassThatIsNoCommandIsRefused) {
  Session session({AFX_TEST_MODULES, {}});
  session.RegisterModules();
  std::string error;
  EXPECT_FALSE(session.Start("AfxTest_Command", "", &error));
  EXPECT_NE(error.find("0x80004002"), std::string::npos) << error;
  EXPECT_EQ(session.ActiveCommand(), nullptr);
}

TEST(ShellRegistration, AClassIdIsResolvedWithoutTheRegistry) {
  Session session({AFX_TEST_MODULES, {}});
  CLSID clsid{};
  std::string error;
  ASSERT_TRUE(session.ResolveClass("{3C0FFEE0-5A1D-4E2B-9C01-7E5700000001}", &clsid, &error)) << error;
  EXPECT_EQ(clsid, CLSID_AfxTestCmd);
  EXPECT_FALSE(session.ResolveClass("{not-a-guid}", &clsid, &error));
  EXPECT_NE(error.find("is not a class id"), std::string::npos);
}

size_t ShellRegistrationCount(const std::vector<RegisteredClass>& classes, REFCLSID clsid) {
  return std::count_if(classes.begin(), classes.end(), [&](const RegisteredClass& c) { return c.clsid == clsid; });
}

bool ShellRegistrationReported(Session& session, const std::wstring& text) {
  for (const win::Event& event : session.Events().OfType("error"))
    if (event.text.find(text) != std::wstring::npos) return true;
  return false;
}

// What a folder registered is kept between sessions; every change to the folder is seen by the
// next registration, and a module that refuses to load is reported by each registration.
TEST(ShellRegistration, EachRegistrationSeesTheFolderAsItIsNow) {
  namespace fs = std::filesystem;
  const fs::path modules = fs::temp_directory_path() / ("shell-registration-" + std::to_string(::getpid()));
  fs::remove_all(modules);
  ASSERT_TRUE(fs::create_directories(modules));
  fs::copy_file(fs::path(AFX_TEST_MODULES) / "afxtestmod.dcx", modules / "afxtestmod.dcx");
  fs::copy_file(fs::path(AFX_TEST_MODULES) / "afxtest.drx", modules / "afxtest.drx");
  auto registerOnce = [&](size_t expected, bool stubReported) {
    Session session({modules, {}});
    EXPECT_EQ(ShellRegistrationCount(session.RegisterModules(), CLSID_AfxTestCmd), expected);
    EXPECT_EQ(ShellRegistrationReported(session, L"module refused to load: stub.dcx"), stubReported);
  };
  registerOnce(1, false);
  registerOnce(1, false);
  fs::copy_file(modules / "afxtestmod.dcx", modules / "afxtestcopy.dcx");
  registerOnce(2, false);
  std::ofstream(modules / "stub.dcx", std::ios::binary) << "not a module";
  registerOnce(2, true);
  registerOnce(2, true);
  fs::remove(modules / "stub.dcx");
  fs::remove(modules / "afxtestcopy.dcx");
  registerOnce(1, false);
  fs::remove_all(modules);
}

// The keys and values below a key, a line each, in the registry's order.
void ShellRegistryTree(HKEY key, const std::wstring& path, std::vector<std::wstring>& lines) {
  wchar_t name[256];
  BYTE data[1024];
  for (DWORD i = 0;; ++i) {
    DWORD nameLength = 256, type = 0, size = sizeof data;
    if (RegEnumValue(key, i, name, &nameLength, nullptr, &type, data, &size) != ERROR_SUCCESS) break;
    lines.push_back(path + L" [" + name + L"] " + std::to_wstring(type) + L" " +
                    std::wstring(reinterpret_cast<const wchar_t*>(data), size / sizeof(wchar_t)));
  }
  for (DWORD i = 0;; ++i) {
    DWORD nameLength = 256;
    if (RegEnumKeyEx(key, i, name, &nameLength, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    HKEY subkey = nullptr;
    ASSERT_EQ(RegOpenKeyEx(key, name, 0, KEY_READ, &subkey), ERROR_SUCCESS);
    ShellRegistryTree(subkey, path + L"\\" + name, lines);
    RegCloseKey(subkey);
  }
}

// A module that registers itself is loaded by the first registration of a folder; the next
// ones write what it wrote without loading it, and leave the registry as the first did.
TEST(ShellRegistration, ALaterRegistrationLeavesTheRegistryAsTheFirstDid) {
  namespace fs = std::filesystem;
  const char* built = std::getenv("VEX_MODULES_DIR");
  if (!built) GTEST_SKIP() << "no modules folder";
  // A folder of its own, so that its first registration loads every module: two modules that
  // register themselves, with the resource libraries and helpers of the built folder.
  const fs::path modules = fs::temp_directory_path() / ("shell-reregistration-" + std::to_string(::getpid()));
  fs::remove_all(modules);
  ASSERT_TRUE(fs::create_directories(modules));
  for (const auto& entry : fs::directory_iterator(built)) {
    const fs::path name = entry.path().filename();
    const bool module = name.extension() == ".dcx" || name.extension() == ".dax" || name.extension() == ".dvx";
    if (!module || name == "formulagrid.dvx" || name == "glance.dvx") fs::copy_file(entry.path(), modules / name);
  }
  std::vector<std::wstring> trees[2];
  for (auto& tree : trees) {
    Session session({modules, {}});
    session.RegisterModules();
    ShellRegistryTree(HKEY_LOCAL_MACHINE, L"HKLM", tree);
    for (const win::Event& e : session.Events().OfType("error")) ADD_FAILURE() << std::string(e.text.begin(), e.text.end());
  }
  fs::remove_all(modules);
  const bool selfRegistered = std::any_of(trees[0].begin(), trees[0].end(), [](const std::wstring& line) {
    return line.find(L"InprocServer32 [] 1 formulagrid.dvx") != std::wstring::npos;
  });
  EXPECT_TRUE(selfRegistered) << "a module that registers itself is in the registry";
  EXPECT_EQ(trees[1], trees[0]);
}

// A damaged entry beside a good module: the good one registers whatever the other is, and the
// damaged one is named in an error unless it is silently no module (a dangling link, a pipe,
// a folder). A zeroed dynamic section or a truncated copy never reaches the loader.
TEST(ShellRegistration, ADamagedEntryOfTheModulesFolderLeavesTheOthersRegistered) {
  namespace fs = std::filesystem;
  using namespace shell::testing;
  const std::string image = ModuleImage(fs::path(AFX_TEST_MODULES) / "afxtestmod.dcx");
  ASSERT_FALSE(ZeroedDynamicSection(image).empty());
  struct DamageCase {
    const char* what;
    void (*make)(const fs::path& folder, const std::string& image);
    const wchar_t* reported;  // nullptr: skipped without a word
  };
  const DamageCase cases[] = {
      {"a link loop", [](const fs::path& f, const std::string&) { MakeLinkLoop(f, "a.dcx", "b.dcx"); },
       L"module skipped: a.dcx (a link loop)"},
      {"a link to itself", [](const fs::path& f, const std::string&) { fs::create_symlink("self.dvx", f / "self.dvx"); },
       L"module skipped: self.dvx (a link loop)"},
      {"a dangling link", [](const fs::path& f, const std::string&) { fs::create_symlink("gone.dcx", f / "x.dcx"); }, nullptr},
      {"a pipe", [](const fs::path& f, const std::string&) { ::mkfifo((f / "p.dcx").c_str(), 0600); }, nullptr},
      {"a folder", [](const fs::path& f, const std::string&) { fs::create_directory(f / "d.dcx"); }, nullptr},
      {"a zeroed dynamic section",
       [](const fs::path& f, const std::string& i) { WriteImage(f / "zeroed.dcx", ZeroedDynamicSection(i)); },
       L"module refused to load: zeroed.dcx (zeroed.dcx: damaged (the dynamic section lacks"},
      {"a truncated copy", [](const fs::path& f, const std::string& i) { WriteImage(f / "cut.dcx", i.substr(0, 8192)); },
       L"module refused to load: cut.dcx (cut.dcx: truncated"},
  };
  for (const DamageCase& c : cases) {
    const fs::path modules = fs::temp_directory_path() / ("shell-damaged-" + std::to_string(::getpid()));
    fs::remove_all(modules);
    ASSERT_TRUE(fs::create_directories(modules));
    fs::copy_file(fs::path(AFX_TEST_MODULES) / "afxtestmod.dcx", modules / "afxtestmod.dcx");
    fs::copy_file(fs::path(AFX_TEST_MODULES) / "afxtest.drx", modules / "afxtest.drx");
    c.make(modules, image);
    Session session({modules, {}});
    EXPECT_EQ(ShellRegistrationCount(session.RegisterModules(), CLSID_AfxTestCmd), 1u) << c.what;
    const auto errors = session.Events().OfType("error");
    if (c.reported) {
      EXPECT_TRUE(ShellRegistrationReported(session, c.reported)) << c.what;
    } else {
      EXPECT_TRUE(errors.empty()) << c.what;
    }
    fs::remove_all(modules);
  }
}

// A modules folder that is itself a link loop registers nothing and says why.
TEST(ShellRegistration, AModulesFolderThatIsALinkLoopIsReported) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() / ("shell-loop-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  ASSERT_TRUE(fs::create_directories(folder));
  shell::testing::MakeLinkLoop(folder, "mods", "other");
  Session session({folder / "mods", {}});
  EXPECT_TRUE(session.RegisterModules().empty());
  EXPECT_TRUE(ShellRegistrationReported(session, L"cannot be read (a link loop): no module is registered"));
  fs::remove_all(folder);
}

}  // namespace
}  // namespace shell
