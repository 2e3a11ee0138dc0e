// Paste special of the engine's own format with 100, 1k and 10k lines on the clipboard: the
// dialog, the paste and the selection of what was pasted, linear in the pasted count.
#include <benchmark/benchmark.h>

#include <string>

#include "benchsupport/sizes.h"
#include "drawcore/bench/selected_lines.h"
#include "shell/bench/linessession.h"
#include "shell/session.h"
#include "win/host.h"

namespace {

void BM_PasteSpecialNative(benchmark::State& state) {
  auto session = shell::bench::ModulesSession();
  drawcore::bench::AddSelectedLines(session->Document(), state.range(0));
  std::string error;
  if (!session->Start("Copy_Command", "", &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) {
    win::UserAnswer answer;
    answer.kind = win::UserAnswer::Kind::Dialog;
    answer.id = 1003;
    answer.button = IDOK;
    session->QueueAnswer(answer);
    if (!session->Start("PasteSpecial_Command", "", &error)) {
      state.SkipWithError(error.c_str());
      return;
    }
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PasteSpecialNative)
    ->Apply(benchsupport::Growing<benchmark::oN, benchmark::kMillisecond, 100, 1000, 10000>);

}  // namespace
