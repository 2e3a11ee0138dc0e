// Solving N rectangles, independent and chained, with this solver and, when Debian's
// libslvs1-dev is installed, with that reference solver on the same drawing: the counter
// "vs_reference" is our time divided by its time.
#include <chrono>
#include <cmath>

#include <benchmark/benchmark.h>

#include "benchsupport/sizes.h"
#include "rectangle_scene.h"
#include "solvekit/sketch.h"

#ifdef SOLVEKIT_WITH_SLVS
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>  // the reference header uses memset without including it
#include <string>

#include <slvs.h>
#endif

namespace solvekit::bench {
namespace {

// Builds the scene as a sketch and solves it; false when it did not solve.
bool SolveWithSketch(const RectangleScene& scene) {
  Sketch s;
  const auto count = static_cast<size_t>(scene.count);
  s.Reserve(4 * count, 16 * count, 12 * count);
  std::vector<EntityId> first(count);
  for (int i = 0; i < scene.count; ++i) {
    EntityId l[4];
    for (int k = 0; k < 4; ++k) l[k] = s.AddEntity(EntityKind::Line, scene.lines[i][k]);
    for (int k = 0; k < 4; ++k) s.AddEquation({.kind = EquationKind::Coincident, .a = {l[k], 1}, .b = {l[(k + 1) % 4], 0}});
    s.AddEquation({.kind = EquationKind::Horizontal, .a = {l[0], 0}, .b = {l[0], 1}});
    s.AddEquation({.kind = EquationKind::Horizontal, .a = {l[2], 0}, .b = {l[2], 1}});
    s.AddEquation({.kind = EquationKind::Vertical, .a = {l[1], 0}, .b = {l[1], 1}});
    s.AddEquation({.kind = EquationKind::Vertical, .a = {l[3], 0}, .b = {l[3], 1}});
    s.AddEquation({.kind = EquationKind::Distance, .a = {l[0], 0}, .b = {l[0], 1}, .value = RectangleScene::kWidth});
    s.AddEquation({.kind = EquationKind::Distance, .a = {l[1], 0}, .b = {l[1], 1}, .value = RectangleScene::kHeight});
    first[i] = l[0];
    if (scene.chained && i > 0) {
      s.AddEquation({.kind = EquationKind::Horizontal, .a = {first[i - 1], 0}, .b = {l[0], 0}});
      s.AddEquation({.kind = EquationKind::Distance, .a = {first[i - 1], 0}, .b = {l[0], 0}, .value = RectangleScene::kPitch});
    }
  }
  return s.Solve().status == SolveStatus::Solved;
}

#ifdef SOLVEKIT_WITH_SLVS
// The same scene through the reference solver, in one workplane.
bool SolveWithReference(const RectangleScene& scene) {
  std::vector<Slvs_Param> params;
  std::vector<Slvs_Entity> entities;
  std::vector<Slvs_Constraint> constraints;
  // Sized once, as for our sketch: seven parameters and three entities for the workplane; a
  // rectangle's four lines of two points, and its ten constraints and two to the one before.
  const auto count = static_cast<size_t>(scene.count);
  params.reserve(7 + 16 * count);
  entities.reserve(3 + 12 * count);
  constraints.reserve(12 * count);
  Slvs_hParam nextParam = 1;
  Slvs_hEntity nextEntity = 1;
  Slvs_hConstraint nextConstraint = 1;
  auto param = [&](Slvs_hGroup g, double v) {
    params.push_back(Slvs_MakeParam(nextParam, g, v));
    return nextParam++;
  };
  auto entity = [&](Slvs_Entity e) {
    entities.push_back(e);
    return nextEntity++;
  };
  auto constrain = [&](int type, Slvs_hEntity plane, double value, Slvs_hEntity a, Slvs_hEntity b, Slvs_hEntity ea) {
    constraints.push_back(Slvs_MakeConstraint(nextConstraint++, 2, type, plane, value, a, b, ea, 0));
  };
  const Slvs_hParam ox = param(1, 0), oy = param(1, 0), oz = param(1, 0);
  const Slvs_hEntity origin = entity(Slvs_MakePoint3d(nextEntity, 1, ox, oy, oz));
  const Slvs_hParam qw = param(1, 1), qx = param(1, 0), qy = param(1, 0), qz = param(1, 0);
  const Slvs_hEntity normal = entity(Slvs_MakeNormal3d(nextEntity, 1, qw, qx, qy, qz));
  const Slvs_hEntity plane = entity(Slvs_MakeWorkplane(nextEntity, 1, origin, normal));
  std::vector<Slvs_hEntity> firstPoint;
  firstPoint.reserve(count);
  for (int i = 0; i < scene.count; ++i) {
    Slvs_hEntity start[4], end[4], line[4];
    for (int k = 0; k < 4; ++k) {
      const auto& l = scene.lines[i][k];
      const Slvs_hParam u0 = param(2, l[0]), v0 = param(2, l[1]);
      start[k] = entity(Slvs_MakePoint2d(nextEntity, 2, plane, u0, v0));
      const Slvs_hParam u1 = param(2, l[2]), v1 = param(2, l[3]);
      end[k] = entity(Slvs_MakePoint2d(nextEntity, 2, plane, u1, v1));
      line[k] = entity(Slvs_MakeLineSegment(nextEntity, 2, plane, start[k], end[k]));
    }
    for (int k = 0; k < 4; ++k) constrain(SLVS_C_POINTS_COINCIDENT, plane, 0, end[k], start[(k + 1) % 4], 0);
    constrain(SLVS_C_HORIZONTAL, plane, 0, 0, 0, line[0]);
    constrain(SLVS_C_HORIZONTAL, plane, 0, 0, 0, line[2]);
    constrain(SLVS_C_VERTICAL, plane, 0, 0, 0, line[1]);
    constrain(SLVS_C_VERTICAL, plane, 0, 0, 0, line[3]);
    constrain(SLVS_C_PT_PT_DISTANCE, plane, RectangleScene::kWidth, start[0], end[0], 0);
    constrain(SLVS_C_PT_PT_DISTANCE, plane, RectangleScene::kHeight, start[1], end[1], 0);
    if (scene.chained && i > 0) {
      constrain(SLVS_C_HORIZONTAL, plane, 0, firstPoint.back(), start[0], 0);
      constrain(SLVS_C_PT_PT_DISTANCE, plane, RectangleScene::kPitch, firstPoint.back(), start[0], 0);
    }
    firstPoint.push_back(start[0]);
  }
  std::vector<Slvs_hConstraint> failed(constraints.size());
  Slvs_System system{};
  system.param = params.data();
  system.params = static_cast<int>(params.size());
  system.entity = entities.data();
  system.entities = static_cast<int>(entities.size());
  system.constraint = constraints.data();
  system.constraints = static_cast<int>(constraints.size());
  system.failed = failed.data();
  system.faileds = static_cast<int>(failed.size());
  Slvs_Solve(&system, 2);
  return system.result == SLVS_RESULT_OKAY;
}

// Seconds per reference solve of the scene, over at least a tenth of a second.
double ReferenceSeconds(const RectangleScene& scene) {
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  int runs = 0;
  do {
    benchmark::DoNotOptimize(SolveWithReference(scene));
    ++runs;
  } while (Clock::now() - start < std::chrono::milliseconds(100) && runs < 1000);
  return std::chrono::duration<double>(Clock::now() - start).count() / runs;
}

// Each solver in a loop of its own, the loops alternating, so that neither finds the heap
// warmed by the other; the time is ours, "vs_reference" our time over the reference's.
void AlternatingWithReference(benchmark::State& state, bool chained) {
  using Clock = std::chrono::steady_clock;
  constexpr int kRuns = 3;
  const RectangleScene scene(static_cast<int>(state.range(0)), chained);
  double ours = 0.0, reference = 0.0;
  bool solved = true;
  for (auto _ : state) {
    auto start = Clock::now();
    for (int i = 0; i < kRuns; ++i) solved = SolveWithSketch(scene) && solved;
    const double mine = std::chrono::duration<double>(Clock::now() - start).count();
    start = Clock::now();
    for (int i = 0; i < kRuns; ++i) benchmark::DoNotOptimize(SolveWithReference(scene));
    reference += std::chrono::duration<double>(Clock::now() - start).count();
    ours += mine;
    state.SetIterationTime(mine / kRuns);
  }
  if (!solved) state.SkipWithError("the rectangles did not solve");
  if (reference > 0.0) state.counters["vs_reference"] = ours / reference;
}

void ChainedAlternatingWithReference(benchmark::State& state) { AlternatingWithReference(state, true); }
void IndependentAlternatingWithReference(benchmark::State& state) { AlternatingWithReference(state, false); }

BENCHMARK(ChainedAlternatingWithReference)
    ->Apply(benchsupport::Sizes<10, 100, 400, 682>)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(IndependentAlternatingWithReference)
    ->Apply(benchsupport::Sizes<100, 400, 682>)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The first solve of a drawing in a fresh process: the benchmark starts itself again with
// VEX_COLD_SOLVE="ours|reference N chained|independent", and that process solves the scene
// once, prints the seconds it took and the page faults it met, and ends before any benchmark
// runs. Nothing of an earlier solve (heap pages, spare workspaces, plans) is there to help.
struct ColdSolve {
  double seconds = -1.0;
  long pageFaults = 0;
};

ColdSolve SolveCold(const std::string& solver, int count, bool chained) {
  int out[2];
  if (pipe(out) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    const std::string request = solver + " " + std::to_string(count) + (chained ? " chained" : " independent");
    setenv("VEX_COLD_SOLVE", request.c_str(), 1);
    execl("/proc/self/exe", "cold-solve", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(out[1]);
  char text[64] = {};
  const ssize_t n = read(out[0], text, sizeof text - 1);
  close(out[0]);
  int status = 0;
  waitpid(child, &status, 0);
  ColdSolve solve;
  if (n <= 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return solve;
  if (std::sscanf(text, "%lf %ld", &solve.seconds, &solve.pageFaults) != 2) solve.seconds = -1.0;
  return solve;
}

// Run in the fresh process, before main: solves once and ends.
const bool kColdSolveRun = [] {
  const char* request = std::getenv("VEX_COLD_SOLVE");
  if (!request) return false;
  char solver[16] = {}, shape[16] = {};
  int count = 0;
  if (std::sscanf(request, "%15s %d %15s", solver, &count, shape) != 3) _exit(2);
  const RectangleScene scene(count, std::strcmp(shape, "chained") == 0);
  const bool ours = std::strcmp(solver, "ours") == 0;
  rusage before{};
  getrusage(RUSAGE_SELF, &before);
  const auto start = std::chrono::steady_clock::now();
  const bool solved = ours ? SolveWithSketch(scene) : SolveWithReference(scene);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  rusage after{};
  getrusage(RUSAGE_SELF, &after);
  std::printf("%.9f %ld\n", seconds, after.ru_minflt - before.ru_minflt);
  std::fflush(stdout);
  _exit(solved ? 0 : 1);
}();

// Each size solved cold by each solver in turn, one fresh process per solve; the time is
// ours, "vs_reference" our time over the reference's, "page_faults" ours per solve.
void ColdAlternatingWithReference(benchmark::State& state, bool chained) {
  const int count = static_cast<int>(state.range(0));
  double ours = 0.0, reference = 0.0;
  long pageFaults = 0;
  for (auto _ : state) {
    const ColdSolve mine = SolveCold("ours", count, chained);
    const ColdSolve theirs = SolveCold("reference", count, chained);
    if (mine.seconds < 0.0 || theirs.seconds < 0.0) {
      state.SkipWithError("a cold solve failed");
      return;
    }
    ours += mine.seconds;
    reference += theirs.seconds;
    pageFaults += mine.pageFaults;
    state.SetIterationTime(mine.seconds);
  }
  if (reference > 0.0) state.counters["vs_reference"] = ours / reference;
  state.counters["page_faults"] = benchmark::Counter(static_cast<double>(pageFaults), benchmark::Counter::kAvgIterations);
}

void ChainedColdWithReference(benchmark::State& state) { ColdAlternatingWithReference(state, true); }
void IndependentColdWithReference(benchmark::State& state) { ColdAlternatingWithReference(state, false); }

BENCHMARK(ChainedColdWithReference)
    ->Apply(benchsupport::Sizes<10, 100, 400, 682>)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(IndependentColdWithReference)
    ->Apply(benchsupport::Sizes<100, 400, 682>)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
#endif

void Rectangles(benchmark::State& state, bool chained) {
  const RectangleScene scene(static_cast<int>(state.range(0)), chained);
  bool solved = true;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) solved = SolveWithSketch(scene) && solved;
  if (!solved) state.SkipWithError("the rectangles did not solve");
#ifdef SOLVEKIT_WITH_SLVS
  const double ours = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                      static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  if (SolveWithReference(scene)) state.counters["vs_reference"] = ours / ReferenceSeconds(scene);
  else state.SetLabel("the reference solver fails on this drawing");
#else
  (void)start;
#endif
}

void IndependentRectangles(benchmark::State& state) { Rectangles(state, false); }
void ChainedRectangles(benchmark::State& state) { Rectangles(state, true); }

BENCHMARK(IndependentRectangles)->Apply(benchsupport::Sizes<10, 100, 400, 1000>)->Unit(benchmark::kMillisecond);
BENCHMARK(ChainedRectangles)->Apply(benchsupport::Sizes<10, 100, 400, 1000>)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace solvekit::bench
