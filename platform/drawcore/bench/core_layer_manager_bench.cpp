// Layers are found through hashed indexes, so a look-up by name or id costs the same in a
// document of 10 or 10k layers; elements name their layer by id, so a rename (and its undo)
// costs the same whether the layer holds 10k or 100k elements.
#include <benchmark/benchmark.h>

#include <string>

#include "benchsupport/sizes.h"
#include "com/ref.h"
#include "drawcore/layer_manager.h"
#include "segment_drawing.h"

namespace {

drawcore::Document* DocumentWithLayers(int count) {
  drawcore::Document* document = drawcore::bench::SegmentDrawing(0);
  for (int i = 1; i < count; ++i) document->AddLayer(L"Layer " + std::to_wstring(i));
  document->Undo().Clear();
  return document;
}

void BM_LayerByName(benchmark::State& state) {
  drawcore::LayerManager& layers = DocumentWithLayers(static_cast<int>(state.range(0)))->LayerTable();
  std::wstring name = L"layer " + std::to_wstring(state.range(0) / 2);
  for (auto _ : state) {
    com::Ref<IUnknown> layer;
    layers.LayerByName(name.c_str(), layer.put());
    benchmark::DoNotOptimize(layer.get());
  }
  drawcore::Application::Reset();
}
BENCHMARK(BM_LayerByName)->Apply(benchsupport::Sizes<10, 1000, 10000>);

void BM_LayerById(benchmark::State& state) {
  drawcore::LayerManager& layers = DocumentWithLayers(static_cast<int>(state.range(0)))->LayerTable();
  LONG id = static_cast<LONG>(state.range(0) / 2 + 1);
  for (auto _ : state) {
    com::Ref<IUnknown> layer;
    layers.LayerById(id, layer.put());
    benchmark::DoNotOptimize(layer.get());
  }
  drawcore::Application::Reset();
}
BENCHMARK(BM_LayerById)->Apply(benchsupport::Sizes<10, 1000, 10000>);

// Every element of the drawing is on the renamed layer.
void BM_RenameLayerWithItsElementsAndUndo(benchmark::State& state) {
  drawcore::Document* document = drawcore::bench::SegmentDrawing(static_cast<int>(state.range(0)));
  drawcore::LayerManager& layers = document->LayerTable();
  uint16_t active = layers.ActiveId();
  for (auto _ : state) {
    layers.RenameLayer(active, L"Renamed");
    document->Undo().Undo(1);
  }
  drawcore::Application::Reset();
}
BENCHMARK(BM_RenameLayerWithItsElementsAndUndo)->Apply(benchsupport::Sizes<10000, 100000>);

}  // namespace
