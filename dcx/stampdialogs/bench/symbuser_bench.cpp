// The user properties page of a symbol carrying many plain user properties, opened through
// the module's ordinal 3 as the symbol commands open it: opening the page (every property
// read into the grid) and cancelling; and opening it, changing one value and pressing OK
// (every row checked, the properties written again from the grid; undone untimed before the
// next run). Both must grow linearly with the number of properties.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "benchsupport/sizes.h"
#include "drawcore/attributes.h"
#include "drawcore/document.h"
#include "drawcore/elements/symbol.h"
#include "shell/bench/sheetbench.h"
#include "shell/session.h"
#include "win/api.h"
#include "win/host.h"

namespace {

using SymbolBenchStep = win::SheetStep;
using SymbolBenchAction = win::SheetStep::Action;
using SymbolBenchProcess = HRESULT (*)(IUnknown*, IUnknown*);

constexpr int kSymbolBenchUserPage = 2;
constexpr int kSymbolBenchValue = 1006;
constexpr int kSymbolBenchGrid = 1055;

// The destructor's body runs before the members are destroyed, so the module is unloaded while the
// session still exists. The process pointer is valid only as long as the module is loaded, and
// symbol is a plain pointer that the destructor doesn't release.
struct SymbolBenchSession {
  std::unique_ptr<shell::Session> session;
  drawcore::Symbol* symbol = nullptr;
  SymbolBenchProcess process = nullptr;
  HMODULE module = nullptr;
  ~SymbolBenchSession() {
    if (module) FreeLibrary(module);
  }
};

std::unique_ptr<SymbolBenchSession> PropertiedSymbolSession(benchmark::State& state) {
  auto bench = std::make_unique<SymbolBenchSession>();
  const char* folder = std::getenv("VEX_MODULES_DIR");
  bench->session = std::make_unique<shell::Session>(shell::SessionOptions{folder ? folder : "", {}});
  drawcore::Document* document = bench->session->Document();
  bench->symbol = drawcore::Symbol::Create({0.0, 0.0}, {{10.0, 0.0}}, 1.0);
  drawcore::AttributeSet set{L"UserProperties", {}};
  // A range of 10 gives the properties p0 to p9 with the values 0 to 9.
  for (int64_t n = 0; n < state.range(0); ++n) {
    VARIANT value;
    VariantInit(&value);
    // An integer variant owns no memory, so it needs no clearing at the end of each round.
    value.vt = VT_I4;
    value.lVal = static_cast<LONG>(n);
    set.Put(drawcore::AttributeValue(L"p" + std::to_wstring(n), value));
  }
  if (FAILED(bench->symbol->SetAttributes({set})) ||
      FAILED(document->AddMember(document->Root(), bench->symbol)))
    state.SkipWithError("the symbol was not placed");
  // Gives up the creator's reference. From here on the pointer is good only while the document
  // holds the symbol.
  bench->symbol->Release();
  // Drops the steps of the set-up, so that a later undo meets only what the page did.
  document->Undo().Clear();
  bench->module = LoadLibrary(L"stampdialogs.dcx");
  // GetProcAddress takes a pointer value this small as an ordinal, not as the address of a name.
  bench->process = bench->module ? reinterpret_cast<SymbolBenchProcess>(
                                       GetProcAddress(bench->module, reinterpret_cast<LPCSTR>(3)))
                                 : nullptr;
  // The session is still returned after an error, but the benchmark loop then makes no rounds, so
  // the null pointer isn't called.
  if (!bench->process) state.SkipWithError("no symbol dialogs module");
  return bench;
}

// The steps are queued before the call because they operate the sheet that it shows. Each list
// must end with a button that closes the sheet.
void RunSymbolSheet(benchmark::State& state, SymbolBenchSession& bench, std::vector<SymbolBenchStep> steps) {
  shell::bench::QueueSheet(*bench.session, std::move(steps));
  drawcore::Document* document = bench.session->Document();
  if (FAILED(bench.process(static_cast<IVexPersistManager*>(document), bench.symbol->Identity())))
    state.SkipWithError("the sheet was not shown");
}

// Cancel leaves the properties as they were, so the rounds need no undo between them.
void BM_SymbolUserPageOpened(benchmark::State& state) {
  auto bench = PropertiedSymbolSession(state);
  for (auto _ : state)
    RunSymbolSheet(state, *bench, {{SymbolBenchAction::Page, kSymbolBenchUserPage, {}},
                                   {SymbolBenchAction::Press, IDCANCEL, {}}});
  // The property count is the N against which the linear fit is made.
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SymbolUserPageOpened)
    ->Apply(benchsupport::Growing<benchmark::oN, benchmark::kMillisecond, 10, 1000, 10000>);

void BM_SymbolUserPageApplied(benchmark::State& state) {
  auto bench = PropertiedSymbolSession(state);
  SymbolBenchStep row{SymbolBenchAction::Grid, kSymbolBenchGrid, {}};
  // Picks the middle row, for example row 500 of 1000, so the row moves with the size.
  row.row = static_cast<int>(state.range(0) / 2);
  for (auto _ : state) {
    // The grid row is chosen before typing, since the value goes to the selected property. No
    // property starts at -1, so the text is a real change.
    RunSymbolSheet(state, *bench, {{SymbolBenchAction::Page, kSymbolBenchUserPage, {}}, row,
                                   {SymbolBenchAction::Type, kSymbolBenchValue, L"-1"},
                                   {SymbolBenchAction::Press, IDOK, {}}});
    // Without this the next round would find -1 already in the row and change nothing.
    shell::bench::UndoUntimed(state, *bench->session);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SymbolUserPageApplied)
    ->Apply(benchsupport::Growing<benchmark::oN, benchmark::kMillisecond, 10, 1000, 10000>);

}  // namespace
