// The offset command under the pointer: one pointer move while placing (the selection read
// again, its curve list built, ordered and offset, the dynamics drawn) for selections of 10,
// 100 and 1,000 connected lines; and the chain walk (as the hover preview runs it) over a chain of 10k and 100k
// lines in a drawing that also holds 100k other elements, which must grow with the chain
// only and never exhaust the stack.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "benchsupport/sizes.h"
#include "drawcore/bench/placed_line.h"
#include "drawcore/document.h"
#include "drawcore/select_set.h"
#include "shell/session.h"
#include "win/types.h"

namespace {

using drawcore::bench::AddLine;

std::unique_ptr<shell::Session> OffsetSession(double pixel) {
  const char* folder = std::getenv("VEX_MODULES_DIR");
  auto session = std::make_unique<shell::Session>(shell::SessionOptions{folder ? folder : "", {}});
  session->RegisterModules();
  session->SetView({800, 600, pixel, 0.0, 0.0});
  return session;
}

// A staircase of count connected lines from the origin, steps of size along x then y.
void AddStaircase(drawcore::Document* document, int count, double size, double x0, double y0, bool select) {
  double x = x0, y = y0;
  for (int n = 0; n < count; ++n) {
    const double nx = n % 2 == 0 ? x + size : x, ny = n % 2 == 0 ? y : y + size;
    drawcore::Line* line = AddLine(document, {x, y}, {nx, ny});
    if (select) document->Selection()->Add(line->Identity());
    x = nx, y = ny;
  }
}

void BM_OffsetPointerMove(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  auto session = OffsetSession(0.1);
  AddStaircase(session->Document(), count, 30.0 / count, 20.0, 10.0, true);
  std::string error;
  if (!session->Start("Offset_Command", "", &error)) state.SkipWithError(error.c_str());
  bool on = false;
  for (auto _ : state) {
    on = !on;
    session->Move(on ? 20.0 : 21.0, on ? 30.0 : 31.0);  // above the staircase: an outward offset
  }
  state.SetLabel(std::to_string(count) + " lines selected");
}
BENCHMARK(BM_OffsetPointerMove)->Apply(benchsupport::Sizes<10, 100, 1000>)->Unit(benchmark::kMicrosecond);

// The chain walk as the hover preview runs it: each pointer move over the chain's first line
// walks the whole chain from it and highlights it (the select set is not touched).
void BM_OffsetChainWalk(benchmark::State& state) {
  const int chain = static_cast<int>(state.range(0));
  const int others = static_cast<int>(state.range(1));
  auto session = OffsetSession(0.01);
  // The chain's steps are a hundred pixels long; the other elements lie apart from it.
  AddStaircase(session->Document(), chain, 1.0, 0.0, 0.0, false);
  for (int n = 0; n < others; ++n)
    AddLine(session->Document(), {-10.0 - n % 1000, 1.0 * (n / 1000)}, {-10.5 - n % 1000, 1.0 * (n / 1000)});
  std::string error;
  if (!session->Start("Offset_Command", "", &error)) state.SkipWithError(error.c_str());
  bool on = false;
  for (auto _ : state) {
    on = !on;
    session->Move(on ? 0.5 : 0.6, 0.0);
  }
  state.SetLabel(std::to_string(chain) + " chained, " + std::to_string(others) + " others");
}
BENCHMARK(BM_OffsetChainWalk)
    ->Apply([](benchmark::internal::Benchmark* bench) {
      bench->Args({100, 1000});
      if (!benchsupport::SmokeRun()) bench->Args({10000, 0})->Args({10000, 100000})->Args({100000, 100000});
    })
    ->Unit(benchmark::kMillisecond);


// Placing the offset of a selected staircase of 100, 1,000 and 10,000 unit segments, the
// pointer over its first segment and closer to it than a step: a pointer move
// (the distance follows the pointer, so every move offsets the chain anew) and the click that
// makes the offset as new elements (each placement is taken back, untimed, before the next).
std::unique_ptr<shell::Session> PlacingSession(int count) {
  auto session = OffsetSession(0.01);
  AddStaircase(session->Document(), count, 1.0, 0.0, 0.0, true);
  std::string error;
  constexpr int kStepField = 20329;  // the distance moves in steps of 0.01
  if (!session->Start("Offset_Command", "", &error) || !session->TypeIntoRibbon(kStepField, "0.01", &error))
    return nullptr;
  session->Move(0.5, 0.2);
  return session;
}

void BM_OffsetPlacingMove(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  auto session = PlacingSession(count);
  if (!session) return state.SkipWithError("the offset command did not start");
  int step = 0;
  for (auto _ : state) {
    step = (step + 1) % 8;
    session->Move(0.5, 0.1 + 0.04 * step);
  }
  state.SetLabel(std::to_string(count) + " segments");
}
BENCHMARK(BM_OffsetPlacingMove)->Apply(benchsupport::Sizes<100, 1000, 10000>)->Unit(benchmark::kMicrosecond);

// Each click adds the offset to the drawing (the command keeps placing the same selection), so
// the drawing grows by one offset an iteration: a few iterations only.
void BM_OffsetPlacingCommit(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  auto session = PlacingSession(count);
  if (!session) return state.SkipWithError("the offset command did not start");
  const size_t before = session->Document()->Undo().UndoSteps().size();
  int step = 0;
  for (auto _ : state) {
    session->Click(0.5, 0.1 + 0.04 * step);
    state.PauseTiming();
    step = (step + 1) % 8;
    session->Move(0.5, 0.1 + 0.04 * step);
    state.ResumeTiming();
  }
  if (session->Document()->Undo().UndoSteps().size() == before) state.SkipWithError("no click made an offset");
  state.SetLabel(std::to_string(count) + " segments");
}
BENCHMARK(BM_OffsetPlacingCommit)
    ->Apply(benchsupport::Sizes<100, 1000, 10000>)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace
