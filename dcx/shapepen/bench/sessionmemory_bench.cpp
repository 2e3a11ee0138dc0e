// The memory of a long session: 100,000 pointer moves while a line is being placed. What
// the session keeps must not grow with the moves; the counters give the growth of the
// resident memory over all the moves and per move, and over as many moves again.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

#include "benchsupport/sizes.h"
#include "shell/session.h"

namespace {

double ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

void BM_SessionMemoryOverPointerMoves(benchmark::State& state) {
  const char* folder = std::getenv("VEX_MODULES_DIR");
  shell::Session session(shell::SessionOptions{folder ? folder : "", {}});
  session.RegisterModules();
  session.SetView({800, 600, 0.1, 0, 0});
  std::string error;
  if (!session.Start("Line_Command", "", &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  session.Click(10.0, 10.0);
  const int64_t moves = state.range(0);
  const auto moveMany = [&] {
    for (int64_t i = 0; i < moves; ++i) session.Move(20.0 + (i % 400) * 0.1, 20.0 + (i % 300) * 0.1);
  };
  double growth = 0.0, againGrowth = 0.0;
  for (auto _ : state) {
    const double before = ResidentBytes();
    moveMany();
    const double after = ResidentBytes();
    moveMany();
    growth = after - before;
    againGrowth = ResidentBytes() - after;
  }
  state.counters["residentGrowthKB"] = growth / 1024.0;
  state.counters["bytesPerMove"] = growth / static_cast<double>(moves);
  // The same number of moves again: a session whose memory is flat grows by nothing more.
  state.counters["againGrowthKB"] = againGrowth / 1024.0;
}
BENCHMARK(BM_SessionMemoryOverPointerMoves)
    ->Apply(benchsupport::Sizes<1'000, 100'000>)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
