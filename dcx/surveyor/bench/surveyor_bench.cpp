// The measuring commands under a moving pointer. Measuring a distance looks only at what lies
// under the pointer (sensing through the view's index), lays out its labels and draws them: a
// move may not follow the drawing's size. Measuring along a line string reads, projects onto
// and walks the string's polyline: a move costs at most a constant per vertex.
#include <benchmark/benchmark.h>

#include <cmath>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "benchsupport/sizes.h"
#include "drawcore/bench/placed_line.h"
#include "drawcore/document.h"
#include "shell/session.h"

namespace {

std::unique_ptr<shell::Session> MeasureSession(benchmark::State& state) {
  const char* folder = std::getenv("VEX_MODULES_DIR");
  auto session = std::make_unique<shell::Session>(shell::SessionOptions{folder ? folder : "", {}});
  session->RegisterModules();
  session->SetView({800, 600, 0.1, 0.0, 0.0});
  return session;
}

void StartOrSkip(shell::Session& session, const char* command, benchmark::State& state) {
  session.Document()->Undo().Clear();
  std::string error;
  if (!session.Start(command, "", &error)) state.SkipWithError(error.c_str());
}

// Lines in rows of 100, one unit long and two apart; the pointer moves between the end of one
// (a sensed key point: live distance and deltas) and empty space beside it (the placed rows).
void BM_MeasureDistanceMove(benchmark::State& state) {
  auto session = MeasureSession(state);
  for (int64_t i = 0; i < state.range(0); ++i) {
    const double x = 2.0 * static_cast<double>(i % 100), y = 2.0 * static_cast<double>(i / 100);
    drawcore::bench::AddLine(session->Document(), {x, y}, {x + 1.0, y});
  }
  StartOrSkip(*session, "MeasureDist_Command", state);
  session->Click(10.5, 30.5);
  session->Click(20.5, 31.5);
  session->Click(30.5, 30.5);
  bool onKeyPoint = false;
  for (auto _ : state) {
    onKeyPoint = !onKeyPoint;
    if (onKeyPoint) session->Move(41.0, 20.0);
    else session->Move(41.5, 21.0);
  }
  state.SetLabel(std::to_string(session->Document()->Elements().size()) + " elements");
}
BENCHMARK(BM_MeasureDistanceMove)->Apply(benchsupport::Sizes<1000, 10000, 100000>)->Unit(benchmark::kMicrosecond);

// A closed line string of n vertices on a circle of radius 25; the measurement started at its
// first vertex, the pointer moves along it (the part drawn, the live length measured).
void BM_MeasureAlongLineStringMove(benchmark::State& state) {
  auto session = MeasureSession(state);
  const int64_t n = state.range(0);
  std::vector<double> vertices;
  for (int64_t i = 0; i < n; ++i) {
    const double angle = 6.283185307179586 * static_cast<double>(i) / static_cast<double>(n);
    vertices.push_back(40.0 + 25.0 * std::cos(angle));
    vertices.push_back(30.0 + 25.0 * std::sin(angle));
  }
  std::string error;
  if (!session->MakeLineString(vertices, true, &error)) state.SkipWithError(error.c_str());
  StartOrSkip(*session, "MeasureDistanceAlong_Command", state);
  // Points on the string: the middles of the edges a quarter and half way round.
  auto middle = [&](int64_t edge) {
    const size_t a = static_cast<size_t>(2 * edge), b = static_cast<size_t>(2 * ((edge + 1) % n));
    return std::pair{(vertices[a] + vertices[b]) / 2, (vertices[a + 1] + vertices[b + 1]) / 2};
  };
  const auto quarter = middle(n / 4), half = middle(n / 2);
  session->Click(vertices[0], vertices[1]);
  bool there = false;
  for (auto _ : state) {
    there = !there;
    const auto& to = there ? quarter : half;
    session->Move(to.first, to.second);
  }
  state.counters["vertices"] = static_cast<double>(n);
  state.counters["per vertex"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(n),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MeasureAlongLineStringMove)->Apply(benchsupport::Sizes<10, 1000, 100000>)->Unit(benchmark::kMicrosecond);


// A regular grid of n unit-long lines two apart (the sides of its square cells); a click of
// measure area by point inside one cell finds the cell in its first window: the cost follows
// the elements in that window, never the drawing.
void BM_AreaByPointInAGridCell(benchmark::State& state) {
  auto session = MeasureSession(state);
  const int64_t side = std::max<int64_t>(1, static_cast<int64_t>(std::sqrt(state.range(0) / 2.0)));
  for (int64_t i = 0; i <= side; ++i)
    for (int64_t j = 0; j < side; ++j) {
      const double a = 2.0 * static_cast<double>(i), b = 2.0 * static_cast<double>(j);
      drawcore::bench::AddLine(session->Document(), {b, a}, {b + 2.0, a});
      drawcore::bench::AddLine(session->Document(), {a, b}, {a, b + 2.0});
    }
  StartOrSkip(*session, "MeasureAreaFloodPoint_Command", state);
  for (auto _ : state) session->Click(21.0, 21.0);
  state.SetLabel(std::to_string(session->Document()->Elements().size()) + " elements");
}
BENCHMARK(BM_AreaByPointInAGridCell)->Apply(benchsupport::Sizes<1000, 10000, 100000>)->Unit(benchmark::kMicrosecond);

}  // namespace
