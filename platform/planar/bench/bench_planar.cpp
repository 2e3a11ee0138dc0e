// Speed of curve-curve intersection and point projection over the curve kinds, and of a
// chain's offset as the offset command runs it on every pointer move.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "benchsupport/sizes.h"
#include "planar/planar.h"

namespace {

using P = tagGPosition2d;

// The buffer is not told which kind it holds, so callers must pass the matching kind code along
// with it.
tagGCurve2d LineBuffer(P a, P b) {
  tagGCurve2d c{};
  int st;
  G2dLineFromPoints(&c.line, &a, &b, &st);
  return c;
}

// The radius comes from start, and end gives only a direction. The arc runs counter-clockwise:
// centre (0, 0), start (1, 0) and end (-1, 0) give the upper half of the unit circle.
tagGCurve2d ArcBuffer(P centre, P start, P end) {
  tagGCurve2d c{};
  int st;
  G2dArcFromCenterStartEnd(&centre, &start, &end, &c.arc, &st);
  return c;
}

tagGCurve2d EllipseBuffer(P centre, double major, double minor, double angle) {
  tagGCurve2d c{};
  int st;
  G2dEllipseFromCenterAxes(&centre, major, minor, angle, &c.ellipse, &st);
  return c;
}

// A wavy cubic through n points; frees its arrays when done.
struct Wave {
  tagGCurve2d buffer{};
  // The benchmarks keep each Wave as a local, so its arrays outlive the timed loop and are freed
  // when the function returns.
  explicit Wave(int n, double phase) {
    std::vector<P> pts;
    // Points sit one unit apart in x from 0 to n − 1, with heights within ±2; phase shifts the
    // wave along x.
    for (int i = 0; i < n; ++i) pts.push_back({double(i), std::sin(i * 1.3 + phase) * 2.0});
    int st;
    G2dBsplineFromPoints(pts.data(), n, 4, &buffer.bspline, &st);
  }
  ~Wave() {
    int st;
    G2dBsplineFreeArrays(&buffer.bspline, &st);
  }
};

void RunIntersect(benchmark::State& state, tagGCurve2d* a, unsigned char ka, tagGCurve2d* b, unsigned char kb,
                  int bounded) {
  G2dCurveRef ra{a, ka}, rb{b, kb};
  // Sized for the largest possible answer and declared outside the loop, so the loop times the
  // intersection call and not the setup.
  P pts[G2D_MAX_INTERSECTIONS];
  double ta[G2D_MAX_INTERSECTIONS], tb[G2D_MAX_INTERSECTIONS];
  int count = 0, st = 0;
  for (auto _ : state) {
    G2dCurveCurveIntersect(&ra, &rb, bounded, &count, pts, ta, tb, &st);
    benchmark::DoNotOptimize(count);
  }
  // Reports the number of meeting points beside the time, so a change in the answer shows up with
  // a change in speed.
  state.counters["points"] = count;
}

void RunProject(benchmark::State& state, tagGCurve2d* c, unsigned char kind) {
  G2dCurveRef ref{c, kind};
  P probe{1.7, 3.1}, foot;
  double t = 0, d = 0;
  int st = 0;
  for (auto _ : state) {
    // The tiny step gives each call a new input, while a million iterations move the probe by only
    // 0.001.
    probe.x += 1e-9;
    G2dCurveNearestPoint(&ref, &probe, &t, &foot, &d, &st);
    benchmark::DoNotOptimize(foot);
  }
}

void BM_IntersectLineLine(benchmark::State& state) {
  tagGCurve2d a = LineBuffer({0, 0}, {4, 4}), b = LineBuffer({0, 4}, {4, 0});
  RunIntersect(state, &a, G2D_KIND_LINE, &b, G2D_KIND_LINE, 1);
}
void BM_IntersectLineArc(benchmark::State& state) {
  // The line cuts the half circle twice, at x = ±0.866.
  tagGCurve2d a = LineBuffer({-2, 0.5}, {2, 0.5}), b = ArcBuffer({0, 0}, {1, 0}, {-1, 0});
  RunIntersect(state, &a, G2D_KIND_LINE, &b, G2D_KIND_ARC, 1);
}
void BM_IntersectLineArcTangent(benchmark::State& state) {
  // At height 1 the line only touches the circle, at (0, 1), where two crossings merge into one.
  tagGCurve2d a = LineBuffer({-2, 1}, {2, 1}), b = ArcBuffer({0, 0}, {1, 0}, {-1, 0});
  RunIntersect(state, &a, G2D_KIND_LINE, &b, G2D_KIND_ARC, 0);
}
void BM_IntersectArcArc(benchmark::State& state) {
  // The full circles cross at about (-0.82, 1.82) and (1.82, -0.82), but only the first lies on
  // both arcs.
  tagGCurve2d a = ArcBuffer({0, 0}, {2, 0}, {-2, 0}), b = ArcBuffer({1, 1}, {3, 1}, {1, -1});
  RunIntersect(state, &a, G2D_KIND_ARC, &b, G2D_KIND_ARC, 1);
}
void BM_IntersectEllipseEllipse(benchmark::State& state) {
  // The two long ellipses cross like a plus sign, which gives four meeting points.
  tagGCurve2d a = EllipseBuffer({0, 0}, 6, 2, 0), b = EllipseBuffer({0.5, 0}, 6, 2, 1.2);
  RunIntersect(state, &a, G2D_KIND_ELLIPSE, &b, G2D_KIND_ELLIPSE, 1);
}
void BM_IntersectBsplineLine(benchmark::State& state) {
  Wave w(static_cast<int>(state.range(0)), 0.0);
  // The line overhangs the wave by one unit at each end, so it spans every oscillation at any
  // size.
  tagGCurve2d l = LineBuffer({-1, 0.3}, {double(state.range(0)), 0.3});
  RunIntersect(state, &w.buffer, G2D_KIND_BSPLINE, &l, G2D_KIND_LINE, 1);
}
void BM_IntersectBsplineArc(benchmark::State& state) {
  Wave w(static_cast<int>(state.range(0)), 0.0);
  // The arc covers x from 1 to 7 whatever the size, so with 64 points most of the wave lies far
  // from it.
  tagGCurve2d a = ArcBuffer({4, 0}, {7, 0}, {1, 0});
  RunIntersect(state, &w.buffer, G2D_KIND_BSPLINE, &a, G2D_KIND_ARC, 0);
}
void BM_IntersectBsplineBspline(benchmark::State& state) {
  // Both waves share their x range and differ in phase, so they cross repeatedly along their
  // length.
  Wave a(static_cast<int>(state.range(0)), 0.0), b(static_cast<int>(state.range(0)), 1.0);
  RunIntersect(state, &a.buffer, G2D_KIND_BSPLINE, &b.buffer, G2D_KIND_BSPLINE, 1);
}
void BM_ProjectLine(benchmark::State& state) {
  tagGCurve2d c = LineBuffer({0, 0}, {4, 4});
  RunProject(state, &c, G2D_KIND_LINE);
}
void BM_ProjectArc(benchmark::State& state) {
  tagGCurve2d c = ArcBuffer({0, 0}, {2, 0}, {-2, 0});
  RunProject(state, &c, G2D_KIND_ARC);
}
void BM_ProjectEllipse(benchmark::State& state) {
  tagGCurve2d c = EllipseBuffer({0, 0}, 6, 2, 0.4);
  RunProject(state, &c, G2D_KIND_ELLIPSE);
}
void BM_ProjectBspline(benchmark::State& state) {
  Wave w(static_cast<int>(state.range(0)), 0.0);
  RunProject(state, &w.buffer, G2D_KIND_BSPLINE);
}

// A zigzag of n connected lines: the list built, walked, measured from the pointer and offset.
void BM_ChainOffsetOfConnectedLines(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<tagGCurve2d> lines;
  for (int i = 0; i < n; ++i) lines.push_back(LineBuffer({double(i), double(i % 2)}, {double(i + 1), double((i + 1) % 2)}));
  std::vector<G2dCurveRef> refs;
  // References point into lines, so they are taken only once it has stopped growing; a later
  // push_back could move the records.
  for (tagGCurve2d& line : lines) refs.push_back({&line, G2D_KIND_LINE});
  // Four consecutive slices of n ints serve as the chain starts, order, reversed and joined
  // outputs of G2dChainOrder.
  std::vector<int> arrays(4 * n + 4), sourceIndex(2 * n + 2);
  const P pointer{n / 2.0, 3.0};
  for (auto _ : state) {
    G2dCurveList list{}, result{};
    int connected = 0, chains = 0, closed = 0, st = 0;
    G2dChainFromCurves(n, refs.data(), &connected, &list, &st);
    G2dChainOrder(n, list.curves, &chains, arrays.data(), arrays.data() + n, arrays.data() + 2 * n,
                  arrays.data() + 3 * n, &st);
    P foot{}, normal{};
    double d = 0;
    G2dChainOffset(&list, &pointer, &foot, &normal, &d, &st);
    // Both d and normal are signed toward the chain's left, so their product leads to the
    // pointer's side whether it lies left or right.
    const P side{foot.x + d * normal.x, foot.y + d * normal.y};
    // Segments are 1.41 long and meet at right angles, so an inside corner trims only 0.25 from
    // each and no piece collapses.
    const double distance = 0.25;
    G2dOffsetCurveList(&list, &side, &distance, &closed, &result, sourceIndex.data(), &st);
    // Read before the frees below overwrite st. SkipWithError does not leave the loop body, so
    // both lists are still freed.
    if (st != 0) state.SkipWithError("offset failed");
    G2dChainFree(&result, &st);
    G2dChainFree(&list, &st);
  }
}

}  // namespace

BENCHMARK(BM_IntersectLineLine);
BENCHMARK(BM_IntersectLineArc);
BENCHMARK(BM_IntersectLineArcTangent);
BENCHMARK(BM_IntersectArcArc);
BENCHMARK(BM_IntersectEllipseEllipse);
// The sizes arrive as state.range(0), the number of points the wave passes through.
BENCHMARK(BM_IntersectBsplineLine)->Apply(benchsupport::Sizes<8, 64>);
BENCHMARK(BM_IntersectBsplineArc)->Apply(benchsupport::Sizes<8, 64>);
BENCHMARK(BM_IntersectBsplineBspline)->Apply(benchsupport::Sizes<8, 64>);
BENCHMARK(BM_ProjectLine);
BENCHMARK(BM_ProjectArc);
BENCHMARK(BM_ChainOffsetOfConnectedLines)->Unit(benchmark::kMillisecond)->Apply(benchsupport::Sizes<10, 100, 1000>);
BENCHMARK(BM_ProjectEllipse);
BENCHMARK(BM_ProjectBspline)->Apply(benchsupport::Sizes<8, 64>);
