// The properties sheet over a large select set: opening it with the linear symbology page
// (reading every element's symbology, merging them, fitting the preview) and pressing OK, and
// the same with one colour chosen (applied to every element at once) before OK. Both must grow
// linearly with the number of selected lines.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "benchsupport/sizes.h"
#include "drawcore/bench/selected_lines.h"
#include "propsptbench.h"
#include "shell/session.h"
#include "win/host.h"

namespace {

std::unique_ptr<shell::Session> SelectedLinesSession(benchmark::State& state) {
  auto session = std::make_unique<shell::Session>(shell::SessionOptions{PROPSPT_TEST_MODULES, {}});
  session->RegisterModules();
  drawcore::bench::AddSelectedLines(session->Document(), state.range(0));
  return session;
}

void ShowSymbologySheet(benchmark::State& state, shell::Session& session, std::vector<win::SheetStep> steps) {
  ShowPropsptTestSheet(state, session, "lsym", std::move(steps));
}

void BM_SymbologySheetOpened(benchmark::State& state) {
  auto session = SelectedLinesSession(state);
  for (auto _ : state) ShowSymbologySheet(state, *session, {{win::SheetStep::Action::Press, IDOK, {}}});
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SymbologySheetOpened)
    ->Apply(benchsupport::Sizes<1000, 10000>)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_SymbologySheetColourChanged(benchmark::State& state) {
  auto session = SelectedLinesSession(state);
  bool blue = false;
  for (auto _ : state) {
    blue = !blue;
    ShowSymbologySheet(state, *session,
                       {{win::SheetStep::Action::Choose, 1338, blue ? L"Blue" : L"Red"},
                        {win::SheetStep::Action::Press, IDOK, {}}});
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SymbologySheetColourChanged)
    ->Apply(benchsupport::Sizes<1000, 10000>)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
