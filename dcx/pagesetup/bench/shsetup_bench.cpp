// The sheet setup command run to its end (the sheet's values read, the sheet opened and
// closed with OK, the values written back as one undo step), in drawings of 1k, 10k and 100k
// elements: nothing of it looks at the drawing's elements, so it must not grow with them.
#include <benchmark/benchmark.h>

#include <string>

#include "benchsupport/sizes.h"
#include "shell/bench/linessession.h"
#include "shell/bench/sheetbench.h"
#include "shell/session.h"
#include "win/host.h"

namespace {

void BM_SheetSetupReadAndWrite(benchmark::State& state) {
  auto session = shell::bench::LinesSession(state.range(0), 0.5, state);
  bool wide = false;
  for (auto _ : state) {
    // Each run writes a new paper size, so that the write-back changes the sheet.
    shell::bench::RunSheetCommand(state, *session, "SheetSetup_Command", "",
                                  {{win::SheetStep::Action::Page, 0, {}},
                                   {win::SheetStep::Action::Choose, 1136, wide ? L"#13" : L"#12"},
                                   {win::SheetStep::Action::Press, IDOK, {}}});
    wide = !wide;
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SheetSetupReadAndWrite)
    ->Apply(benchsupport::Growing<benchmark::o1, benchmark::kMicrosecond, 1000, 10000, 100000>);

}  // namespace
