// The rectangular pattern's commit in drawings of growing size: a grid of copies of one line,
// and of a ten-line selection, among other elements. The time follows the number of copies
// made, not the elements around them. Each run's copies are taken back (untimed) by undo.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "benchsupport/sizes.h"
#include "drawcore/bench/placed_line.h"
#include "drawcore/document.h"
#include "drawcore/select_set.h"
#include "shell/session.h"

namespace {

using drawcore::bench::AddLine;

// others short lines in rows of 100 below the origin, then the selected lines above it.
std::unique_ptr<shell::Session> PatternSession(int others, int selected, std::vector<drawcore::Line*>* sources) {
  const char* folder = std::getenv("VEX_MODULES_DIR");
  auto session = std::make_unique<shell::Session>(shell::SessionOptions{folder ? folder : "", {}});
  session->RegisterModules();
  session->SetView({800, 600, 0.1, 0.0, 0.0});
  drawcore::Document* document = session->Document();
  for (int n = 0; n < others; ++n) {
    const double x = 2.0 * (n % 100), y = -2.0 - 2.0 * (n / 100);
    AddLine(document, {x, y}, {x + 1.0, y});
  }
  for (int n = 0; n < selected; ++n) sources->push_back(AddLine(document, {0.0, 0.2 * n}, {1.0, 0.2 * n}));
  return session;
}

// Arguments: the grid's side (columns = rows), the lines selected, the other elements.
void BM_RectangularPattern(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  std::vector<drawcore::Line*> sources;
  auto session = PatternSession(static_cast<int>(state.range(2)), static_cast<int>(state.range(1)), &sources);
  std::string error;
  const std::string count = std::to_string(side);
  for (auto _ : state) {
    state.PauseTiming();
    for (drawcore::Line* line : sources) session->Document()->Selection()->Add(line->Identity());
    if (!session->Start("Rec_Matrix_Command", "", &error) || !session->TypeIntoRibbon(20282, count, &error) ||
        !session->TypeIntoRibbon(20283, count, &error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    state.ResumeTiming();
    session->PressRibbonButton(20314, &error);
    state.PauseTiming();
    session->Undo(1, &error);
    state.ResumeTiming();
  }
  const int64_t copies = (static_cast<int64_t>(side) * side - 1) * state.range(1);
  state.SetItemsProcessed(state.iterations() * copies);
  state.SetLabel(std::to_string(copies) + " copies among " + std::to_string(state.range(2)) + " elements");
}

void Grids(benchmark::internal::Benchmark* bench) {
  if (benchsupport::SmokeRun()) {
    bench->Args({3, 1, 1000});
    return;
  }
  for (int64_t others : {1000, 100000}) {
    bench->Args({50, 1, others});
    bench->Args({100, 1, others});
    bench->Args({10, 10, others});
  }
}
BENCHMARK(BM_RectangularPattern)->Apply(Grids)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
