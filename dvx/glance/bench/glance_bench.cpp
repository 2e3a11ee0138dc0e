// The preview's fit and draw through the product's paths (the module by class id, its window
// in a parent, the engine view painting): the work follows the listed elements and not the
// size of the document they belong to.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "basekit/cocreate.h"
#include "benchsupport/sizes.h"
#include "com/ref.h"
#include "drawcore/bench/placed_line.h"
#include "drawcore/document.h"
#include "drawcore/preview_interfaces.h"
#include "shell/session.h"
#include "win/api.h"

namespace {

// Members are destroyed in reverse order, so the preview's interface references go before the
// session whose document holds the listed lines.
struct PreviewBench {
  std::unique_ptr<shell::Session> session;
  HWND parent = nullptr;
  com::Ref<IVexViewWindow> preview;
  com::Ref<IVexViewManip> manip;
  com::Ref<IVexViewDisplay> display;
};

// A document of documentCount lines, the first listedCount of them listed in a preview of
// 400 by 300 pixels.
std::unique_ptr<PreviewBench> PreviewOf(int listedCount, int documentCount, benchmark::State& state) {
  auto bench = std::make_unique<PreviewBench>();
  const char* folder = std::getenv("VEX_MODULES_DIR");
  // getenv answers null when the variable is unset; the session then gets an empty folder name
  // instead of a null pointer.
  bench->session = std::make_unique<shell::Session>(shell::SessionOptions{folder ? folder : "", {}});
  bench->session->RegisterModules();
  bench->session->SetView({800, 600, 0.1, 0.0, 0.0});
  drawcore::Document* document = bench->session->Document();
  com::Ref<IVexViewElements> elements;
  bench->parent = ::CreateWindowEx(0, L"STATIC", L"", 0, 0, 0, 500, 400, nullptr, nullptr, nullptr, nullptr);
  if (FAILED(VexCoCreateInstance(CLSID_PreView, nullptr, CLSCTX_INPROC_SERVER, IID_IVexViewWindow,
                                 bench->preview.put_void(), 1))) {
    // The preview, manip and display references are still null here, which the benchmark tests
    // before it enters its loop.
    state.SkipWithError("no preview object");
    return bench;
  }
  RECT rect{10, 10, 410, 310};
  // The rectangle is in the parent's coordinates, and 16 equals the preview object's kPreview2d
  // (0x10).
  bench->preview->Create(&bench->parent, &rect, nullptr, 16);
  bench->preview->QueryInterface(IID_IVexViewElements, elements.put_void());
  bench->preview->QueryInterface(IID_IVexViewManip, bench->manip.put_void());
  bench->preview->QueryInterface(IID_IVexViewDisplay, bench->display.put_void());
  for (int i = 0; i < documentCount; ++i) {
    const double x = 2.0 * (i % 100), y = 2.0 * (i / 100);
    drawcore::Line* line = drawcore::bench::AddLine(document, {x, y}, {x + 1.0, y + 0.5});
    if (i < listedCount) elements->AddElement(line->Identity());
  }
  document->Undo().Clear();
  state.SetLabel(std::to_string(listedCount) + " listed of " + std::to_string(documentCount));
  return bench;
}

void PreviewSizes(benchmark::internal::Benchmark* bench) {
  if (benchsupport::SmokeRun()) {
    bench->Args({10, 100});
    return;
  }
  // The listed count grows while the document stays at 100000 lines. The last pair lists the same
  // 1000 lines in a document of 1000, so comparing it with 1000 of 100000 shows the cost of the
  // document's size alone.
  for (int listed : {10, 100, 1000}) bench->Args({listed, 100000});
  bench->Args({1000, 1000});
}

void BM_GlanceFitAndDraw(benchmark::State& state) {
  auto bench = PreviewOf(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), state);
  if (!bench->manip || !bench->display) return;
  for (auto _ : state) {
    // Only the first pass starts from the initial mapping; later ones fit a view that is already
    // fitted.
    bench->manip->Fit();
    bench->display->Redraw(nullptr, 0);
  }
  // Items are listed elements, so the reported rate is per listed element, whatever the document
  // holds.
  state.SetItemsProcessed(state.iterations() * state.range(0));
  // The references are dropped while the parent still exists, since destroying a parent window
  // also destroys its children.
  bench->preview = nullptr;
  bench->manip = nullptr;
  bench->display = nullptr;
  ::DestroyWindow(bench->parent);
}
BENCHMARK(BM_GlanceFitAndDraw)->Apply(PreviewSizes)->Unit(benchmark::kMicrosecond);

}  // namespace
