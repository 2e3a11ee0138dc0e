// The navigation commands in drawings of growing size (lines in rows of 100): a click zoom,
// a two-click pan and previous view change only the view's transform and ask one redraw,
// so their cost must not follow the drawing's size. Fit reads the shown container's range
// member by member, so it grows with the drawing.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "benchsupport/sizes.h"
#include "drawcore/document.h"
#include "drawcore/views/view.h"
#include "shell/bench/linessession.h"
#include "shell/session.h"

namespace {

std::unique_ptr<shell::Session> NavigationSession(int elementCount, benchmark::State& state) {
  return shell::bench::LinesSession(elementCount, 1.0, state);
}

void Start(shell::Session& session, const char* command, const char* argument, benchmark::State& state) {
  std::string error;
  if (!session.Start(command, argument, &error)) state.SkipWithError(error.c_str());
}

// Zoom in and out by clicks, the continuous command staying.
void BM_PanZoomClickZoom(benchmark::State& state) {
  auto session = NavigationSession(static_cast<int>(state.range(0)), state);
  bool in = false;
  for (auto _ : state) {
    in = !in;
    Start(*session, "Paper Zoom Command", in ? "CZoomIn" : "CZoomOut", state);
    session->Click(40, 30);
  }
}
BENCHMARK(BM_PanZoomClickZoom)->Apply(benchsupport::Sizes<1000, 10000, 100000>)->Unit(benchmark::kMicrosecond);

// A pan by two clicks there and back.
void BM_PanZoomPan(benchmark::State& state) {
  auto session = NavigationSession(static_cast<int>(state.range(0)), state);
  Start(*session, "Paper PanView Command", "Continuous", state);
  bool there = false;
  for (auto _ : state) {
    there = !there;
    session->Click(40, 30);
    session->Click(there ? 42 : 38, 30);
  }
}
BENCHMARK(BM_PanZoomPan)->Apply(benchsupport::Sizes<1000, 10000, 100000>)->Unit(benchmark::kMicrosecond);

// Fit (which remembers the view first), then previous view back to it.
void BM_PanZoomFitAndPrevious(benchmark::State& state) {
  auto session = NavigationSession(static_cast<int>(state.range(0)), state);
  for (auto _ : state) {
    Start(*session, "Paper FitView Command", "", state);
    Start(*session, "Paper PrevView Command", "", state);
  }
}
BENCHMARK(BM_PanZoomFitAndPrevious)->Apply(benchsupport::Sizes<1000, 10000, 100000>)->Unit(benchmark::kMicrosecond);

// Previous view alone: the views to return to are remembered before the timed runs.
void BM_PanZoomPrevious(benchmark::State& state) {
  auto session = NavigationSession(static_cast<int>(state.range(0)), state);
  drawcore::View* view = session->DocumentView();
  for (auto _ : state) {
    state.PauseTiming();
    view->Navigation().RememberView();
    state.ResumeTiming();
    Start(*session, "Paper PrevView Command", "", state);
  }
}
BENCHMARK(BM_PanZoomPrevious)->Apply(benchsupport::Sizes<1000, 10000, 100000>)->Unit(benchmark::kMicrosecond);

}  // namespace
