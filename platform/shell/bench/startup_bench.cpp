// drawshell started on an empty script, as a user starts it: with a warm registry (a run before
// registered the modules and kept their probe verdicts) registration probes no module and
// changes nothing; with a fresh registry every module is probed and every class registered.
// Each iteration is a process of its own, its wall time measured; the smoke run takes the warm
// case only.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "benchsupport/sizes.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// drawshell's exit code, or -1 when it could not run or ended by a signal. Its output goes
// nowhere: only its time counts.
int RunDrawshell(const fs::path& registry, const fs::path& script) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> words = {DRAWSHELL_PATH, "--registry", registry.string(), script.string()};
  if (const char* modules = std::getenv("VEX_MODULES_DIR")) words.insert(words.begin() + 1, {"--modules", modules});
  std::vector<char*> arguments;
  for (std::string& word : words) arguments.push_back(word.data());
  arguments.push_back(nullptr);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, DRAWSHELL_PATH, &actions, nullptr, arguments.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  if (spawned != 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

void DrawshellEmptyScript(benchmark::State& state) {
  const bool warm = state.range(0) == 1;
  const fs::path folder = fs::temp_directory_path() / ("drawshell-startup-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  const fs::path registry = folder / "registry", script = folder / "empty.txt";
  std::ofstream(script).close();
  if (warm && RunDrawshell(registry, script) != 0) state.SkipWithError("drawshell failed on an empty script");
  for (auto _ : state) {
    if (!warm) {
      state.PauseTiming();
      fs::remove_all(registry);
      state.ResumeTiming();
    }
    if (RunDrawshell(registry, script) != 0) {
      state.SkipWithError("drawshell failed on an empty script");
      break;
    }
  }
  fs::remove_all(folder);
}

void StartupCases(benchmark::internal::Benchmark* bench) {
  bench->ArgName("warm")->Arg(1);
  if (!benchsupport::SmokeRun()) bench->Arg(0);
}

}  // namespace

BENCHMARK(DrawshellEmptyScript)->Apply(StartupCases)->Unit(benchmark::kMillisecond)->UseRealTime();
