// drawshell under scripts nobody would write: a few hundred generated from the grammar's
// words (right and wrong) and the example session with bytes mutated, each from a fixed
// seed. Every run must end by itself with exit code 0, 1 or 2: no crash, no sanitizer
// report, no hang.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

namespace shell {
namespace {

namespace fs = std::filesystem;

constexpr int kParallel = 2;
constexpr size_t kGrammarScripts = 200;
constexpr size_t kMutatedScripts = 50;
constexpr const char* kTimeoutSeconds = "60";

// Runs drawshell on each script in folder, two at a time, each killed after the timeout;
// answers the scripts that did not end with 0, 1 or 2, with how they ended.
std::map<size_t, std::string> PlayAll(const fs::path& folder, size_t count) {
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
    std::string script = "s" + std::to_string(i) + ".txt";
    pid_t pid = ::fork();
    if (pid == 0) {
      if (::chdir(folder.c_str()) != 0) ::_exit(120);
      if (!std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "w", stderr)) ::_exit(121);
      ::execlp("timeout", "timeout", "-s", "KILL", kTimeoutSeconds, DRAWSHELL_PATH, "--registry", "reg",
               script.c_str(), static_cast<char*>(nullptr));
      ::_exit(122);
    }
    running[pid] = i;
  }
  while (!running.empty()) reap();
  return failed;
}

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

  void Write(size_t index, const std::string& script) {
    std::ofstream(folder_ / ("s" + std::to_string(index) + ".txt"), std::ios::binary) << script;
    scripts_.push_back(script);
  }
  void ExpectEveryRunEnds() {
    for (const auto& [index, how] : PlayAll(folder_, scripts_.size()))
      ADD_FAILURE() << "script " << index << " ended with " << how << ":\n" << scripts_[index];
  }

  fs::path folder_;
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
  for (size_t i = 0; i < kGrammarScripts; ++i) {
    std::string script = words.Below(4) ? "view 800 600 0.1\nstart " + words.From(kCommands) + "\n" : "";
    for (int lines = 1 + words.Below(14); lines > 0; --lines) script += words.Line() + "\n";
    Write(i, script);
  }
  ExpectEveryRunEnds();
}

TEST_F(ShellFuzz, TheExampleWithBytesMutatedEndsWithItsExitCodes) {
  std::ifstream in(EXAMPLE_SCRIPT, std::ios::binary);
  const std::string example((std::istreambuf_iterator<char>(in)), {});
  ASSERT_FALSE(example.empty());
  std::mt19937 random(1214);
  auto below = [&random](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };
  for (size_t i = 0; i < kMutatedScripts; ++i) {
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
  ExpectEveryRunEnds();
}

}  // namespace
}  // namespace shell
