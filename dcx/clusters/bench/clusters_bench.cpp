// The drawing order and group commands in large drawings: bring forward of 10 selected
// lines walks the container's members (their positions and the nearest overlapping one), so
// it grows with the container; drop group of a group grows with its members.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "benchsupport/sizes.h"
#include "drawcore/document.h"
#include "drawcore/elements/group.h"
#include "drawcore/select_set.h"
#include "shell/bench/linessession.h"
#include "shell/session.h"

namespace {

std::unique_ptr<shell::Session> LinesSession(int elementCount, benchmark::State& state) {
  return shell::bench::LinesSession(elementCount, 2.5, state);
}

void Run(shell::Session& session, const char* command, benchmark::State& state) {
  std::string error;
  if (!session.Start(command, "", &error)) state.SkipWithError(error.c_str());
  session.StopActiveCommand();
}

// 10 lines near the back, each overlapping the next in its row, brought forward one step;
// the step is undone before the next run (untimed).
void BM_ClustersBringForward(benchmark::State& state) {
  auto session = LinesSession(static_cast<int>(state.range(0)), state);
  drawcore::Document* document = session->Document();
  std::vector<drawcore::Element*> members = document->Root().Members();
  for (auto _ : state) {
    state.PauseTiming();
    document->Selection()->Clear();
    for (int i = 0; i < 10; ++i) document->Selection()->Add(members[10 + 2 * i]->Identity());
    state.ResumeTiming();
    Run(*session, "BringForward_Command", state);
    state.PauseTiming();
    document->Undo().Undo(1);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ClustersBringForward)->Apply(benchsupport::Sizes<1000, 10000, 100000>)->Unit(benchmark::kMillisecond);

// A group of all the drawing's lines dropped; undone (untimed) before the next run.
void BM_ClustersDropGroup(benchmark::State& state) {
  auto session = LinesSession(static_cast<int>(state.range(0)), state);
  drawcore::Document* document = session->Document();
  std::vector<drawcore::Element*> members = document->Root().Members();
  drawcore::Group* group = drawcore::Group::Create(document);
  document->AddMember(document->Root(), group);
  for (drawcore::Element* member : members) {
    member->AddRef();
    document->RemoveMember(member);
    document->AddMember(group->Members(), member);
    member->Release();
  }
  group->Release();
  document->Undo().Clear();
  for (auto _ : state) {
    state.PauseTiming();
    document->Selection()->Clear();
    document->Selection()->Add(group->Identity());
    state.ResumeTiming();
    Run(*session, "DropGroup_Command", state);
    state.PauseTiming();
    document->Undo().Undo(1);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ClustersDropGroup)->Apply(benchsupport::Sizes<1000, 10000>)->Unit(benchmark::kMillisecond);

}  // namespace
