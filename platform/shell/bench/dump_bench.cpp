// Writing the session's JSON dump of a drawing of 100k elements (lines, circles and
// points, some of them selected): the writer's cost per element.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "benchsupport/sizes.h"
#include "drawcore/document.h"
#include "drawcore/elements/circle.h"
#include "drawcore/elements/line.h"
#include "drawcore/elements/point.h"
#include "drawcore/select_set.h"
#include "planar/ellipses.h"
#include "planar/lines.h"
#include "shell/docwriter.h"
#include "shell/session.h"

namespace {

// Picks the kind from i modulo 3: line, circle, then point. The caller receives a reference it
// must release.
drawcore::Element* MakeElement(int i) {
  // A grid of 1000 per row, 3 units apart: i = 2005 stands at (15, 6) and, with remainder 1, is a
  // circle.
  const double x = (i % 1000) * 3.0, y = (i / 1000) * 3.0;
  int status = 0;
  tagGPosition2d a{x, y}, b{x + 2.0, y + 1.5};
  if (i % 3 == 0) {
    G2dLine line{};
    G2dLineFromPoints(&line, &a, &b, &status);
    return drawcore::Line::Create(line);
  }
  if (i % 3 == 1) {
    G2dEllipse circle{};
    // Two equal axes of 2.0 make the ellipse a circle.
    G2dEllipseFromCenterAxes(&a, 2.0, 2.0, 0, &circle, &status);
    return drawcore::Circle::Create(circle);
  }
  return drawcore::Point::Create(b);
}

// count elements placed in one step, every hundredth selected.
void Fill(shell::Session& session, int count) {
  drawcore::Document* document = session.Document();
  document->Undo().BeginGroup(12493, L"Place");
  for (int i = 0; i < count; ++i) {
    drawcore::Element* element = MakeElement(i);
    document->AddMember(document->Root(), element);
    // With 1000 elements this selects 10, starting with the first.
    if (i % 100 == 0) document->Selection()->Add(element->Identity());
    // Gives up the reference from MakeElement, last because the selection step above still uses
    // the pointer.
    element->Release();
  }
  document->Undo().EndGroup(false);
}

void BM_WriteDump(benchmark::State& state) {
  shell::Session session({std::filesystem::temp_directory_path(), {}});
  // Filled before the loop, so building the drawing is not timed.
  Fill(session, static_cast<int>(state.range(0)));
  size_t bytes = 0;
  for (auto _ : state) {
    std::string dump = shell::DocumentJson(session);
    bytes = dump.size();
    // Keeps the compiler from dropping a dump whose text nobody reads.
    benchmark::DoNotOptimize(dump);
  }
  // Counts elements rather than dumps, so the reported rate is per element.
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.counters["bytes"] = static_cast<double>(bytes);
}
// The dump as the session writes it: streamed into a file beside the target.
void BM_WriteDumpFile(benchmark::State& state) {
  shell::Session session({std::filesystem::temp_directory_path(), {}});
  Fill(session, static_cast<int>(state.range(0)));
  // Every iteration writes to this same path, so a single remove after the loop is enough.
  const auto file = std::filesystem::temp_directory_path() / "dump_bench.json";
  std::string error;
  for (auto _ : state)
    if (!session.Dump(file, &error)) state.SkipWithError(error.c_str());
  std::filesystem::remove(file);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WriteDumpFile)->Apply(benchsupport::Sizes<1'000, 100'000>)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_WriteDump)->Apply(benchsupport::Sizes<1'000, 100'000>)->Unit(benchmark::kMillisecond);

}  // namespace
