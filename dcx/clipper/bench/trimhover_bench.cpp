// The trim family's work under the pointer in drawings of 1k, 10k and 100k short crossing
// segments (a fine grid of 3-unit segments every 2 units): the trim hover (locate under the
// pointer, the cutters in the element's range, the piece, the highlight) and the extend hover
// of a line whose continuation crosses the whole view must not follow the drawing's size;
// and one stroke trim across 100 candidates.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "benchsupport/sizes.h"
#include "drawcore/bench/crossing_grid.h"
#include "drawcore/bench/placed_line.h"
#include "drawcore/document.h"
#include "shell/bench/linessession.h"
#include "shell/bench/pointersweep.h"
#include "shell/session.h"

namespace {

using drawcore::bench::AddLine;

std::unique_ptr<shell::Session> GridSession(benchmark::State& state, const char* command) {
  auto session = shell::bench::ModulesSession(0.05);  // 40 x 30 units of the grid
  drawcore::bench::AddCrossingGrid(session->Document(), static_cast<int>(state.range(0)));
  std::string error;
  if (!session->Start(command, "", &error)) state.SkipWithError(error.c_str());
  return session;
}

void BM_TrimHover(benchmark::State& state) {
  auto session = GridSession(state, "Trim_Command");
  // a piece of a horizontal segment, then a gap
  shell::bench::TimePointerBetween(state, *session, {10.5, 11.0}, {10.0, 12.0});
}
BENCHMARK(BM_TrimHover)->Apply(benchsupport::Sizes<1000, 10000, 100000>)->Unit(benchmark::kMicrosecond);

void BM_ExtendHover(benchmark::State& state) {
  auto session = GridSession(state, "Extend_to_Next_Command");
  AddLine(session->Document(), {0.2, 14.6}, {0.6, 14.6});  // its continuation crosses the view
  shell::bench::TimePointerBetween(state, *session, {0.55, 14.6}, {0.4, 14.2});
}
BENCHMARK(BM_ExtendHover)->Apply(benchsupport::Sizes<1000, 10000, 100000>)->Unit(benchmark::kMicrosecond);

void BM_StrokeTrimAcross100(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto session = GridSession(state, "Trim_Command");
    state.ResumeTiming();
    session->Drag(0.2, 0.2, 29.8, 29.8, 100);  // its range holds far more than the 100 examined
    state.PauseTiming();
    session.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StrokeTrimAcross100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
