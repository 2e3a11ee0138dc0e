// The sheet setup command run to its end (the sheet's values read, the sheet opened and
// closed with OK, the values written back as one undo step), in drawings of 1k, 10k and 100k
// elements: nothing of it looks at the drawing's elements, so it must not grow with them.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "benchsupport/sizes.h"
#include "drawcore/bench/placed_line.h"
#include "shell/session.h"
#include "win/host.h"

namespace {

void BM_SheetSetupReadAndWrite(benchmark::State& state) {
  const char* folder = std::getenv("VEX_MODULES_DIR");
  auto session = std::make_unique<shell::Session>(shell::SessionOptions{folder ? folder : "", {}});
  session->RegisterModules();
  session->SetView({800, 600, 0.0005, 0.0, 0.0});
  drawcore::Document* document = session->Document();
  for (int64_t i = 0; i < state.range(0); ++i) {
    const double x = 1.0 + static_cast<double>(i % 1000), y = 1.0 + static_cast<double>(i / 1000);
    drawcore::bench::AddLine(document, {x, y}, {x + 0.5, y});
  }
  bool wide = false;
  for (auto _ : state) {
    // Each run writes a new paper size, so that the write-back changes the sheet.
    win::UserAnswer answer;
    answer.kind = win::UserAnswer::Kind::Sheet;
    answer.steps = {{win::SheetStep::Action::Page, 0, {}},
                    {win::SheetStep::Action::Choose, 1136, wide ? L"#13" : L"#12"},
                    {win::SheetStep::Action::Press, IDOK, {}}};
    wide = !wide;
    session->QueueAnswer(std::move(answer));
    std::string error;
    if (!session->Start("SheetSetup_Command", "", &error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    session->Pump();
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SheetSetupReadAndWrite)
    ->Apply(benchsupport::Sizes<1000, 10000, 100000>)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::o1);

}  // namespace
