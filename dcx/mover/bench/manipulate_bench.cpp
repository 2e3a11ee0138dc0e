// The manipulation commands in drawings of growing size: one pointer move while ten selected
// elements follow it (only the shown transform changes, nothing is solved), a hovering
// pointer and a fence of 50 elements while gathering must not follow the drawing's size; deleting part of the drawing as one step, and taking it back, follows
// the number deleted.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "benchsupport/sizes.h"
#include "drawcore/bench/placed_line.h"
#include "drawcore/document.h"
#include "drawcore/eng.h"
#include "drawcore/select_set.h"
#include "shell/script.h"
#include "shell/session.h"

namespace {

using drawcore::bench::AddLine;

// count short lines in rows of 100, two units apart; the lines in the order made.
std::vector<drawcore::Line*> AddRows(drawcore::Document* document, int count) {
  std::vector<drawcore::Line*> lines;
  lines.reserve(count);
  for (int n = 0; n < count; ++n) {
    const double x = 2.0 * (n % 100), y = 2.0 * (n / 100);
    lines.push_back(AddLine(document, {x, y}, {x + 1.0, y}));
  }
  return lines;
}

std::unique_ptr<shell::Session> RowsSession(int count, std::vector<drawcore::Line*>* lines) {
  const char* folder = std::getenv("VEX_MODULES_DIR");
  auto session = std::make_unique<shell::Session>(shell::SessionOptions{folder ? folder : "", {}});
  session->RegisterModules();
  session->SetView({800, 600, 0.1, 0.0, 0.0});
  *lines = AddRows(session->Document(), count);
  return session;
}

void BM_MovePointerWithTenSelected(benchmark::State& state) {
  std::vector<drawcore::Line*> lines;
  auto session = RowsSession(static_cast<int>(state.range(0)), &lines);
  for (int n = 0; n < 10; ++n) session->Document()->Selection()->Add(lines[n]->Identity());
  std::string error;
  if (!session->Start("Move_Command", "", &error)) state.SkipWithError(error.c_str());
  session->Move(1.0, 1.0);
  session->Click(1.0, 1.0);
  bool on = false;
  for (auto _ : state) {
    on = !on;
    session->Move(on ? 30.0 : 31.0, on ? 40.0 : 41.0);
  }
  state.SetLabel(std::to_string(session->Document()->Elements().size()) + " elements");
}
BENCHMARK(BM_MovePointerWithTenSelected)
    ->Apply(benchsupport::Sizes<1000, 10000, 100000>)
    ->Unit(benchmark::kMicrosecond);

// Gathering: the pointer goes back and forth between two lines, each highlighted in turn
// while it hovers; only what lies under the pointer is looked at.
void BM_HoverWhileGathering(benchmark::State& state) {
  std::vector<drawcore::Line*> lines;
  auto session = RowsSession(static_cast<int>(state.range(0)), &lines);
  std::string error;
  if (!session->Start("Move_Command", "", &error)) state.SkipWithError(error.c_str());
  bool on = false;
  for (auto _ : state) {
    on = !on;
    session->Move(on ? 10.5 : 12.5, on ? 4.0 : 6.0);
  }
  state.SetLabel(std::to_string(lines.size()) + " elements");
}
BENCHMARK(BM_HoverWhileGathering)->Apply(benchsupport::Sizes<1000, 10000, 100000>)->Unit(benchmark::kMicrosecond);

// Gathering: a fence dragged over 50 lines (ten in each of five rows) toggles them in and
// out of the select set.
void BM_FenceFiftyWhileGathering(benchmark::State& state) {
  std::vector<drawcore::Line*> lines;
  auto session = RowsSession(static_cast<int>(state.range(0)), &lines);
  std::string error;
  if (!session->Start("Move_Command", "", &error)) state.SkipWithError(error.c_str());
  for (auto _ : state) session->Drag(-0.5, -0.5, 19.5, 8.5, 4, shell::kShift);
  session->Pump();
  LONG selected = 0;
  session->Document()->Selection()->GetCount(&selected);
  // Each drag toggles the fifty: an odd number of drags leaves them selected, an even none.
  const LONG expected = state.iterations() % 2 == 1 ? 50 : 0;
  if (selected != expected) state.SkipWithError("the fence did not toggle 50 lines");
  state.SetLabel(std::to_string(lines.size()) + " elements");
}
BENCHMARK(BM_FenceFiftyWhileGathering)->Apply(benchsupport::Sizes<1000, 10000, 100000>)->Unit(benchmark::kMicrosecond);

// One run of the delete command on every (drawing / deleted)-th line, then its step taken
// back: the time follows the number deleted, whatever the drawing's size.
void BM_DeleteAndUndo(benchmark::State& state) {
  std::vector<drawcore::Line*> lines;
  auto session = RowsSession(static_cast<int>(state.range(0)), &lines);
  const size_t deleted = static_cast<size_t>(state.range(1));
  const size_t every = lines.size() / deleted;
  // A drawing in use has been solved: its relationship store exists before the first step.
  EngRecompute();
  std::string error;
  for (auto _ : state) {
    state.PauseTiming();
    for (size_t n = 0; n < deleted; ++n) session->Document()->Selection()->Add(lines[n * every]->Identity());
    state.ResumeTiming();
    const bool deletedOne = session->Start("Delete_Command", "", &error);
    session->Pump();
    if (!deletedOne || !session->Undo(1, &error)) {
      state.SkipWithError(error.c_str());
      break;
    }
  }
  state.SetLabel(std::to_string(deleted) + " of " + std::to_string(lines.size()) + " deleted");
}
// (drawing, deleted): a tenth of 10k; a hundredth and a tenth of 100k.
void DeleteSizes(benchmark::internal::Benchmark* bench) {
  bench->Args({10000, 1000});
  if (!benchsupport::SmokeRun()) bench->Args({100000, 1000})->Args({100000, 10000});
}
BENCHMARK(BM_DeleteAndUndo)->Apply(DeleteSizes)->Unit(benchmark::kMillisecond);

}  // namespace
