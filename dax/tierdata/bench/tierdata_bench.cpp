// The layers collection as automation clients use it, through the wrappers the engine makes
// from tierdata: Item by name and by internal id text in sheets of 10 to 10,000 layers (the
// engine's look-ups are hashed, so the cost stays flat), and a rename of a layer that holds
// 1,000 to 100,000 elements (elements name their layer by id, so the cost does not follow
// them).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "benchsupport/sizes.h"
#include "com/ref.h"
#include "drawcore/bench/placed_line.h"
#include "drawcore/document.h"
#include "drawcore/layer_manager.h"
#include "drawcore/view_interfaces.h"
#include "drawcore/views/view.h"
#include "shell/session.h"
#include "tierface/tierauto.h"

namespace {

// A session with tierdata registered and its sheet's layers collection.
struct LayersSession {
  shell::Session session;
  com::Ref<ILayersCollection> layers;

  LayersSession() : session({std::getenv("VEX_MODULES_DIR") ? std::getenv("VEX_MODULES_DIR") : "", {}}) {
    session.RegisterModules();
    session.SetView({800, 600, 0.1, 0.0, 0.0});
    com::Ref<IVexSheetView> view = COM_QUERY_AS(IVexSheetView, session.DocumentView()->Identity());
    com::Ref<IVexSheetLayers> sheet;
    com::Ref<IDispatch> collection;
    if (view && SUCCEEDED(view->GetSheet(IID_IVexSheetLayers, sheet.put_void())) &&
        SUCCEEDED(sheet->GetLayers(collection.put())))
      layers = COM_QUERY_AS(ILayersCollection, collection.get());
  }
  void AddLayers(int64_t count) {
    drawcore::LayerManager& table = session.Document()->LayerTable();
    uint16_t id = 0;
    for (int64_t i = 1; i < count; ++i) table.CreateLayer(L"Layer " + std::to_wstring(i), &id);
  }
};

void Look(benchmark::State& state, const std::wstring& index) {
  LayersSession fixture;
  if (!fixture.layers) return state.SkipWithError("tierdata is not registered");
  fixture.AddLayers(state.range(0));
  VARIANT text;
  VariantInit(&text);
  text.vt = VT_BSTR;
  text.bstrVal = SysAllocString(index.c_str());
  for (auto _ : state) {
    IDispatch* layer = nullptr;
    if (fixture.layers->Item(text, &layer) != S_OK) return state.SkipWithError("no such layer");
    layer->Release();
  }
  VariantClear(&text);
}

void BM_ItemByName(benchmark::State& state) { Look(state, L"Layer " + std::to_wstring(state.range(0) / 2)); }
BENCHMARK(BM_ItemByName)->Apply(benchsupport::Sizes<10, 1000, 10000>);

void BM_ItemByIdText(benchmark::State& state) { Look(state, L"__INT" + std::to_wstring(state.range(0) / 2 + 1)); }
BENCHMARK(BM_ItemByIdText)->Apply(benchsupport::Sizes<10, 1000, 10000>);

// Renames back and forth a layer that holds state.range(0) elements, in a sheet of 1,000 layers.
void BM_RenameLayerWithElements(benchmark::State& state) {
  LayersSession fixture;
  if (!fixture.layers) return state.SkipWithError("tierdata is not registered");
  fixture.AddLayers(1000);
  drawcore::Document* document = fixture.session.Document();
  uint16_t walls = 0;
  document->LayerTable().CreateLayer(L"Walls", &walls);
  for (int64_t i = 0; i < state.range(0); ++i) {
    const double x = static_cast<double>(i % 1000) * 3.0, y = static_cast<double>(i / 1000) * 3.0;
    drawcore::bench::AddLine(document, {x, y}, {x + 2.0, y + 1.5})->SetLayerId(walls);
  }
  document->Undo().Clear();
  VARIANT index;
  VariantInit(&index);
  index.vt = VT_BSTR;
  index.bstrVal = SysAllocString(L"Walls");
  com::Ref<IDispatch> found;
  fixture.layers->Item(index, found.put());
  VariantClear(&index);
  com::Ref<ILayerObject> layer = COM_QUERY_AS(ILayerObject, found.get());
  if (!layer) return state.SkipWithError("no layer Walls");
  BSTR names[2] = {SysAllocString(L"Outer walls"), SysAllocString(L"Walls")};
  size_t turn = 0;
  for (auto _ : state) {
    if (FAILED(layer->put_Name(names[turn ^= 1]))) return state.SkipWithError("the rename was refused");
    state.PauseTiming();
    document->Undo().Clear();  // the history does not grow with the rounds
    state.ResumeTiming();
  }
  SysFreeString(names[0]);
  SysFreeString(names[1]);
}
BENCHMARK(BM_RenameLayerWithElements)->Apply(benchsupport::Sizes<1000, 10000, 100000>);

}  // namespace
