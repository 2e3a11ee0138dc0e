// The drafting machine in drawings of growing size: a pointer move of a line placement
// while the machine is shown takes the pointer through the machine (a constant) before
// sensing, which looks only under the pointer; the bars' enabling update at idle asks only
// the machine's view. Neither may follow the drawing's size.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "benchsupport/sizes.h"
#include "drawcore/document.h"
#include "shell/bench/linessession.h"
#include "shell/session.h"

namespace {

// A session whose drawing holds elementCount short lines in rows of 100, with the drafting
// machine installed and shown.
std::unique_ptr<shell::Session> MachineSession(int elementCount, benchmark::State& state) {
  auto session = shell::bench::LinesSession(elementCount, 1.0, state);
  std::string error;
  if (!session->Start("CreatePermanentKeyspotCmd", "", &error)) state.SkipWithError(error.c_str());
  session->StopActiveCommand();
  if (!session->TypeIntoRibbon(1102, "0.5", &error)) state.SkipWithError(error.c_str());
  state.SetLabel(std::to_string(session->Document()->Elements().size()) + " elements");
  return session;
}

void BM_LocusmarkLineMove(benchmark::State& state) {
  auto session = MachineSession(static_cast<int>(state.range(0)), state);
  std::string error;
  if (!session->Start("Line_Command", "", &error)) state.SkipWithError(error.c_str());
  session->Click(10.3, 10.9);
  bool on = false;
  for (auto _ : state) {
    on = !on;
    session->Move(on ? 20.7 : 30.2, on ? 15.1 : 16.6);
  }
}
BENCHMARK(BM_LocusmarkLineMove)->Apply(benchsupport::Sizes<1000, 10000, 100000>)->Unit(benchmark::kMicrosecond);

void BM_LocusmarkIdleUpdate(benchmark::State& state) {
  auto session = MachineSession(static_cast<int>(state.range(0)), state);
  for (auto _ : state) session->Pump();
}
BENCHMARK(BM_LocusmarkIdleUpdate)->Apply(benchsupport::Sizes<1000, 10000, 100000>)->Unit(benchmark::kMicrosecond);

}  // namespace
