// The display control sheet opened on its layers page and closed: the hierarchy built, the
// layer and group rows filled from the view's filter set, the step closed empty. It must grow
// linearly with the layers and not with the elements of the drawing.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "benchsupport/sizes.h"
#include "drawcore/bench/placed_line.h"
#include "drawcore/document.h"
#include "drawcore/layer_manager.h"
#include "shell/bench/sheetbench.h"
#include "shell/session.h"
#include "win/host.h"

namespace {

std::unique_ptr<shell::Session> LayeredSession(benchmark::State& state, int64_t layers, int64_t lines) {
  const char* folder = std::getenv("VEX_MODULES_DIR");
  auto session = std::make_unique<shell::Session>(shell::SessionOptions{folder ? folder : "", {}});
  session->RegisterModules();
  drawcore::LayerManager& table = session->Document()->LayerTable();
  for (int64_t n = 0; n < layers; ++n) {
    uint16_t id = 0;
    if (FAILED(table.CreateLayer(L"Layer " + std::to_wstring(n), &id))) state.SkipWithError("no layer made");
  }
  for (int64_t i = 0; i < lines; ++i) {
    const double y = static_cast<double>(i);
    drawcore::bench::AddLine(session->Document(), {0.0, y}, {1.0, y});
  }
  return session;
}

void OpenLayersPage(benchmark::State& state, shell::Session& session) {
  shell::bench::RunSheetCommand(state, session, "DCMsgTrg", "",
                                {{win::SheetStep::Action::Page, 1, {}}, {win::SheetStep::Action::Press, IDOK, {}}});
}

void BM_DisplayControlLayersPage(benchmark::State& state) {
  auto session = LayeredSession(state, state.range(0), 100);
  for (auto _ : state) OpenLayersPage(state, *session);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DisplayControlLayersPage)
    ->Apply(benchsupport::Growing<benchmark::oN, benchmark::kMillisecond, 10, 1000, 10000>);

// The same 1k layers over ten times more elements: the time stays.
void BM_DisplayControlLayersPageOverElements(benchmark::State& state) {
  auto session = LayeredSession(state, 1000, state.range(0));
  for (auto _ : state) OpenLayersPage(state, *session);
}
BENCHMARK(BM_DisplayControlLayersPageOverElements)
    ->Apply(benchsupport::Sizes<1000, 10000>)
    ->Unit(benchmark::kMillisecond);

}  // namespace
