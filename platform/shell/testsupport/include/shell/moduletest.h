// What every module's tests check the same way: the module frame (the classes a module
// registers, the commands its factory makes and the unloading they hold off, no load without
// the drafting resource library) and the example session that drawshell plays as a user runs
// it. A module's tests name only their module, their classes and what their session leaves.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "com/bstr.h"  // before the engine's command interfaces, which name BSTR
#include "com/ref.h"
#include "drawcore/command_interfaces.h"
#include "drawcore/views/commandstate.h"
#include "resfile/utf8.h"
#include "shell/session.h"
#include "shell/sessiontest.h"
#include "shell/tempfolder.h"
#include "verbframe/vexmsgtarget.h"
#include "win/api.h"
#include "win/host.h"

namespace shell::testing {

// The pictures beside the example session (examples/*.png), copied into folder/examples, so
// that a session played there finds them by the paths the example names.
inline void CopyExamplePictures(const std::filesystem::path& folder) {
#ifdef VEX_EXAMPLE_SESSION
  const std::filesystem::path examples = std::filesystem::path(VEX_EXAMPLE_SESSION).parent_path();
  std::error_code ignored;
  std::filesystem::create_directories(folder / "examples", ignored);
  for (const auto& entry : std::filesystem::directory_iterator(examples, ignored))
    if (entry.path().extension() == ".png")
      std::filesystem::copy_file(entry.path(), folder / "examples" / entry.path().filename(),
                                 std::filesystem::copy_options::overwrite_existing, ignored);
#endif
}

// A temporary folder with an "out" folder in it, made the working folder while it lives,
// for sessions that write their files by relative paths (the example's pictures beside them);
// the previous working folder comes back at the end.
class WorkingFolder {
 public:
  explicit WorkingFolder(const std::string& prefix) : folder_(prefix), previous_(std::filesystem::current_path()) {
    std::filesystem::create_directories(folder_.Path() / "out");
    CopyExamplePictures(folder_.Path());
    std::filesystem::current_path(folder_.Path());
  }
  ~WorkingFolder() { std::filesystem::current_path(previous_); }
  WorkingFolder(const WorkingFolder&) = delete;
  WorkingFolder& operator=(const WorkingFolder&) = delete;

 private:
  TempFolder folder_;
  std::filesystem::path previous_;
};

inline std::wstring ClsidText(const CLSID& clsid) {
  wchar_t text[40] = {};
  StringFromGUID2(clsid, text, 40);
  return text;
}

// Classes as (program id, class id).
using ClassRows = std::vector<std::pair<std::wstring, std::wstring>>;

// The classes a module file registers from the modules folder, in registration order.
inline ClassRows RegisteredClasses(const std::wstring& moduleFile) {
  Session session(SessionOptions{ModulesFolder(), {}});
  ClassRows registered;
  for (const auto& c : session.RegisterModules())
    if (c.moduleFile == moduleFile) registered.emplace_back(c.progId, ClsidText(c.clsid));
  return registered;
}

// Each registered class is a row of the module's class order, under that row's class id, and
// they come in that order.
inline void ExpectInClassOrder(const ClassRows& registered, const ClassRows& classOrder) {
  auto previous = classOrder.begin();
  for (const auto& [progId, clsid] : registered) {
    auto known = std::find_if(classOrder.begin(), classOrder.end(), [&](const auto& row) { return row.first == progId; });
    ASSERT_TRUE(known != classOrder.end()) << "not a class of the module";
    EXPECT_EQ(clsid, known->second) << "program id and class id of one row";
    EXPECT_TRUE(known >= previous) << "registered out of class order";
    previous = known;
  }
}

// A module loaded from the modules folder as the registry loads it, through its exported entry
// points. The fixture puts the host back as it was.
class ModuleTest : public ::testing::Test {
 protected:
  void TearDown() override {
    if (module_) FreeLibrary(module_);
    win::Host::Reset(win::HostOptions{});
  }

  // Loads the module; false (and a failure) when it does not load.
  bool Load(const wchar_t* moduleFile) {
    win::HostOptions options;
    options.modulesFolder = ModulesFolder();
    win::Host::Reset(options);
    module_ = LoadLibrary(moduleFile);
    EXPECT_NE(module_, nullptr) << "the module loads";
    return module_ != nullptr;
  }

  // The module answers "enabled" for its own command and for any other command class.
  void ExpectEnabledForAnyCommand(const CLSID& own, LPCOLESTR arguments = nullptr, int a = 0, int b = 0, int c = 0,
                                  int d = 0) {
    static const CLSID kSomeOtherCommand = {0x12345678, 0x1234, 0x1234, {0x12, 0x34, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC}};
    for (const CLSID* clsid : {&own, &kSomeOtherCommand})
      EXPECT_EQ(ActiveWithoutAView(*clsid, arguments, a, b, c, d), 1);
  }

  // The module's answer for a command class asked with no document and no view (-1, and a
  // failure, when the module has no such entry).
  int ActiveWithoutAView(const CLSID& clsid, LPCOLESTR arguments = nullptr, int a = 0, int b = 0, int c = 0, int d = 0) {
    auto active = Entry<VexDllCommandActiveProc>("VexDllCommandActive");
    EXPECT_NE(active, nullptr);
    return active ? active(nullptr, nullptr, nullptr, clsid, arguments, a, b, c, d) : -1;
  }

  // A command of the module hands out the module's resource library: 0 for a null pointer,
  // 1 and the library otherwise.
  static void ExpectModuleResources(IUnknown* command) {
    VexMsgTarget* target = VexMsgTarget::FromCommand(command);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->GetResourceHandle(nullptr), 0);
    HINSTANCE resources = nullptr;
    EXPECT_EQ(target->GetResourceHandle(&resources), 1);
    EXPECT_NE(resources, nullptr);
  }

  // Makes `count` commands of the class through the module's factory (each its own object),
  // hands each to `inspect`, and checks that the module cannot unload while any of them lives
  // and can once all are released.
  void ExpectHeldWhileCommandsLive(const CLSID& clsid, int count = 1,
                                   const std::function<void(IUnknown*)>& inspect = {}) {
    using GetClassObject = HRESULT (*)(REFCLSID, REFIID, void**);
    using CanUnloadNow = HRESULT (*)();
    auto getClass = Entry<GetClassObject>("DllGetClassObject");
    auto canUnload = Entry<CanUnloadNow>("DllCanUnloadNow");
    ASSERT_TRUE(getClass && canUnload);
    IClassFactory* factory = nullptr;
    ASSERT_EQ(getClass(clsid, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
    std::vector<IUnknown*> commands(count, nullptr);
    for (IUnknown*& command : commands)
      EXPECT_EQ(factory->CreateInstance(nullptr, IID_IVexCommand, reinterpret_cast<void**>(&command)), S_OK);
    factory->Release();
    for (size_t i = 0; i < commands.size(); ++i) {
      ASSERT_NE(commands[i], nullptr);
      for (size_t j = 0; j < i; ++j) EXPECT_NE(commands[i], commands[j]) << "one command per creation";
      if (inspect) inspect(commands[i]);
    }
    for (IUnknown* command : commands) {
      EXPECT_EQ(canUnload(), S_FALSE) << "a live command holds the module";
      command->Release();
    }
    EXPECT_EQ(canUnload(), S_OK);
  }

 private:
  template <typename Proc>
  Proc Entry(const char* name) {
    return reinterpret_cast<Proc>(reinterpret_cast<void (*)()>(GetProcAddress(module_, name)));
  }

  HMODULE module_ = nullptr;
};

// A folder holding the module alone: the module refuses to load (and says so), no factory is
// reachable and its command does not start; with the drafting resource library beside it, it
// loads and the command starts.
inline void ExpectNoLoadWithoutResourceLibrary(const std::string& moduleFile, const std::string& progId) {
  TempFolder folder(std::filesystem::path(moduleFile).stem().string() + "-alone");
  std::filesystem::copy_file(ModulesFolder() / moduleFile, folder.Path() / moduleFile);
  {
    Session session(SessionOptions{folder.Path(), {}});
    EXPECT_TRUE(session.RegisterModules().empty()) << "no factory is reachable";
    bool reported = false;
    for (const auto& event : session.Events().OfType("error"))
      reported = reported || event.text == resfile::Utf8ToWideLossy("module refused to load: " + moduleFile);
    EXPECT_TRUE(reported) << "the refusal is reported";
    std::string error;
    EXPECT_FALSE(session.Start(progId, "", &error));
    EXPECT_EQ(LoadLibrary(resfile::Utf8ToWideLossy(moduleFile).c_str()), nullptr);
  }
  std::filesystem::copy_file(ModulesFolder() / "2D.DRX", folder.Path() / "2D.DRX");
  Session session(SessionOptions{folder.Path(), {}});
  EXPECT_FALSE(session.RegisterModules().empty()) << "with its resource library it loads";
  std::string error;
  EXPECT_TRUE(session.Start(progId, "", &error)) << error;
}

// ---- The module frame: one set of checks, each module naming only its own facts --------------

// What a command tells the engine of itself (GetProperties): its kind (kVexOneShotCommand ...)
// and its flags.
struct CommandKind {
  LONG kind;
  LONG flags;
};

// When a module answers its commands enabled (VexDllCommandActive asked without a view).
enum class Availability { kAlways, kWithAViewOnly };

// How a command refuses a null out-pointer to GetProperties: with E_INVALIDARG either way, the
// refusal reported as an error or not.
enum class NullRefusal { kNotAsked, kReported, kSilent };

// A command class of a module by its program id (a row of the module's classes), and what it
// answers beside its command interface (its availability where it differs from the module's).
struct ModuleCommand {
  std::wstring progId;
  std::optional<Availability> availability = std::nullopt;
  std::optional<CommandKind> kind = std::nullopt;
  NullRefusal nullRefusal = NullRefusal::kNotAsked;
  std::vector<const IID*> interfaces = {};
};

// A module's own facts: its file, its classes in class order, the commands made through its
// factory, when they are enabled, and whether it refuses to load without the drafting
// resource library (a module with other needs checks them in its own tests).
struct ModuleFacts {
  std::wstring file;
  ClassRows classes;
  std::vector<ModuleCommand> commands;
  Availability availability = Availability::kAlways;
  bool needsDraftingLibrary = true;
};

// The checks every module passes, each a test of the suite the module names.
class ModuleFrameTest : public ModuleTest {
 public:
  using Check = void (ModuleFrameTest::*)();
  ModuleFrameTest(const ModuleFacts& facts, Check check) : facts_(facts), check_(check) {}
  void TestBody() override { (this->*check_)(); }

  // Registered exactly as its class order says.
  void RegistersItsClassesInClassOrder() {
    EXPECT_EQ(RegisteredClasses(facts_.file), facts_.classes);
  }

  // Without a view: every command enabled whatever its arguments (and any other command
  // class), or every command disabled.
  void AnswersItsAvailabilityWithoutAView() {
    ASSERT_TRUE(Load(facts_.file.c_str()));
    struct Arguments {
      LPCOLESTR text;
      int a, b, c, d;
    };
    for (const ModuleCommand& command : facts_.commands) {
      const CLSID clsid = ClassId(command);
      if (command.availability.value_or(facts_.availability) == Availability::kWithAViewOnly) {
        EXPECT_EQ(ActiveWithoutAView(clsid), 0) << "disabled without a view";
        continue;
      }
      for (const Arguments& args : {Arguments{nullptr, 0, 0, 0, 0}, Arguments{L"anything", 1, 2, 3, 4},
                                    Arguments{L"anything", 7, 1, 2, 3}, Arguments{L"anything", 7, -1, 3, 9},
                                    Arguments{L"3PT", 0, 0, 0, 0}})
        ExpectEnabledForAnyCommand(clsid, args.text, args.a, args.b, args.c, args.d);
    }
  }

  // Each command made twice through the factory hands out the module's resources, answers
  // its kind and interfaces, and holds the module while it lives.
  void HoldsTheModuleWhileItsCommandsLive() {
    ASSERT_TRUE(Load(facts_.file.c_str()));
    for (const ModuleCommand& command : facts_.commands)
      ExpectHeldWhileCommandsLive(ClassId(command), 2, [&command](IUnknown* made) {
        ExpectModuleResources(made);
        ExpectAnswers(command, made);
      });
  }

  // Alone in a folder it refuses to load; beside the library its first command starts.
  void RefusesToLoadWithoutTheDraftingResourceLibrary() {
    ExpectNoLoadWithoutResourceLibrary(resfile::WideToUtf8Lossy(facts_.file),
                                       resfile::WideToUtf8Lossy(facts_.commands.front().progId));
  }

 private:
  CLSID ClassId(const ModuleCommand& command) const {
    CLSID clsid{};
    auto row = std::find_if(facts_.classes.begin(), facts_.classes.end(),
                            [&](const auto& r) { return r.first == command.progId; });
    if (row == facts_.classes.end()) {
      ADD_FAILURE() << "not a class of the module";
      return clsid;
    }
    EXPECT_EQ(CLSIDFromString(row->second.c_str(), &clsid), S_OK);
    return clsid;
  }

  static void ExpectAnswers(const ModuleCommand& command, IUnknown* made) {
    for (const IID* part : command.interfaces) {
      HRESULT hr = E_FAIL;
      com::QueryAs<IUnknown>(made, *part, &hr);
      EXPECT_EQ(hr, S_OK);
    }
    if (!command.kind && command.nullRefusal == NullRefusal::kNotAsked) return;
    VexMsgTarget* target = VexMsgTarget::FromCommand(made);
    ASSERT_NE(target, nullptr);
    LONG kind = -1, flags = -1;
    if (command.kind) {
      EXPECT_EQ(target->GetProperties(&kind, &flags), S_OK);
      EXPECT_EQ(kind, command.kind->kind);
      EXPECT_EQ(flags, command.kind->flags);
    }
    if (command.nullRefusal == NullRefusal::kNotAsked) return;
    const size_t errors = win::Host::Current().Events().OfType("error").size();
    EXPECT_EQ(target->GetProperties(nullptr, &flags), E_INVALIDARG);
    EXPECT_EQ(target->GetProperties(&kind, nullptr), E_INVALIDARG);
    const size_t reported = command.nullRefusal == NullRefusal::kReported ? 2 : 0;
    EXPECT_EQ(win::Host::Current().Events().OfType("error").size(), errors + reported) << "the refusals reported";
  }

  const ModuleFacts& facts_;
  Check check_;
};

// Registers the module frame's checks that apply to the module as tests of the suite (by
// convention "<module>_ModuleFrame"); the facts live as long as the test program. Called at
// namespace scope, before the tests run: `const bool kFrame = RegisterModuleFrameTests(...)`.
inline bool RegisterModuleFrameTests(const char* suite, const ModuleFacts& facts) {
  using Check = ModuleFrameTest::Check;
  std::vector<std::pair<const char*, Check>> checks = {
      {"RegistersItsClassesInClassOrder", &ModuleFrameTest::RegistersItsClassesInClassOrder}};
  if (!facts.commands.empty()) {
    checks.emplace_back("AnswersItsAvailabilityWithoutAView", &ModuleFrameTest::AnswersItsAvailabilityWithoutAView);
    checks.emplace_back("HoldsTheModuleWhileItsCommandsLive", &ModuleFrameTest::HoldsTheModuleWhileItsCommandsLive);
  }
  if (facts.needsDraftingLibrary && !facts.commands.empty())
    checks.emplace_back("RefusesToLoadWithoutTheDraftingResourceLibrary",
                        &ModuleFrameTest::RefusesToLoadWithoutTheDraftingResourceLibrary);
  for (const auto& [name, check] : checks)
    ::testing::RegisterTest(suite, name, nullptr, nullptr, __FILE__, __LINE__,
                            [&facts, check]() -> ModuleTest* { return new ModuleFrameTest(facts, check); });
  return true;
}

// A registry in which drawshell has registered the modules of the modules folder and kept each
// module's load probe, made once per test process by a session with an empty script. A test
// that plays a session through drawshell starts from a copy of it (SetUpRegistry), as a user
// does on a machine set up before: the first session on a machine registers and probes every
// module, which is what the registration tests check and costs the most of a short session.
// Empty when drawshell could not make it (then each session sets up its own registry).
inline const std::filesystem::path& SetUpRegistryOfThisProcess() {
  static const TempFolder folder("registered");
  static const std::filesystem::path made = [] {
    const std::filesystem::path registry = folder.Path() / "registry", script = folder.Path() / "empty.txt";
    std::ofstream{script};
    const std::string command = "'" + std::string(VEX_DRAWSHELL) + "' --modules '" + ModulesFolder().string() +
                                "' --registry '" + registry.string() + "' '" + script.string() + "' >/dev/null 2>&1";
    return std::system(command.c_str()) == 0 ? registry : std::filesystem::path();
  }();
  return made;
}

// Makes registry a copy of the set-up registry unless it exists already.
inline void SetUpRegistry(const std::filesystem::path& registry) {
  std::error_code ignored;
  if (std::filesystem::exists(registry, ignored) || SetUpRegistryOfThisProcess().empty()) return;
  std::filesystem::copy(SetUpRegistryOfThisProcess(), registry, std::filesystem::copy_options::recursive, ignored);
}

// drawshell plays a session script in a folder of its own, as a user runs it (its registry and
// its output files there, the registry set up beforehand); the test reads what the script wrote.
class ExampleSessionTest : public ::testing::Test {
 protected:
  ExampleSessionTest() : folder_("example-session") {
    std::filesystem::create_directories(folder_.Path() / "out");
    CopyExamplePictures(folder_.Path());
  }

  // The exit status of drawshell playing the script (the example session unless named).
  int Play(const std::filesystem::path& script = VEX_EXAMPLE_SESSION) {
    SetUpRegistry(folder_.Path() / "registry");
    const std::string command = "cd " + Quoted(folder_.Path()) + " && " + Quoted(VEX_DRAWSHELL) + " --modules " +
                                Quoted(ModulesFolder()) + " --registry " + Quoted(folder_.Path() / "registry") + " " +
                                Quoted(script) + " > " + Quoted(folder_.Path() / "log.txt") + " 2>&1";
    played_ = std::system(command.c_str());
    return *played_;
  }
  // The dump the session wrote as `file` ("out/..."), the example session played first unless
  // a session has been; null, and a failure carrying drawshell's output, when the session did
  // not play through.
  nlohmann::json PlayedDump(const std::filesystem::path& file) {
    if (!played_) Play();
    if (*played_ != 0) {
      ADD_FAILURE() << "drawshell exited with " << *played_ << "\n" << Read("log.txt");
      return nullptr;
    }
    return nlohmann::json::parse(Read(file));
  }
  // A file the session wrote, by its path within the session's folder ("log.txt" is
  // drawshell's output).
  std::string Read(const std::filesystem::path& file) const {
    std::ifstream in(folder_.Path() / file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  static std::string Quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

  TempFolder folder_;
  std::optional<int> played_;
};

}  // namespace shell::testing
