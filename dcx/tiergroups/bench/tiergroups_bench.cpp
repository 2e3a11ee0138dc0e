// The two layer dialogs opened as the layer bar and the groups command open them (ordinals 4
// and 5 of tiergroups.dcx) and closed by the scripted user, in sheets of 10 to 10,000 layers
// (each dialog lists every layer: linear in the layers), and in a sheet of 1,000 layers that
// holds 1,000 to 100,000 elements (the dialogs never walk the elements: flat).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "benchsupport/sizes.h"
#include "drawcore/bench/placed_line.h"
#include "drawcore/document.h"
#include "drawcore/layer_manager.h"
#include "drawcore/views/view.h"
#include "shell/session.h"
#include "win/api.h"
#include "win/host.h"

namespace {

using LayersInvoke = int (*)(HINSTANCE, IUnknown*, IUnknown*);
using GroupsInvoke = int (*)(HINSTANCE, IUnknown*, IUnknown*, BOOL);

constexpr int kBenchLayersDialog = 6115;
constexpr int kBenchGroupsDialog = 6117;

// A session with tierdata registered, a sheet of layers (and elements), and the module.
struct TierBenchSession {
  std::unique_ptr<shell::Session> session;
  HMODULE module = nullptr;
  HINSTANCE resources = nullptr;

  TierBenchSession(benchmark::State& state, int64_t layers, int64_t elements) {
    const char* folder = std::getenv("VEX_MODULES_DIR");
    // A null from getenv is replaced by an empty string before the options are filled.
    session = std::make_unique<shell::Session>(shell::SessionOptions{folder ? folder : "", {}});
    session->RegisterModules();
    session->SetView({800, 600, 0.1, 0.0, 0.0});
    drawcore::Document* document = session->Document();
    uint16_t id = 0;
    // Counting starts at 1, so a request for 10 layers makes nine, Layer 1 to Layer 9. The last
    // call leaves its id behind, and the elements below are put on that layer.
    for (int64_t i = 1; i < layers; ++i) document->LayerTable().CreateLayer(L"Layer " + std::to_wstring(i), &id);
    for (int64_t i = 0; i < elements; ++i) {
      const double x = static_cast<double>(i % 1000) * 3.0, y = static_cast<double>(i / 1000) * 3.0;
      drawcore::bench::AddLine(document, {x, y}, {x + 2.0, y + 1.5})->SetLayerId(id);
    }
    document->Undo().Clear();
    module = LoadLibrary(L"tiergroups.dcx");
    resources = LoadLibrary(L"2D.DRX");
    // SkipWithError only marks the state, so the constructor still finishes; the caller's loop
    // then runs no iterations.
    if (!module || !resources) state.SkipWithError("no layer dialogs module");
  }
  // Members are destroyed after this body, so both libraries are freed while the session still
  // stands.
  ~TierBenchSession() {
    if (resources) FreeLibrary(resources);
    if (module) FreeLibrary(module);
  }
  // The cast settles which interface base of the document supplies the IUnknown pointer.
  IUnknown* Document() { return static_cast<IVexPersistManager*>(session->Document()); }
  void AnswerCancel(int dialog) {
    win::UserAnswer answer;
    answer.kind = win::UserAnswer::Kind::Dialog;
    answer.id = dialog;
    answer.button = IDCANCEL;
    session->QueueAnswer(std::move(answer));
  }
};

void OpenLayersDialog(benchmark::State& state, int64_t layers, int64_t elements) {
  TierBenchSession bench(state, layers, elements);
  // GetProcAddress takes an ordinal in place of a name when it is passed in the low word of the
  // pointer.
  auto invoke = reinterpret_cast<LayersInvoke>(GetProcAddress(bench.module, reinterpret_cast<LPCSTR>(4)));
  if (!invoke) return state.SkipWithError("no ordinal 4");
  for (auto _ : state) {
    // The answer has to be queued before the call that shows the dialog, and each iteration needs
    // its own.
    bench.AnswerCancel(kBenchLayersDialog);
    invoke(bench.resources, bench.Document(), bench.session->DocumentView()->Identity());
  }
  // An entry point that gave up early would pass for a very fast dialog, so the run stands only if
  // the session logged one dialog for each iteration.
  if (bench.session->Events().OfType("dialog").size() != static_cast<size_t>(state.iterations()))
    state.SkipWithError("the dialog was not shown");
}

void OpenGroupsDialog(benchmark::State& state, int64_t layers, int64_t elements) {
  TierBenchSession bench(state, layers, elements);
  auto invoke = reinterpret_cast<GroupsInvoke>(GetProcAddress(bench.module, reinterpret_cast<LPCSTR>(5)));
  if (!invoke) return state.SkipWithError("no ordinal 5");
  for (auto _ : state) {
    bench.AnswerCancel(kBenchGroupsDialog);
    // No view is passed here, while the layers dialog cannot be set up without one.
    invoke(bench.resources, bench.Document(), nullptr, TRUE);
  }
  if (bench.session->Events().OfType("dialog").size() != static_cast<size_t>(state.iterations()))
    state.SkipWithError("the dialog was not shown");
}

void BM_LayersDialogOpened(benchmark::State& state) {
  OpenLayersDialog(state, state.range(0), 0);
  // N is the layer count, so the linear fit gives the cost for each layer added.
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LayersDialogOpened)
    ->Apply(benchsupport::Sizes<10, 1000, 10000>)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_GroupsDialogOpened(benchmark::State& state) {
  OpenGroupsDialog(state, state.range(0), 0);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_GroupsDialogOpened)
    ->Apply(benchsupport::Sizes<10, 1000, 10000>)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// The range counts elements here and the layers stay at 1,000, so no linear fit is asked for.
void BM_LayersDialogAmongElements(benchmark::State& state) { OpenLayersDialog(state, 1000, state.range(0)); }
BENCHMARK(BM_LayersDialogAmongElements)->Apply(benchsupport::Sizes<1000, 10000, 100000>)->Unit(benchmark::kMillisecond);

void BM_GroupsDialogAmongElements(benchmark::State& state) { OpenGroupsDialog(state, 1000, state.range(0)); }
BENCHMARK(BM_GroupsDialogAmongElements)->Apply(benchsupport::Sizes<1000, 10000, 100000>)->Unit(benchmark::kMillisecond);

}  // namespace
