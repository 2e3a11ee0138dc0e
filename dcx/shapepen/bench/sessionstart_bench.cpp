// The start of a session as every module test starts one, many times per process: the modules
// folder registered, the view set, and (in the second benchmark) the line command started, its
// module and resource libraries loaded; then the session ends and unloads them again.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "shell/session.h"

namespace {

shell::SessionOptions Options() {
  const char* folder = std::getenv("VEX_MODULES_DIR");
  return shell::SessionOptions{folder ? folder : "", {}};
}

// Starts one session; false, with the reason on the state, when the command does not start.
bool StartSession(benchmark::State& state, const char* command) {
  shell::Session session(Options());
  session.RegisterModules();
  session.SetView({800, 600, 0.1, 0, 0});
  std::string error;
  if (command && !session.Start(command, "", &error)) {
    state.SkipWithError(error.c_str());
    return false;
  }
  return true;
}

void BM_OpenSession(benchmark::State& state) {
  for (auto _ : state)
    if (!StartSession(state, nullptr)) return;
}
BENCHMARK(BM_OpenSession)->Unit(benchmark::kMillisecond);

void BM_OpenSessionAndStartLineCommand(benchmark::State& state) {
  for (auto _ : state)
    if (!StartSession(state, "Line_Command")) return;
}
BENCHMARK(BM_OpenSessionAndStartLineCommand)->Unit(benchmark::kMillisecond);

}  // namespace
