// One move of a horizontal line connected to a neighbour, in drawings of 1k, 10k and 100k
// unrelated lines besides: the commit deletes the tie to the neighbour left in place and
// solves only the moved line's component, so its cost must not follow the drawing's size.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "benchsupport/sizes.h"
#include "drawcore/bench/placed_line.h"
#include "drawcore/document.h"
#include "drawcore/eng.h"
#include "drawcore/select_set.h"
#include "shell/session.h"
#include "solvekit/solvekit.h"

namespace {

using drawcore::bench::AddLine;

void BM_MoveOneRelatedLine(benchmark::State& state) {
  const char* folder = std::getenv("VEX_MODULES_DIR");
  shell::Session session(shell::SessionOptions{folder ? folder : "", {}});
  session.RegisterModules();
  session.SetView({800, 600, 0.1, 0.0, 0.0});
  drawcore::Document* document = session.Document();
  for (int n = 0; n < state.range(0); ++n) AddLine(document, {1000.0 + n % 300, 10.0 * (n / 300)}, {1000.5 + n % 300, 10.0 * (n / 300)});
  drawcore::Line* moved = AddLine(document, {10, 10}, {20, 10});
  drawcore::Line* neighbour = AddLine(document, {15, 10}, {30, 20});
  RelAddHorizontal(moved->Identity(), nullptr, nullptr, 0);
  EngRecompute();
  std::string error;
  bool there = false;
  for (auto _ : state) {
    state.PauseTiming();
    RelAddConnectPoints(moved->Identity(), 1, neighbour->Identity(), 0, nullptr, nullptr, 0);
    EngRecompute();
    document->Selection()->Clear();
    document->Selection()->Add(moved->Identity());
    if (!session.Start("Move_Command", "", &error)) state.SkipWithError(error.c_str());
    const double from = there ? 15.0 : 10.0, to = there ? 10.0 : 15.0;
    session.Move(from, 10);
    session.Click(from, 10);
    session.Move(to, 10);
    state.ResumeTiming();
    session.Click(to, 10);  // the commit: the tie to the neighbour goes, the solve runs
    state.PauseTiming();
    session.Pump();
    there = !there;
    state.ResumeTiming();
  }
  state.counters["componentsSolved"] = solvekit::LastSolve(document->Identity()).componentsSolved;
  state.SetLabel(std::to_string(document->Elements().size()) + " elements");
}
BENCHMARK(BM_MoveOneRelatedLine)->Apply(benchsupport::Sizes<1000, 10000, 100000>)->Unit(benchmark::kMicrosecond);

}  // namespace
