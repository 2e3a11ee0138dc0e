// Placing the N-th line of one connected chain with the line command, and a pointer move
// while it is placed, for chains of 100 to 10,000 lines. Each placement relates the new line
// to the end of the chain only: its cost must not grow with the chain behind it.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>
#include <string>

#include "benchsupport/sizes.h"
#include "drawcore/bench/placed_line.h"
#include "drawcore/document.h"
#include "drawcore/elements/line.h"
#include "drawcore/eng.h"
#include "shell/session.h"
#include "solvekit/solvekit.h"

namespace {

using drawcore::bench::AddLine;

constexpr double kChainViewX0 = 1000.0, kChainViewY0 = 1000.0;  // the view shows 80 x 60 units from here
const tagGPosition2d kChainEnd{kChainViewX0 + 10.0, kChainViewY0 + 30.0};

// A chain of count lines, each connected to the one before: a random walk far from the
// view, then one line into the view that ends at kChainEnd.
void AddChain(drawcore::Document* document, int count) {
  std::mt19937 random(11);
  std::uniform_real_distribution<double> step(-4.0, 4.0);
  tagGPosition2d at{0.0, 0.0};
  drawcore::Line* before = nullptr;
  for (int i = 0; i < count; ++i) {
    tagGPosition2d next = i + 1 == count ? kChainEnd : tagGPosition2d{at.x + step(random), at.y + step(random)};
    drawcore::Line* line = AddLine(document, at, next);
    if (before) RelAddConnectPoints(before->Identity(), 1, line->Identity(), 0, nullptr, nullptr, 0);
    before = line;
    at = next;
  }
  EngRecompute();
}

// A session whose document holds the chain, the line command started on the chain's end.
std::unique_ptr<shell::Session> ChainSession(benchmark::State& state) {
  const char* folder = std::getenv("VEX_MODULES_DIR");
  auto session = std::make_unique<shell::Session>(shell::SessionOptions{folder ? folder : "", {}});
  session->RegisterModules();
  session->SetView({800, 600, 0.1, kChainViewX0, kChainViewY0});
  AddChain(session->Document(), static_cast<int>(state.range(0)) - 1);
  std::string error;
  if (!session->Start("Line_Command", "", &error)) {
    state.SkipWithError(error.c_str());
    return nullptr;
  }
  session->Click(kChainEnd.x, kChainEnd.y);
  return session;
}

// The next point of a zigzag that leaves the chain's end to the right.
tagGPosition2d Zigzag(int step) {
  return {kChainEnd.x + 0.4 * (step + 1), kChainEnd.y + (step % 2 ? 2.5 : -2.5)};
}

void PlaceTheNthLineOfAChain(benchmark::State& state) {
  std::unique_ptr<shell::Session> session = ChainSession(state);
  if (!session) return;
  const size_t before = session->Document()->Elements().size();
  int step = 0;
  for (auto _ : state) {
    const tagGPosition2d p = Zigzag(step++);
    session->Move(p.x, p.y);
    session->Click(p.x, p.y);
  }
  const size_t placed = session->Document()->Elements().size() - before;
  if (placed < static_cast<size_t>(step)) state.SkipWithError("a click placed no line");
  if (solvekit::LastSolve(session->Document()->Identity()).status != solvekit::SolveStatus::Solved)
    state.SkipWithError("the chain did not solve");
}

void MovePointerWhilePlacingTheNthLine(benchmark::State& state) {
  std::unique_ptr<shell::Session> session = ChainSession(state);
  if (!session) return;
  bool odd = false;
  for (auto _ : state) {
    odd = !odd;
    const tagGPosition2d p = Zigzag(odd ? 0 : 1);
    session->Move(p.x, p.y);
  }
}

BENCHMARK(PlaceTheNthLineOfAChain)
    ->Apply(benchsupport::Sizes<100, 1000, 10000>)
    ->Iterations(100)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(MovePointerWhilePlacingTheNthLine)
    ->Apply(benchsupport::Sizes<100, 1000, 10000>)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
