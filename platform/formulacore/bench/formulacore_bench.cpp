// The variable engine's speed: recompute after a change of the root of a chain and of a wide
// tree (per dependent), a change of a variable nothing depends on (flat in the table's size),
// and reading and evaluating a formula of 100 terms (per term). Changes run as a user's
// would outside a command: recorded for undo in the document's open (implicit) step.
#include <string>

#include "benchsupport/sizes.h"
#include "com/ref.h"
#include "drawcore/application.h"
#include "drawcore/document.h"
#include "expression.h"
#include "formulacore/formulacore.h"
#include "win/host.h"

namespace {

class Table {
 public:
  Table() {
    win::Host::Reset({});
    drawcore::Application::Reset();
    document_ = drawcore::Application::Get().NewDocument(L"Bench");
  }
  ~Table() { drawcore::Application::Reset(); }
  IUnknown* Make(const std::wstring& name, const std::wstring& text) {
    com::Ref<IUnknown> made;
    FmlCreateVariable(made.put(), name.c_str(), 0, text.c_str(), kFmlUnitScalar, 14, document_, 0);
    return made.get();  // the document holds it
  }

 private:
  drawcore::Document* document_;
};

// Alternates the root's value so that every dependent changes each time.
void ChangeAndCount(benchmark::State& state, IUnknown* root, int64_t dependents) {
  int turn = 0;
  for (auto _ : state) FmlSetFormula(root, ++turn % 2 ? L"2" : L"3");
  state.SetItemsProcessed(state.iterations() * dependents);
}

void ChainRecompute(benchmark::State& state) {
  Table table;
  IUnknown* root = table.Make(L"V0", L"1");
  for (int64_t i = 1; i <= state.range(0); ++i)
    table.Make(L"V" + std::to_wstring(i), L"V" + std::to_wstring(i - 1) + L"+1");
  ChangeAndCount(state, root, state.range(0));
}
BENCHMARK(ChainRecompute)->Apply(benchsupport::Sizes<1000, 10000, 100000>)->Unit(benchmark::kMicrosecond);

void WideTreeRecompute(benchmark::State& state) {
  Table table;
  IUnknown* root = table.Make(L"Root", L"1");
  for (int64_t i = 1; i <= state.range(0); ++i) table.Make(L"W" + std::to_wstring(i), L"Root*2");
  ChangeAndCount(state, root, state.range(0));
}
BENCHMARK(WideTreeRecompute)->Apply(benchsupport::Sizes<1000, 10000, 100000>)->Unit(benchmark::kMicrosecond);

void ChangeWithoutDependents(benchmark::State& state) {
  Table table;
  IUnknown* root = table.Make(L"V0", L"1");
  for (int64_t i = 1; i <= state.range(0); ++i)
    table.Make(L"V" + std::to_wstring(i), L"V" + std::to_wstring(i - 1) + L"+1");
  IUnknown* leaf = table.Make(L"Alone", L"1");
  (void)root;
  ChangeAndCount(state, leaf, 1);
}
BENCHMARK(ChangeWithoutDependents)->Apply(benchsupport::Sizes<1000, 10000, 100000>);

std::wstring HundredTerms() {
  std::wstring formula = L"A";
  for (int i = 1; i < 100; ++i) formula += i % 3 == 0 ? L"*1.01" : i % 3 == 1 ? L"+B" : L"-2.5";
  return formula;
}

void ParseHundredTerms(benchmark::State& state) {
  std::wstring formula = HundredTerms();
  for (auto _ : state) {
    formulacore::Program program;
    benchmark::DoNotOptimize(formulacore::Compile(formula, program));
  }
  state.SetItemsProcessed(state.iterations() * 100);  // terms
}
BENCHMARK(ParseHundredTerms);

void EvaluateHundredTerms(benchmark::State& state) {
  formulacore::Program program;
  formulacore::Compile(HundredTerms(), program);
  const double values[] = {1.5, 2.5};
  formulacore::RandomState random;
  double result = 0;
  for (auto _ : state) benchmark::DoNotOptimize(formulacore::Evaluate(program, values, random, &result));
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(EvaluateHundredTerms);

}  // namespace
