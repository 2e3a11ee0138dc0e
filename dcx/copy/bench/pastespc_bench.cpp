// Paste special of the engine's own format with 100, 1k and 10k lines on the clipboard: the
// dialog, the paste and the selection of what was pasted, linear in the pasted count.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "benchsupport/sizes.h"
#include "drawcore/bench/placed_line.h"
#include "drawcore/select_set.h"
#include "shell/session.h"
#include "win/host.h"

namespace {

void BM_PasteSpecialNative(benchmark::State& state) {
  const char* folder = std::getenv("VEX_MODULES_DIR");
  auto session = std::make_unique<shell::Session>(shell::SessionOptions{folder ? folder : "", {}});
  session->RegisterModules();
  session->SetView({800, 600, 0.1, 0.0, 0.0});
  drawcore::Document* document = session->Document();
  for (int64_t i = 0; i < state.range(0); ++i) {
    const double x = 1.0 + static_cast<double>(i % 100), y = 1.0 + static_cast<double>(i / 100);
    drawcore::Element* line = drawcore::bench::AddLine(document, {x, y}, {x + 0.5, y});
    document->Selection()->Add(line->Identity());
  }
  std::string error;
  if (!session->Start("Copy_Command", "", &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) {
    win::UserAnswer answer;
    answer.kind = win::UserAnswer::Kind::Dialog;
    answer.id = 1003;
    answer.button = IDOK;
    session->QueueAnswer(answer);
    if (!session->Start("PasteSpecial_Command", "", &error)) {
      state.SkipWithError(error.c_str());
      return;
    }
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PasteSpecialNative)
    ->Apply(benchsupport::Sizes<100, 1000, 10000>)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
