// Interactive solves on one sketch that stays: a corner of one rectangle in a chain of N
// dragged step by step (each step moves the corner, holds it at the pointer and solves, as
// a drag does at every pointer move), and a full solve of many independent rectangles.
#include <benchmark/benchmark.h>

#include "benchsupport/sizes.h"
#include "rectangle_scene.h"
#include "solvekit/sketch.h"

namespace solvekit::bench {
namespace {

// The scene as a sketch; answers the four lines of each rectangle.
std::vector<std::array<EntityId, 4>> BuildSketch(Sketch& s, const RectangleScene& scene) {
  std::vector<std::array<EntityId, 4>> rectangles;
  for (int i = 0; i < scene.count; ++i) {
    std::array<EntityId, 4> l;
    for (int k = 0; k < 4; ++k) l[k] = s.AddEntity(EntityKind::Line, scene.lines[i][k]);
    for (int k = 0; k < 4; ++k) s.AddEquation({.kind = EquationKind::Coincident, .a = {l[k], 1}, .b = {l[(k + 1) % 4], 0}});
    for (int k : {0, 2}) s.AddEquation({.kind = EquationKind::Horizontal, .a = {l[k], 0}, .b = {l[k], 1}});
    for (int k : {1, 3}) s.AddEquation({.kind = EquationKind::Vertical, .a = {l[k], 0}, .b = {l[k], 1}});
    s.AddEquation({.kind = EquationKind::Distance, .a = {l[0], 0}, .b = {l[0], 1}, .value = RectangleScene::kWidth});
    s.AddEquation({.kind = EquationKind::Distance, .a = {l[1], 0}, .b = {l[1], 1}, .value = RectangleScene::kHeight});
    if (scene.chained && i > 0) {
      const EntityId before = rectangles.back()[0];
      s.AddEquation({.kind = EquationKind::Horizontal, .a = {before, 0}, .b = {l[0], 0}});
      s.AddEquation({.kind = EquationKind::Distance, .a = {before, 0}, .b = {l[0], 0}, .value = RectangleScene::kPitch});
    }
    rectangles.push_back(l);
  }
  return rectangles;
}

// The far corner of the middle rectangle follows the pointer, which goes back and forth by
// a fraction of a unit; the corner's two line ends are held at it.
void DragStepInChainedRectangles(benchmark::State& state) {
  const RectangleScene scene(static_cast<int>(state.range(0)), true);
  Sketch s;
  const auto rectangles = BuildSketch(s, scene);
  if (s.Solve().status != SolveStatus::Solved) return state.SkipWithError("the chain did not solve");
  const auto& dragged = rectangles[rectangles.size() / 2];
  const PointRef into{dragged[1], 1}, outOf{dragged[2], 0};
  for (const PointRef& p : {into, outOf}) {
    s.SetTier(p.entity, 2 * p.keyPoint, ParamTier::Locked);
    s.SetTier(p.entity, 2 * p.keyPoint + 1, ParamTier::Locked);
  }
  double x = 0, y = 0;
  s.KeyPoint(into, x, y);
  bool solved = true;
  int step = 0;
  for (auto _ : state) {
    const double dx = (step++ % 2 ? -0.25 : 0.25);
    x += dx;
    y += dx / 2;
    for (const PointRef& p : {into, outOf}) {
      s.MutableParams(p.entity)[2 * p.keyPoint] = x;
      s.MutableParams(p.entity)[2 * p.keyPoint + 1] = y;
    }
    solved = s.Solve().status == SolveStatus::Solved && solved;
  }
  if (!solved) state.SkipWithError("a step did not solve");
}

// Every rectangle its own component: the cost of a full solve per rectangle stays the same
// however many there are.
void FullSolveOfIndependentRectangles(benchmark::State& state) {
  const RectangleScene scene(static_cast<int>(state.range(0)), false);
  bool solved = true;
  for (auto _ : state) {
    state.PauseTiming();
    Sketch s;
    BuildSketch(s, scene);
    state.ResumeTiming();
    solved = s.Solve().status == SolveStatus::Solved && solved;
  }
  if (!solved) state.SkipWithError("the rectangles did not solve");
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(DragStepInChainedRectangles)->Apply(benchsupport::Sizes<100, 400, 1000>)->Unit(benchmark::kMillisecond);
BENCHMARK(FullSolveOfIndependentRectangles)
    ->Apply(benchsupport::Sizes<1000, 10000, 100000>)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
}  // namespace solvekit::bench
