// The view's picture of a drawing whose elements lie on 100 layers, half of them hidden by the
// view's filter set: the cost follows the elements drawn, the hidden ones cost a look-up each.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "benchsupport/sizes.h"
#include "com/ref.h"
#include "drawcore/bench/placed_line.h"
#include "drawcore/display_filter.h"
#include "drawcore/document.h"
#include "drawcore/layer_manager.h"
#include "drawcore/views/view.h"
#include "shell/docwriter.h"
#include "shell/session.h"

namespace {

constexpr int kLayers = 100;

void BM_SvgWithHalfTheLayersHidden(benchmark::State& state) {
  shell::Session session({std::filesystem::temp_directory_path(), {}});
  drawcore::Document* document = session.Document();
  drawcore::LayerManager& layers = document->LayerTable();
  std::vector<uint16_t> ids{layers.ActiveId()};
  for (int i = 1; i < kLayers; ++i) {
    uint16_t id = 0;
    layers.CreateLayer(L"Layer " + std::to_wstring(i), &id);
    ids.push_back(id);
  }
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    const double x = (i % 1000) * 3.0, y = (i / 1000) * 3.0;
    drawcore::bench::AddLine(document, {x, y}, {x + 2.0, y + 1.5})->SetLayerId(ids[i % kLayers]);
  }
  com::Ref<IVexDisplayFilterSet> set;
  drawcore::FilterSetOfView(session.DocumentView()->Identity(), true, set.put());
  BOOL hidden = FALSE;
  for (int i = 1; i < kLayers; i += 2) set->SetEntry(kVexFilterLayer, ids[i], &hidden, nullptr, 0, nullptr, nullptr, 0);
  document->Undo().Clear();
  for (auto _ : state) {
    std::string svg = shell::DocumentSvg(session);
    benchmark::DoNotOptimize(svg);
  }
  state.SetItemsProcessed(state.iterations() * count / 2);
}
BENCHMARK(BM_SvgWithHalfTheLayersHidden)->Apply(benchsupport::Sizes<10000, 100000>)->Unit(benchmark::kMillisecond);

}  // namespace
