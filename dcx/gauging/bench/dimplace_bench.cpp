// One pointer move while a distance dimension follows the pointer (hover locate, sensing,
// the dimension moved and highlighted) and one while the first element is being located, in
// drawings of 1k, 10k and 100k short segments: the cost must not follow the drawing's size.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "benchsupport/sizes.h"
#include "drawcore/bench/placed_line.h"
#include "drawcore/document.h"
#include "shell/bench/linessession.h"
#include "shell/bench/pointersweep.h"
#include "shell/session.h"

namespace {

using drawcore::bench::AddLine;

// Horizontal segments, count in all, 3 units long, in rows 2 units apart.
void AddDimensionRows(drawcore::Document* document, int count) {
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
  for (int n = 0; n < count; ++n) {
    const int i = n % side, j = n / side;
    AddLine(document, {4.0 * i, 2.0 * j}, {4.0 * i + 3.0, 2.0 * j});
  }
}

std::unique_ptr<shell::Session> DimensionSession(benchmark::State& state) {
  auto session = shell::bench::ModulesSession(0.05);  // 40 x 30 units of the rows
  AddDimensionRows(session->Document(), static_cast<int>(state.range(0)));
  std::string error;
  if (!session->Start("Dim_Distance_Command", "", &error)) state.SkipWithError(error.c_str());
  return session;
}

void BM_DimensionLocateMove(benchmark::State& state) {
  auto session = DimensionSession(state);
  shell::bench::TimePointerBetween(state, *session, {5.5, 2.0}, {6.5, 3.0});  // on a segment, then between rows
}
BENCHMARK(BM_DimensionLocateMove)->Apply(benchsupport::Sizes<1000, 10000, 100000>)->Unit(benchmark::kMicrosecond);

void BM_DimensionFollowsPointer(benchmark::State& state) {
  auto session = DimensionSession(state);
  session->Click(5.5, 2.0);
  session->Click(5.5, 4.0);  // the distance between two rows follows the pointer now
  shell::bench::TimePointerBetween(state, *session, {9.0, 3.0}, {10.0, 3.5});
}
BENCHMARK(BM_DimensionFollowsPointer)->Apply(benchsupport::Sizes<1000, 10000, 100000>)->Unit(benchmark::kMicrosecond);

}  // namespace
