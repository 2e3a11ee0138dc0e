// Opening the variable table on a document of N variables, and refreshing the table after
// one variable changed: opening grows with N, one changed row does not.
#include <benchmark/benchmark.h>

#include <string>

#include "benchsupport/sizes.h"
#include "formulacore/formulacore.h"
#include "shell/session.h"
#include "drawcore/document.h"
#include "drawcore/eng.h"
#include "win/api.h"

namespace {

using Transition = int (*)(IUnknown*, IUnknown*);

struct TableSession {
  explicit TableSession(int variables) : session(shell::SessionOptions{std::getenv("VEX_MODULES_DIR"), {}}) {
    session.RegisterModules();
    for (int i = 0; i < variables; ++i)
      FmlCreateVariable(nullptr, (L"V" + std::to_wstring(i + 1)).c_str(), 0, L"1", kFmlUnitScalar, 14,
                        session.Document(), 0);
    EngRecompute();
    module = LoadLibrary(L"formulagrid.dvx");
    toggle = reinterpret_cast<Transition>(reinterpret_cast<void (*)()>(GetProcAddress(module, "VexDLLDocTransition")));
  }
  ~TableSession() {
    if (module) FreeLibrary(module);
  }
  IUnknown* Document() { return static_cast<IVexPersistManager*>(session.Document()); }

  shell::Session session;
  HMODULE module = nullptr;
  Transition toggle = nullptr;
};

void BM_OpenTable(benchmark::State& state) {
  TableSession table(static_cast<int>(state.range(0)));
  if (!table.toggle) {
    state.SkipWithError("the table module is missing");
    return;
  }
  for (auto _ : state) {
    table.toggle(table.Document(), table.Document());  // opens
    state.PauseTiming();
    table.toggle(table.Document(), table.Document());  // closes
    state.ResumeTiming();
  }
  state.SetComplexityN(state.range(0));
}

void BM_RefreshOneRow(benchmark::State& state) {
  TableSession table(static_cast<int>(state.range(0)));
  if (!table.toggle) {
    state.SkipWithError("the table module is missing");
    return;
  }
  table.toggle(table.Document(), table.Document());
  com::Ref<IUnknown> service;
  FmlGetNameService(table.session.Document(), service.put());
  com::Ref<IVexNameService> names = COM_QUERY_AS(IVexNameService, service.get());
  com::Ref<IUnknown> first;
  names->FindByName(L"V1", first.put());
  double value = 1;
  for (auto _ : state) {
    value += 1;
    FmlSetFormula(first.get(), std::to_wstring(value).c_str());
    EngRecompute();
  }
  table.toggle(table.Document(), table.Document());
  state.SetComplexityN(state.range(0));
}

}  // namespace

BENCHMARK(BM_OpenTable)->Apply(benchsupport::Sizes<100, 1000, 10000>)
    ->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_RefreshOneRow)->Apply(benchsupport::Sizes<100, 1000, 10000>)
    ->Unit(benchmark::kMicrosecond)->Complexity();
