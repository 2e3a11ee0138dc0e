// The line properties command over a large select set: counting the selected lines, the
// symbology page reading every line's symbology, the sheet with its preview, and OK; and the
// same with one colour chosen for all of them before OK. Both must grow linearly with the
// number of selected lines.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "benchsupport/sizes.h"
#include "drawcore/bench/selected_lines.h"
#include "shell/session.h"
#include "win/host.h"

namespace {

std::unique_ptr<shell::Session> LinePropertiesSession(benchmark::State& state) {
  const char* folder = std::getenv("VEX_MODULES_DIR");
  auto session = std::make_unique<shell::Session>(shell::SessionOptions{folder ? folder : "", {}});
  session->RegisterModules();
  drawcore::bench::AddSelectedLines(session->Document(), state.range(0));
  return session;
}

void RunLineProperties(benchmark::State& state, shell::Session& session, std::vector<win::SheetStep> steps) {
  win::UserAnswer answer;
  answer.kind = win::UserAnswer::Kind::Sheet;
  answer.steps = std::move(steps);
  session.QueueAnswer(std::move(answer));
  std::string error;
  if (!session.Start("KalPropertiesLine", "", &error)) state.SkipWithError(error.c_str());
  session.Pump();
}

void BM_LinePropertiesOk(benchmark::State& state) {
  auto session = LinePropertiesSession(state);
  for (auto _ : state) RunLineProperties(state, *session, {{win::SheetStep::Action::Press, IDOK, {}}});
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LinePropertiesOk)
    ->Apply(benchsupport::Sizes<1000, 10000>)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_LinePropertiesColourChanged(benchmark::State& state) {
  auto session = LinePropertiesSession(state);
  bool blue = false;
  for (auto _ : state) {
    blue = !blue;
    RunLineProperties(state, *session,
                      {{win::SheetStep::Action::Choose, 1338, blue ? L"Blue" : L"Red"},
                       {win::SheetStep::Action::Press, IDOK, {}}});
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LinePropertiesColourChanged)
    ->Apply(benchsupport::Sizes<1000, 10000>)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
