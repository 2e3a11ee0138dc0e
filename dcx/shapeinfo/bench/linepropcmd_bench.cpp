// The line properties command over a large select set: counting the selected lines, the
// symbology page reading every line's symbology, the sheet with its preview, and OK; and the
// same with one colour chosen for all of them before OK. Both must grow linearly with the
// number of selected lines.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "benchsupport/sizes.h"
#include "shell/bench/sheetbench.h"
#include "shell/session.h"
#include "win/host.h"

namespace {

constexpr int kLineColourCombo = 1338;

std::unique_ptr<shell::Session> LinePropertiesSession(benchmark::State& state) {
  const char* folder = std::getenv("VEX_MODULES_DIR");
  return shell::bench::SelectedLinesSession(folder ? folder : "", state);
}

void RunLineProperties(benchmark::State& state, shell::Session& session, std::vector<win::SheetStep> steps) {
  shell::bench::RunSheetCommand(state, session, "KalPropertiesLine", "", std::move(steps));
}

void BM_LinePropertiesOk(benchmark::State& state) {
  auto session = LinePropertiesSession(state);
  shell::bench::TimeSheetOk(state, *session, RunLineProperties);
}
BENCHMARK(BM_LinePropertiesOk)->Apply(benchsupport::Growing<benchmark::oN, benchmark::kMillisecond, 1000, 10000>);

void BM_LinePropertiesColourChanged(benchmark::State& state) {
  auto session = LinePropertiesSession(state);
  shell::bench::TimeSheetColourChange(state, *session, RunLineProperties, kLineColourCombo);
}
BENCHMARK(BM_LinePropertiesColourChanged)
    ->Apply(benchsupport::Growing<benchmark::oN, benchmark::kMillisecond, 1000, 10000>);

}  // namespace
