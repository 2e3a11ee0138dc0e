// The fillet and chamfer commands' work under the pointer in drawings of 1k, 10k and 100k
// short segments (a grid of 3-unit segments every 2 units): one pointer move with both picks
// held (the update builder, the fit check, the feedback) and the hover locate before the
// first pick must not follow the drawing's size.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "benchsupport/sizes.h"
#include "drawcore/bench/crossing_grid.h"
#include "drawcore/bench/placed_line.h"
#include "drawcore/document.h"
#include "drawcore/select_set.h"
#include "shell/bench/linessession.h"
#include "shell/bench/pointersweep.h"
#include "shell/session.h"

namespace {

using drawcore::bench::AddLine;

// A session over the grid; with a corner, an L of two long lines below and left of the grid
// is selected, so the command starts with both picked.
std::unique_ptr<shell::Session> RounderSession(benchmark::State& state, const char* command, bool corner) {
  auto session = shell::bench::ModulesSession(0.05, -5.0, -5.0);
  drawcore::Document* document = session->Document();
  drawcore::bench::AddCrossingGrid(document, static_cast<int>(state.range(0)));
  if (corner) {
    document->Selection()->Add(AddLine(document, {-4.0, -4.0}, {30.0, -4.0})->Identity());
    document->Selection()->Add(AddLine(document, {-4.0, -4.0}, {-4.0, 20.0})->Identity());
  }
  std::string error;
  if (!session->Start(command, "", &error)) state.SkipWithError(error.c_str());
  return session;
}

void BM_FilletDrag(benchmark::State& state) {
  auto session = RounderSession(state, "Fillet_Command", true);
  shell::bench::TimePointerBetween(state, *session, {2.0, 3.0}, {3.0, 2.0});
}
BENCHMARK(BM_FilletDrag)->Apply(benchsupport::Sizes<1000, 10000, 100000>)->Unit(benchmark::kMicrosecond);

void BM_ChamferDrag(benchmark::State& state) {
  auto session = RounderSession(state, "Chamfer_Command", true);
  shell::bench::TimePointerBetween(state, *session, {2.0, 3.0}, {3.0, 2.0});
}
BENCHMARK(BM_ChamferDrag)->Apply(benchsupport::Sizes<1000, 10000, 100000>)->Unit(benchmark::kMicrosecond);

void BM_FilletHover(benchmark::State& state) {
  auto session = RounderSession(state, "Fillet_Command", false);
  // a horizontal segment, then a gap
  shell::bench::TimePointerBetween(state, *session, {10.5, 11.0}, {10.0, 12.0});
}
BENCHMARK(BM_FilletHover)->Apply(benchsupport::Sizes<1000, 10000, 100000>)->Unit(benchmark::kMicrosecond);

}  // namespace
