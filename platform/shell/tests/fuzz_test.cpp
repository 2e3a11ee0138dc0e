// drawshell under scripts nobody would write, each from a fixed seed: scripts generated from
// the grammar's words (right and wrong), the example session with bytes mutated, every
// command's fields given huge, tiny and non-finite values, and long texts typed; and a short
// session over module folders and registry files as a damaged machine leaves them. Every run
// must end by itself with exit code 0, 1 or 2: no crash, no sanitizer report, no hang.
//
// The scripts play in this process, each on a fresh session (a sanitized drawshell costs
// seconds just to start), and a few also through drawshell itself; each damaged machine needs
// a drawshell of its own, so those run as processes, one per damaged folder. The budget is
// small and fixed, seconds under the sanitizers; VEX_FUZZ_LONG=1 (scripts/fuzz.sh) runs the
// long form of the generated scripts.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include "damaged_modules.h"
#include "resfile/utf8.h"
#include "shell/scriptplayer.h"
#include "shell/session.h"
#include "verbframe/vexribbon.h"

namespace shell {
namespace {

namespace fs = std::filesystem;

constexpr int kParallel = 2;
constexpr const char* kTimeoutSeconds = "60";
constexpr auto kInProcessTimeout = std::chrono::seconds(120);

bool LongForm() {
  const char* value = std::getenv("VEX_FUZZ_LONG");
  return value && *value && std::string(value) != "0";
}
// The short form's count, or the long form's.
size_t Budget(size_t shortForm, size_t longForm) { return LongForm() ? longForm : shortForm; }

fs::path ModulesFolder() {
  const char* folder = std::getenv("VEX_MODULES_DIR");
  return folder ? fs::path(folder) : fs::path();
}

// drawshell's arguments for run i: its registry in reg/, the script s<i>.txt.
std::vector<std::string> ScriptArguments(size_t i) { return {"--registry", "reg", "s" + std::to_string(i) + ".txt"}; }

// Runs drawshell in folder count times, two at a time, each killed after the timeout;
// answers the runs that did not end with 0, 1 or 2, with how they ended.
std::map<size_t, std::string> PlayAll(const fs::path& folder, size_t count,
                                      std::vector<std::string> (*arguments)(size_t) = ScriptArguments) {
  std::map<pid_t, size_t> running;
  std::map<size_t, std::string> failed;
  auto reap = [&] {
    int status = 0;
    pid_t pid = ::wait(&status);
    if (pid <= 0) return;
    size_t index = running[pid];
    running.erase(pid);
    int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (code < 0 || code > 2) failed[index] = WIFSIGNALED(status) ? "signal " + std::to_string(WTERMSIG(status))
                                                                   : "exit " + std::to_string(code);
  };
  for (size_t i = 0; i < count; ++i) {
    if (running.size() >= kParallel) reap();
    std::vector<std::string> words = {"timeout", "-s", "KILL", kTimeoutSeconds, DRAWSHELL_PATH};
    for (std::string& word : arguments(i)) words.push_back(std::move(word));
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = ::fork();
    if (pid == 0) {
      if (::chdir(folder.c_str()) != 0) ::_exit(120);
      if (!std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "w", stderr)) ::_exit(121);
      ::execvp("timeout", argv.data());
      ::_exit(122);
    }
    running[pid] = i;
  }
  while (!running.empty()) reap();
  return failed;
}

// Ends the process, naming the script, when a script plays longer than the timeout: a hang
// in this process cannot be killed by itself alone.
class Watchdog {
 public:
  explicit Watchdog(const std::string& script) : thread_([this, script] {
    std::unique_lock lock(mutex_);
    if (!ended_.wait_for(lock, kInProcessTimeout, [this] { return done_; })) {
      std::cerr << "shell_fuzz: this script did not end:\n" << script << std::endl;
      std::_Exit(98);
    }
  }) {}
  ~Watchdog() {
    {
      std::lock_guard lock(mutex_);
      done_ = true;
    }
    ended_.notify_one();
    thread_.join();
  }

 private:
  std::mutex mutex_;
  std::condition_variable ended_;
  bool done_ = false;
  std::thread thread_;
};

class ShellFuzz : public ::testing::Test {
 protected:
  ShellFuzz() : folder_(fs::temp_directory_path() / ("shell_fuzz_" + std::to_string(::getpid()))) {
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "out");
    // A sanitizer report must not pass for the shell's own exit code 1.
    ::setenv("ASAN_OPTIONS", "exitcode=99:detect_leaks=1", 1);
    ::setenv("UBSAN_OPTIONS", "exitcode=99:print_stacktrace=1", 1);
  }
  ~ShellFuzz() override { fs::remove_all(folder_); }
  void SetUp() override {
    previous_ = fs::current_path();
    fs::current_path(folder_);  // where the scripts' own files go
  }
  void TearDown() override { fs::current_path(previous_); }

  void Write(size_t index, const std::string& script) {
    std::ofstream(folder_ / ("s" + std::to_string(index) + ".txt"), std::ios::binary) << script;
    scripts_.push_back(script);
  }
  // Plays every script written in this process, and the first processRuns of them through
  // drawshell as well.
  void ExpectEveryRunEnds(size_t processRuns) {
    for (size_t i = 0; i < scripts_.size(); ++i) {
      Session session({ModulesFolder(), folder_ / "reg"});
      session.RegisterModules();
      ExpectEnds(session, scripts_[i], "script " + std::to_string(i));
    }
    for (const auto& [index, how] : PlayAll(folder_, std::min(processRuns, scripts_.size())))
      ADD_FAILURE() << "drawshell on script " << index << " ended with " << how << ":\n" << scripts_[index];
  }
  // Plays script on session: it must end with one of drawshell's exit codes.
  static int ExpectEnds(Session& session, const std::string& script, const std::string& name) {
    Watchdog watchdog(script);
    std::istringstream in(script);
    std::ostringstream errors;
    const int code = ScriptPlayer(session, name, errors).PlayText(in);
    EXPECT_TRUE(code >= 0 && code <= 2) << name << " ended with " << code << ":\n" << script;
    return code;
  }

  fs::path folder_;
  fs::path previous_;
  std::vector<std::string> scripts_;
};

// Words of the grammar, right and wrong, that the generated lines are made of.
const std::vector<std::string> kActions = {
    "view", "start", "move", "press", "release", "click", "rclick", "dblclick", "drag", "key", "keydown", "keyup",
    "type", "unlock", "button", "wait", "answer", "undo", "redo", "dump", "save", "pref", "screen", "registry", "jump",
    "linestring", "complexstring", "group", "symbol", "selectrelationship"};
const std::vector<std::string> kNumbers = {"0", "1", "-1", "10", "25", "0.5", "-3.25", "1e308", "-1e308", "1e-300",
                                           "2147483647", "-2147483648", "99999999999", "nan", "inf", "0x10", "3e4",
                                           "-3e4", "800", "600", "0.1", "1e6", "1e-6", "12abc"};
const std::vector<std::string> kCommands = {
    "Line_Command", "Circle_Command CENTER", "Circle_Command 3PT", "Rectangle_Command", "Ellipse_Command AXIS",
    "Point_Command", "BspCurve_Command", "KALNWArrow_Command", "Line_Arc_Command",
    "{2B8E8560-B889-11CE-9BF2-08003601C5EA}", "{B01E13B2-E9BD-11CD-BFE5-08003601C5EA} TANGENT", "ModifyLine_Command",
    "Arc_Command", "No_Such_Command", "{not-a-guid}", "Circle_Command # comment"};
const std::vector<std::string> kFields = {"1008", "1009", "1570", "1571", "1172", "1158", "1568", "1567", "1572",
                                          "1573", "1184", "1189", "1163", "1210", "20310", "0", "65536", "-5"};
const std::vector<std::string> kKeys = {"ESCAPE", "DELETE", "RETURN", "TAB", "SHIFT", "CONTROL", "MENU", "A", "z",
                                        "F1",     "F12",    "LEFT",   "7",   "BACK", "SPACE", "NOSUCH"};
const std::vector<std::string> kOthers = {"shift", "ctrl", "alt", "steps", "#", "# note", "#FF8000", "\"quoted # text\"",
                                          "\"open", "set", "press", "OK", "CANCEL", "messagebox", "dialog", "d.json",
                                          "p.svg", "out/x.json", "HKCU\\Software\\Fuzz", "HKXX\\A", "Zone", "\x01\x7f",
                                          "mm", "km", "deg", "ToleranceZone", "Color1", "\xEF\xBB\xBF", "\v", "\f",
                                          "closed", "line", "arc", "size", "point", "command", "macro", "third"};

class Words {
 public:
  explicit Words(std::mt19937& random) : random_(random) {}
  const std::string& From(const std::vector<std::string>& words) {
    return words[std::uniform_int_distribution<size_t>(0, words.size() - 1)(random_)];
  }
  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  // A word that fits the action's next place most of the time, anything otherwise.
  std::string Argument(const std::string& action) {
    if (Below(6) == 0) return From(kOthers);
    if (action == "start") return From(kCommands);
    if (action == "type" || action == "unlock" || action == "button") return From(kFields);
    if (action == "key" || action == "keydown" || action == "keyup") return From(kKeys);
    return From(kNumbers);
  }
  std::string Line() {
    const std::string& action = From(kActions);
    std::string line = action;
    int count = Below(7);
    if (action == "registry") line += " set HKCU\\Software\\Fuzz " + From(kOthers);
    if (action == "answer") line += Below(2) ? " messagebox" : " dialog " + From(kFields) + " set 1 x press";
    if (action == "wait") count = 0, line += " " + std::to_string(Below(5000));
    for (int k = 0; k < count; ++k) line += " " + Argument(action);
    return line;
  }

 private:
  std::mt19937& random_;
};

TEST_F(ShellFuzz, GrammarGeneratedScriptsEndWithTheirExitCodes) {
  std::mt19937 random(20261214);
  Words words(random);
  for (size_t i = 0, count = Budget(40, 2000); i < count; ++i) {
    std::string script = words.Below(4) ? "view 800 600 0.1\nstart " + words.From(kCommands) + "\n" : "";
    for (int lines = 1 + words.Below(14); lines > 0; --lines) script += words.Line() + "\n";
    Write(i, script);
  }
  ExpectEveryRunEnds(Budget(4, 200));
}

TEST_F(ShellFuzz, TheExampleWithBytesMutatedEndsWithItsExitCodes) {
  std::ifstream in(EXAMPLE_SCRIPT, std::ios::binary);
  const std::string example((std::istreambuf_iterator<char>(in)), {});
  ASSERT_FALSE(example.empty());
  std::mt19937 random(1214);
  auto below = [&random](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };
  for (size_t i = 0, count = Budget(12, 500); i < count; ++i) {
    std::string script = example;
    for (size_t edits = 1 + below(8); edits > 0 && !script.empty(); --edits) {
      size_t at = below(script.size());
      char byte = static_cast<char>(below(256));
      switch (below(4)) {
        case 0: script[at] = static_cast<char>(script[at] ^ (1 << below(8))); break;
        case 1: script[at] = byte; break;
        case 2: script.insert(script.begin() + static_cast<std::ptrdiff_t>(at), byte); break;
        default: script.erase(at, 1); break;
      }
    }
    Write(i, script);
  }
  ExpectEveryRunEnds(Budget(2, 50));
}

// Values of every kind a field can be given, most of them beyond what any field takes.
const std::vector<std::string> kTypedValues = {
    "1e15", "-1e15", "1e300", "-1e300", "1e308", "1e-300", "4294967296", "1e7", "1e-7", "nan", "-nan", "inf",
    "-inf", "1e400", "0", "-0", "1e6", "-1e6", "1e-6", "360000", "-360001", "1e300 rad", "1e300 mm", "1e308 km",
    "0x1p1023", "2.5", "-3", "45", "\"1 3/8 in\"", "\"\""};

// A text of length characters: words of letters, now and then a digit, a return or a space run.
std::string LongText(std::mt19937& random, size_t length) {
  std::string text;
  while (text.size() < length) {
    const int kind = std::uniform_int_distribution<int>(0, 39)(random);
    text += kind == 0 ? ' ' : kind == 1 ? '7' : static_cast<char>('a' + kind % 26);
    if (kind > 30) text += ' ';
  }
  text.resize(length);
  return text;
}

// Each command the modules register, started and given values of every kind in each of its
// fields, with clicks between them and a long text typed into the view: the fields refuse
// what they cannot hold, and no value hangs or breaks a command.
TEST_F(ShellFuzz, EveryCommandsFieldsTakeHugeTinyAndNonFiniteValues) {
  std::set<std::string> commands;
  {
    Session session({ModulesFolder(), {}});
    for (const RegisteredClass& c : session.RegisterModules())
      if (c.progId.ends_with(L"_Command")) commands.insert(resfile::WideToUtf8Lossy(c.progId));
  }
  ASSERT_GE(commands.size(), 20u);
  std::mt19937 random(20261216);
  auto below = [&random](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };
  for (size_t round = 0, rounds = Budget(1, 10); round < rounds; ++round) {
    for (const std::string& command : commands) {
      Session session({ModulesFolder(), folder_ / "reg"});
      session.RegisterModules();
      const std::string start = "view 800 600 0.1\nlinestring 10 10 50 10 50 40\ncomplexstring arc 60 10 70 20 80 10\n"
                                "start " + command + "\nmove 30 10\nclick 30 10\n";
      if (ExpectEnds(session, start, command) != 0) continue;
      std::string script;
      for (VexRibbon* ribbon : VexRibbon::Awake())
        for (UINT field : ribbon->FieldIds())
          for (int k = 0; k < 3; ++k)
            script += "type " + std::to_string(field) + " " + kTypedValues[below(kTypedValues.size())] + "\nmove " +
                      std::to_string(20 + below(40)) + " " + std::to_string(5 + below(40)) + "\n";
      script += "click 40 30\nchars \"" + LongText(random, Budget(300, 5000)) + "\"\nclick 45 35\nkey ESCAPE\n";
      ExpectEnds(session, script, command);
    }
  }
}

// A long text typed into a text box, in paragraphs and as one, and edited in its middle.
TEST_F(ShellFuzz, LongTextsTypedIntoATextBoxEnd) {
  std::mt19937 random(1216);
  const size_t length = Budget(2000, 100000);
  std::string paragraphs;
  for (size_t at = 0; at < length; at += 200) paragraphs += "chars \"" + LongText(random, 200) + "\"\nkey RETURN\n";
  std::string oneParagraph;
  for (size_t at = 0; at < length; at += 200) oneParagraph += "chars \"" + LongText(random, 200) + "\"\n";
  for (const std::string& body : {paragraphs, oneParagraph}) {
    Session session({ModulesFolder(), folder_ / "reg"});
    session.RegisterModules();
    const std::string script = "view 800 600 0.1\nstart Text_Command\ndrag 5 56 79 50\n" + body +
                               "key LEFT\nkey UP\nchars inserted\nkey DELETE\nrclick 5 56\ndump out/long.json\n"
                               "save out/long.svg\n";
    EXPECT_EQ(ExpectEnds(session, script, "long text"), 0);
  }
}

// One folder per case, each with its own modules folder (links to the built modules, plus the
// damage) and registry folder, played two at a time by a short session that reads and writes
// the registry, registers the modules and draws.
class DamagedMachine : public ShellFuzz {
 protected:
  struct Damage {
    const char* what;
    void (*make)(const fs::path& modules, const fs::path& registry);
  };

  // The built modules the script needs: the engine and its libraries, and of the command
  // modules only the one whose command it starts (each more would be registered and probed
  // afresh in every case, and change nothing of what the damage does).
  static void LinkBuiltModules(const fs::path& modules) {
    fs::create_directories(modules);
    for (const auto& entry : fs::directory_iterator(MODULES_DIR))
      if (entry.path().extension() != ".dcx" || entry.path().filename() == "shapepen.dcx")
        fs::create_symlink(entry.path(), modules / entry.path().filename());
  }
  // A damaged copy of the first built command module in the folder (in place of its link, if linked).
  static void DamageAModule(const fs::path& modules, std::string (*damage)(std::string)) {
    for (const auto& entry : fs::directory_iterator(MODULES_DIR)) {
      if (entry.path().extension() != ".dcx") continue;
      fs::remove(modules / entry.path().filename());
      testing::WriteImage(modules / entry.path().filename(), damage(testing::ModuleImage(entry.path())));
      return;
    }
  }

  // A registry file whose one key holds a chain of keys depth deep.
  static std::string NestedRegistry(int depth) {
    std::string key = "{\"name\":\"Deep\",\"values\":[],\"keys\":[]}";
    for (int i = 0; i < depth; ++i) key = "{\"name\":\"D\",\"values\":[],\"keys\":[" + key + "]}";
    return "{\"format\":\"drafting2d-registry\",\"version\":1,\"HKEY_CURRENT_USER\":{\"values\":[],\"keys\":[" + key +
           "]},\"HKEY_LOCAL_MACHINE\":{\"values\":[],\"keys\":[]}}";
  }

  void PlayEach(const std::vector<Damage>& cases) {
    const std::string script =
        "view 800 600 0.1\npref ToleranceZone 5\nregistry set HKCU\\Software\\Fuzz V 1\nstart Line_Command\n"
        "click 1 1\nclick 5 5\nkey ESCAPE\ndump d.json\n";
    for (size_t i = 0; i < cases.size(); ++i) {
      const fs::path folder = folder_ / ("c" + std::to_string(i));
      fs::create_directories(folder / "reg");
      LinkBuiltModules(folder / "mods");
      cases[i].make(folder / "mods", folder / "reg");
      std::ofstream(folder / "s.txt") << script;
    }
    for (const auto& [index, how] : PlayAll(folder_, cases.size(), [](size_t i) {
           return std::vector<std::string>{"--modules", "c" + std::to_string(i) + "/mods", "--registry",
                                           "c" + std::to_string(i) + "/reg", "c" + std::to_string(i) + "/s.txt"};
         }))
      ADD_FAILURE() << cases[index].what << " ended with " << how;
  }
};

TEST_F(DamagedMachine, DamagedModuleFoldersAndRegistryFilesEndWithTheirExitCodes) {
  using testing::MakeLinkLoop;
  PlayEach({
      {"a module link loop", [](const fs::path& m, const fs::path&) { MakeLinkLoop(m, "a.dcx", "b.dcx"); }},
      {"a module linked to itself", [](const fs::path& m, const fs::path&) { fs::create_symlink("s.dvx", m / "s.dvx"); }},
      {"a zeroed dynamic section", [](const fs::path& m, const fs::path&) { DamageAModule(m, testing::ZeroedDynamicSection); }},
      {"a truncated module",
       [](const fs::path& m, const fs::path&) {
         DamageAModule(m, [](std::string image) { return image.substr(0, 8192); });  // segments cut
       }},
      {"a modules folder that is a link loop",
       [](const fs::path& m, const fs::path&) {
         fs::remove_all(m);
         MakeLinkLoop(m.parent_path(), "mods", "mods2");
       }},
      {"a registry file that is a link",
       [](const fs::path&, const fs::path& r) { fs::create_symlink("../s.txt", r / "registry.json"); }},
      {"a registry file that is a pipe", [](const fs::path&, const fs::path& r) { ::mkfifo((r / "registry.json").c_str(), 0600); }},
      {"a registry file that is a folder", [](const fs::path&, const fs::path& r) { fs::create_directory(r / "registry.json"); }},
      {"a damaged registry whose copy is a link",
       [](const fs::path&, const fs::path& r) {
         std::ofstream(r / "registry.json") << "{\"format\":";
         fs::create_symlink("../s.txt", r / "registry.json.damaged");
       }},
      {"a registry nested 3000 deep",
       [](const fs::path&, const fs::path& r) { std::ofstream(r / "registry.json") << NestedRegistry(3000); }},
  });
}

}  // namespace
}  // namespace shell
