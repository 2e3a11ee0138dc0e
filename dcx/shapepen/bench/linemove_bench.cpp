// One pointer move while a line is being placed (locate, sensing, evaluation and solve,
// the temporary line rebuilt, dynamics and the live ribbon values) in drawings of 1k, 10k
// and 100k lines. The neighbourhood of the pointer is the same in every drawing - a few
// lines whose key points the pointer snaps to - and the rest of the lines lie scattered
// over a large sheet away from it: the spatial index does the finding, so the cost of a
// move must not follow the drawing's size.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>

#include "benchsupport/sizes.h"
#include "com/bstr.h"  // before the engine's command interfaces, which name BSTR
#include "drawcore/bench/placed_line.h"
#include "drawcore/command_interfaces.h"
#include "drawcore/document.h"
#include "drawcore/elements/line.h"
#include "drawcore/views/commandmanager.h"
#include "shell/session.h"
#include "verbframe/vexribbon.h"

namespace {

using drawcore::bench::AddLine;

constexpr double kViewX0 = 5000.0, kViewY0 = 5000.0;  // the view shows 80 x 60 units from here
constexpr int kNeighbours = 40;
constexpr UINT kLengthField = 1008;

// Short lines around the working area, one of them ending where the pointer goes.
void AddNeighbourhood(drawcore::Document* document) {
  for (int i = 0; i < kNeighbours; ++i) {
    const double x = kViewX0 + 5 + (i % 8) * 9.0, y = kViewY0 + 5 + (i / 8) * 11.0;
    AddLine(document, {x, y}, {x + 3.0, y + 2.0});
  }
}

// Lines scattered over a 10000 x 10000 sheet, none of them in the view.
void AddScattered(drawcore::Document* document, int count) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> coordinate(0.0, 10000.0), offset(-5.0, 5.0);
  while (count > 0) {
    tagGPosition2d a{coordinate(random), coordinate(random)};
    if (std::abs(a.x - kViewX0 - 40) < 150 && std::abs(a.y - kViewY0 - 30) < 150) continue;
    AddLine(document, a, {a.x + offset(random), a.y + offset(random)});
    --count;
  }
}

void BM_LinePlacementMove(benchmark::State& state) {
  const char* folder = std::getenv("VEX_MODULES_DIR");
  shell::Session session(shell::SessionOptions{folder ? folder : "", {}});
  session.RegisterModules();
  session.SetView({800, 600, 0.1, kViewX0, kViewY0});
  AddNeighbourhood(session.Document());
  AddScattered(session.Document(), static_cast<int>(state.range(0)) - kNeighbours);
  std::string error;
  if (!session.Start("Line_Command", "", &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  session.Click(kViewX0 + 2.0, kViewY0 + 2.0);
  // The end of one neighbour (a key point to snap to) and a point near nothing.
  const tagGPosition2d snap{kViewX0 + 5 + 9.0 * 3 + 3.0, kViewY0 + 5 + 11.0 * 2 + 2.0};
  const tagGPosition2d free{kViewX0 + 41.0, kViewY0 + 31.5};
  bool odd = false;
  for (auto _ : state) {
    odd = !odd;
    const tagGPosition2d& p = odd ? snap : free;
    session.Move(p.x + (odd ? 0.1 : 0.0), p.y);  // Move idles the command: live values
  }
  // The last move went to the snapping point: the live length is that of the snapped line.
  double shown = 0.0;
  VexRibbon* ribbon = VexRibbon::AwakeWith(kLengthField);
  if (ribbon) ribbon->GetDoubleValue(kLengthField, &shown);
  const tagGPosition2d& last = odd ? snap : free;
  const double expected = std::hypot(last.x - kViewX0 - 2.0, last.y - kViewY0 - 2.0);
  if (!ribbon || std::abs(shown - expected) > 1e-6) state.SkipWithError("the move did not place the line's end");
  state.SetLabel(std::to_string(session.Document()->Elements().size()) + " elements");
}
BENCHMARK(BM_LinePlacementMove)->Apply(benchsupport::Sizes<1000, 10000, 100000>)->Unit(benchmark::kMicrosecond);

}  // namespace
