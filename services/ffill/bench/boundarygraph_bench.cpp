// The boundary graph alone: n random segments in one window, each about as long as the mean
// spacing of their middles, so that the crossings grow with n. Building cuts every segment at
// its crossings; the pairs tested are those whose boxes share a cell of the graph's grid.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "benchsupport/sizes.h"
#include "ffill/boundarygraph.h"

namespace {

std::vector<tagGCurve2d> RandomSegments(int64_t n) {
  std::mt19937 random(12345);
  const double side = 1000.0, length = side / std::sqrt(static_cast<double>(n));
  std::uniform_real_distribution<double> at(0.0, side), turn(0.0, 6.283185307179586);
  std::vector<tagGCurve2d> records(static_cast<size_t>(n));
  for (tagGCurve2d& r : records) {
    double a = turn(random);
    r.line = {{at(random), at(random)}, {std::cos(a), std::sin(a)}, 0.0, length};
  }
  return records;
}

void BM_BoundaryGraphOfRandomSegments(benchmark::State& state) {
  std::vector<tagGCurve2d> records = RandomSegments(state.range(0));
  std::vector<G2dCurveRef> refs;
  for (tagGCurve2d& r : records) refs.push_back({&r, G2D_KIND_LINE});
  size_t edges = 0;
  for (auto _ : state) {
    BoundaryGraph graph;
    for (const G2dCurveRef& ref : refs) graph.AddCurve(&ref);
    edges = graph.Edges().size();
    benchmark::DoNotOptimize(edges);
  }
  state.SetLabel(std::to_string(edges) + " edges");
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_BoundaryGraphOfRandomSegments)
    ->Apply(benchsupport::Sizes<100, 1000, 10000>)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace
