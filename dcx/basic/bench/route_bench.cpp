// Routing of one pointer move to a running command control (the sample control, moves
// passed to its mouse sink) in drawings of 1k, 10k and 100k segments: the site converts the
// point and calls the control, whatever the drawing's size.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "benchsupport/sizes.h"
#include "drawcore/bench/placed_line.h"
#include "drawcore/document.h"
#include "drawcore/views/commandmanager.h"
#include "scriptrun/scriptrun.h"
#include "shell/session.h"

namespace {

VEX_IID(CLSID_MacroSampleBench, 5AC1E5A0-6C1B-4F3E-9D27-1B8E4C2A7F10);

void BM_MacroMouseMove(benchmark::State& state) {
  const char* folder = std::getenv("VEX_MODULES_DIR");
  shell::Session session(shell::SessionOptions{folder ? folder : "", {}});
  session.RegisterModules();
  session.SetView({800, 600, 0.05, 0.0, 0.0});
  for (int n = 0; n < state.range(0); ++n)
    drawcore::bench::AddLine(session.Document(), {2.0 * (n % 300), 2.0 * (n / 300)}, {2.0 * (n % 300) + 1.5, 2.0 * (n / 300)});
  scriptrun::Macro sample;
  sample.name = L"Sample";
  sample.path = L"macrosample.dcx";
  sample.clsid = CLSID_MacroSampleBench;
  sample.flags = 0x5;
  scriptrun::DeclareMacro(sample);
  std::string error;
  if (!session.Start("RunMacro", "Sample", &error)) state.SkipWithError(error.c_str());
  session.Click(1, 1);  // a down and an up reach the control; moves come next
  bool on = false;
  for (auto _ : state) {
    on = !on;
    session.Move(on ? 10.5 : 11.0, on ? 11.0 : 12.0);
  }
  state.SetLabel(std::to_string(session.Document()->Elements().size()) + " elements");
}
BENCHMARK(BM_MacroMouseMove)->Apply(benchsupport::Sizes<1000, 10000, 100000>)->Unit(benchmark::kMicrosecond);

}  // namespace
