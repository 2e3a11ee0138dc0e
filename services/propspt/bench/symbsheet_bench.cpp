// The properties sheet over a large select set: opening it with the linear symbology page
// (reading every element's symbology, merging them, fitting the preview) and pressing OK, and
// the same with one colour chosen (applied to every element at once) before OK. Both must grow
// linearly with the number of selected lines.
#include <benchmark/benchmark.h>

#include <vector>

#include "benchsupport/sizes.h"
#include "propsptbench.h"
#include "shell/bench/sheetbench.h"
#include "shell/session.h"
#include "win/host.h"

namespace {

constexpr int kSymbologyColourCombo = 1338;

void ShowSymbologySheet(benchmark::State& state, shell::Session& session, std::vector<win::SheetStep> steps) {
  ShowPropsptTestSheet(state, session, "lsym", std::move(steps));
}

void BM_SymbologySheetOpened(benchmark::State& state) {
  auto session = shell::bench::SelectedLinesSession(PROPSPT_TEST_MODULES, state);
  shell::bench::TimeSheetOk(state, *session, ShowSymbologySheet);
}
BENCHMARK(BM_SymbologySheetOpened)->Apply(benchsupport::Growing<benchmark::oN, benchmark::kMillisecond, 1000, 10000>);

void BM_SymbologySheetColourChanged(benchmark::State& state) {
  auto session = shell::bench::SelectedLinesSession(PROPSPT_TEST_MODULES, state);
  shell::bench::TimeSheetColourChange(state, *session, ShowSymbologySheet, kSymbologyColourCombo);
}
BENCHMARK(BM_SymbologySheetColourChanged)
    ->Apply(benchsupport::Growing<benchmark::oN, benchmark::kMillisecond, 1000, 10000>);

}  // namespace
