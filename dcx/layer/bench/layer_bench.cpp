// The layer bar refilling its list, as a document transition makes it do: the bar attaches to
// the sheet of the view again and lists every layer, the active one chosen. Sheets of 10 to
// 10,000 layers (the cost follows the layers), and a sheet of 1,000 layers holding 1,000 to
// 100,000 elements (the elements do not count).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "benchsupport/sizes.h"
#include "drawcore/bench/placed_line.h"
#include "drawcore/document.h"
#include "drawcore/layer_manager.h"
#include "drawcore/view_interfaces.h"
#include "drawcore/views/view.h"
#include "shell/session.h"
#include "win/api.h"

namespace {

// A session with the layer bar installed, in a sheet of `layers` layers and `elements` lines.
struct BarSession {
  shell::Session session;
  HWND view = nullptr;
  bool installed = false;

  BarSession(int64_t layers, int64_t elements)
      : session({std::getenv("VEX_MODULES_DIR") ? std::getenv("VEX_MODULES_DIR") : "", {}}) {
    session.RegisterModules();
    session.SetView({800, 600, 0.1, 0.0, 0.0});
    drawcore::Document* document = session.Document();
    uint16_t id = 0;
    for (int64_t i = 1; i < layers; ++i) document->LayerTable().CreateLayer(L"Layer " + std::to_wstring(i), &id);
    for (int64_t i = 0; i < elements; ++i) {
      const double x = static_cast<double>(i % 1000) * 3.0, y = static_cast<double>(i / 1000) * 3.0;
      drawcore::bench::AddLine(document, {x, y}, {x + 2.0, y + 1.5});
    }
    document->Undo().Clear();
    std::string error;
    installed = session.Start("CreatePermanentLayerCmd", "", &error);
    session.StopActiveCommand();
    static_cast<IVexView*>(session.DocumentView())->GetWindow(&view);
  }
  // The bar's list filled again for the document's view.
  void Refill() { SendMessage(view, RegisterWindowMessage(L"VexDocumentTransition"), 0, 1); }
};

void Run(benchmark::State& state, int64_t layers, int64_t elements) {
  BarSession fixture(layers, elements);
  if (!fixture.installed) return state.SkipWithError("the layer bar is not registered");
  for (auto _ : state) fixture.Refill();
  state.counters["layers"] = static_cast<double>(layers);
}

void BM_RefillBarList(benchmark::State& state) { Run(state, state.range(0), 0); }
BENCHMARK(BM_RefillBarList)->Apply(benchsupport::Sizes<10, 1000, 10000>);

void BM_RefillBarListBesideElements(benchmark::State& state) { Run(state, 1000, state.range(0)); }
BENCHMARK(BM_RefillBarListBesideElements)->Apply(benchsupport::Sizes<1000, 10000, 100000>);

}  // namespace
