// The user attribute page over an element carrying one set of many attributes: opening the
// page (reading the set, filling the grid) and cancelling; choosing one attribute, editing
// its value and pressing OK (the set cleared and written again from the grid); adding an
// attribute and storing the set with the store button (every row checked, the set cleared
// and written), then cancelling, which takes the store back. Each must grow linearly with
// the number of attributes.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "benchsupport/sizes.h"
#include "drawcore/attributes.h"
#include "drawcore/bench/placed_line.h"
#include "drawcore/document.h"
#include "drawcore/elements/line.h"
#include "drawcore/select_set.h"
#include "propsptbench.h"
#include "shell/session.h"
#include "win/host.h"

namespace {

using AttrBenchStep = win::SheetStep;
using AttrBenchAction = win::SheetStep::Action;

constexpr int kAttrBenchNameCombo = 20335;
constexpr int kAttrBenchTypeCombo = 20336;
constexpr int kAttrBenchValueEdit = 20337;
constexpr int kAttrBenchAdd = 20338;
constexpr int kAttrBenchStore = 20343;

std::unique_ptr<shell::Session> AttributedLineSession(benchmark::State& state) {
  auto session = std::make_unique<shell::Session>(shell::SessionOptions{PROPSPT_TEST_MODULES, {}});
  session->RegisterModules();
  drawcore::Document* document = session->Document();
  drawcore::Element* line = drawcore::bench::AddLine(document, {0.0, 0.0}, {10.0, 0.0});
  drawcore::AttributeSet set{L"Survey", {}};
  for (int64_t n = 0; n < state.range(0); ++n) {
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_I4;
    value.lVal = static_cast<LONG>(n);
    set.Put(drawcore::AttributeValue(L"a" + std::to_wstring(n), value));
  }
  if (FAILED(line->SetAttributes({set}))) state.SkipWithError("the set was not given");
  document->Selection()->Add(line->Identity());
  return session;
}

void RunAttrPage(benchmark::State& state, shell::Session& session, std::vector<AttrBenchStep> steps) {
  ShowPropsptTestSheet(state, session, "attr", std::move(steps));
}

void BM_UserAttrPageOpened(benchmark::State& state) {
  auto session = AttributedLineSession(state);
  for (auto _ : state) RunAttrPage(state, *session, {{AttrBenchAction::Press, IDCANCEL, {}}});
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_UserAttrPageOpened)
    ->Apply(benchsupport::Sizes<100, 1000, 4000>)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_UserAttrPageValueEditedAndStored(benchmark::State& state) {
  auto session = AttributedLineSession(state);
  const std::wstring middle = L"a" + std::to_wstring(state.range(0) / 2);
  int edit = 0;
  for (auto _ : state) {
    RunAttrPage(state, *session,
                {{AttrBenchAction::Choose, kAttrBenchNameCombo, middle},
                 {AttrBenchAction::Type, kAttrBenchValueEdit, std::to_wstring(++edit % 1000)},
                 {AttrBenchAction::Press, IDOK, {}}});
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_UserAttrPageValueEditedAndStored)
    ->Apply(benchsupport::Sizes<100, 1000, 4000>)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_UserAttrPageSetStoredWithTheButton(benchmark::State& state) {
  auto session = AttributedLineSession(state);
  for (auto _ : state) {
    RunAttrPage(state, *session,
                {{AttrBenchAction::Type, kAttrBenchNameCombo, L"added"},
                 {AttrBenchAction::Choose, kAttrBenchTypeCombo, L"#1"},
                 {AttrBenchAction::Type, kAttrBenchValueEdit, L"5"},
                 {AttrBenchAction::Press, kAttrBenchAdd, {}},
                 {AttrBenchAction::Press, kAttrBenchStore, {}},
                 {AttrBenchAction::Press, IDCANCEL, {}}});
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_UserAttrPageSetStoredWithTheButton)
    ->Apply(benchsupport::Sizes<100, 1000, 4000>)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
