// Opening the variable table on a document of N variables, refreshing the table after one
// variable changed, committing the user's edit of one row, and listing under each filter
// option: opening and listing grow with N, one changed or committed row does not.
#include <benchmark/benchmark.h>

#include <string>

#include "benchsupport/sizes.h"
#include "formulacore/formulacore.h"
#include "shell/session.h"
#include "drawcore/document.h"
#include "drawcore/eng.h"
#include "afx/olecontrolsite.h"
#include "cellsheet/gridcontrol.h"
#include "drawcore/mainframe.h"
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
  // Whether the table module was found; a benchmark without it is skipped with the reason.
  bool Loaded(benchmark::State& state) {
    if (!toggle) state.SkipWithError("the table module is missing");
    return toggle != nullptr;
  }
  // The table's grid as the user works it.
  com::Ref<IVexGridUser> Grid() {
    VexMainFrame* frame = EngGetMainFrame();
    for (CControlBar* bar : frame ? frame->ControlBars() : std::vector<CControlBar*>())
      if (HWND site = bar->GetSafeHwnd() ? FindSite(bar->GetSafeHwnd()) : nullptr)
        if (IUnknown* control = AfxGetControlUnknown(site)) return COM_QUERY_AS(IVexGridUser, control);
    return {};
  }
  static HWND FindSite(HWND root) {
    for (HWND child = ::GetWindow(root, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
      wchar_t name[128] = {};
      ::GetClassName(child, name, 128);
      if (std::wstring(name) == AfxControlSiteClassName()) return child;
      if (HWND found = FindSite(child)) return found;
    }
    return nullptr;
  }
  static void WriteOption(const wchar_t* name, DWORD value) {
    HKEY key = nullptr;
    if (FAILED(Application_Get_hKey(&key))) return;
    RegSetValueEx(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    RegCloseKey(key);
  }

  shell::Session session;
  HMODULE module = nullptr;
  Transition toggle = nullptr;
};

void BM_OpenTable(benchmark::State& state) {
  TableSession table(static_cast<int>(state.range(0)));
  if (!table.Loaded(state)) return;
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
  if (!table.Loaded(state)) return;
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

// The user types a new value into the first row's value cell: the table commits that row (one
// undo step, a recompute) and refreshes it.
void BM_CommitOneRowEdit(benchmark::State& state) {
  TableSession table(static_cast<int>(state.range(0)));
  if (!table.Loaded(state)) return;
  table.toggle(table.Document(), table.Document());
  com::Ref<IVexGridUser> grid = table.Grid();
  if (!grid) {
    state.SkipWithError("no grid");
    return;
  }
  int value = 1;
  for (auto _ : state) {
    ++value;
    grid->TypeIntoCell(0, 2, std::to_wstring(value).c_str());
  }
  table.toggle(table.Document(), table.Document());
  state.SetComplexityN(state.range(0));
}

// Listing N variables (every other one unnamed) when the table opens, under each filter
// option: 0 all, 1 named only, 2 unnamed only, 3 dimensions only (none listed), 4 selected
// dimensions with variables.
void BM_ListWithFilter(benchmark::State& state) {
  const int count = static_cast<int>(state.range(1));
  TableSession table(0);
  for (int i = 0; i < count; ++i)
    FmlCreateVariable(nullptr, i % 2 ? L"" : (L"V" + std::to_wstring(i)).c_str(), 0, L"1", kFmlUnitScalar, 14,
                      table.session.Document(), 0);
  EngRecompute();
  if (!table.Loaded(state)) return;
  const DWORD options[5][3] = {{2, 2, 3}, {0, 2, 2}, {1, 2, 2}, {2, 2, 1}, {2, 1, 3}};
  const DWORD* chosen = options[state.range(0)];
  TableSession::WriteOption(L"VarTableNames", chosen[0]);
  TableSession::WriteOption(L"VarTableSource", chosen[1]);
  TableSession::WriteOption(L"VarTableKinds", chosen[2]);
  for (auto _ : state) {
    table.toggle(table.Document(), table.Document());  // opens and lists
    state.PauseTiming();
    table.toggle(table.Document(), table.Document());  // closes
    state.ResumeTiming();
  }
  state.SetComplexityN(count);
}

// Each filter option over 1,000 and 10,000 variables; a smoke run takes the smaller only.
void FilterOptionsAndSizes(benchmark::internal::Benchmark* bench) {
  for (int64_t option = 0; option < 5; ++option) {
    bench->Args({option, 1000});
    if (!benchsupport::SmokeRun()) bench->Args({option, 10000});
  }
}

}  // namespace

BENCHMARK(BM_CommitOneRowEdit)->Apply(benchsupport::Sizes<100, 1000, 10000>)
    ->Unit(benchmark::kMicrosecond)->Complexity();
BENCHMARK(BM_ListWithFilter)->Apply(FilterOptionsAndSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenTable)->Apply(benchsupport::Sizes<100, 1000, 10000>)
    ->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_RefreshOneRow)->Apply(benchsupport::Sizes<100, 1000, 10000>)
    ->Unit(benchmark::kMicrosecond)->Complexity();
