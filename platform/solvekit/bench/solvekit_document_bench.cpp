// A drawing of many independent rectangles in a document: re-solving after one rectangle
// was edited touches only that rectangle's component, whatever the drawing's size.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include <sys/resource.h>

#include "benchsupport/sizes.h"
#include "drawcore/application.h"
#include "drawcore/bench/placed_line.h"
#include "drawcore/document.h"
#include "drawcore/elements/dimension.h"
#include "drawcore/elements/line.h"
#include "drawcore/elements/parametric.h"
#include "drawcore/eng.h"
#include "planar/lines.h"
#include "rectangle_scene.h"
#include "solvekit/solvekit.h"
#include "solvekit/temp_relationship_set.h"
#include "win/host.h"

namespace solvekit::bench {
namespace {

// The rectangles as lines with connect, horizontal and vertical relationships and driving
// length dimensions; answers the first line of each.
std::vector<drawcore::Line*> Populate(drawcore::Document* document, const RectangleScene& scene) {
  std::vector<drawcore::Line*> first;
  drawcore::Line* before = nullptr;
  for (const auto& rect : scene.lines) {
    drawcore::Line* l[4];
    for (int k = 0; k < 4; ++k) l[k] = drawcore::bench::AddLine(document, {rect[k][0], rect[k][1]}, {rect[k][2], rect[k][3]});
    for (int k = 0; k < 4; ++k) RelAddConnectPoints(l[k]->Identity(), 1, l[(k + 1) % 4]->Identity(), 0, nullptr, nullptr, 0);
    for (int k = 0; k < 4; ++k)
      CreateRelationship({k % 2 ? RelKind::Vertical : RelKind::Horizontal, {{l[k]->Identity(), -1}}}, nullptr);
    for (int k = 0; k < 2; ++k) {
      auto* dimension = drawcore::Dimension::Create(drawcore::Dimension::Type::LineLength, l[k]->Identity());
      document->AddMember(document->Root(), dimension);
      dimension->SetValue(k == 0 ? RectangleScene::kWidth : RectangleScene::kHeight);
      dimension->Release();
    }
    if (scene.chained && before) {
      CreateRelationship({RelKind::HorizontalPoints, {{before->Identity(), 0}, {l[0]->Identity(), 0}}}, nullptr);
      CreateRelationship({RelKind::Length, {{before->Identity(), 0}, {l[0]->Identity(), 0}}, RectangleScene::kPitch},
                         nullptr);
    }
    before = l[0];
    first.push_back(l[0]);
  }
  return first;
}

// Every solved parameter of the drawing, bit for bit, as one FNV-1a hash: the same in two
// builds when both solve to the same bits.
std::string ParameterHash(drawcore::Document* document) {
  uint64_t hash = 14695981039346656037ull;
  for (drawcore::Element* element : document->Elements()) {
    drawcore::Parametric* parametric = drawcore::Parametric::Of(element->Identity());
    if (!parametric) continue;
    for (double value : parametric->Parameters()) {
      uint64_t bits = 0;
      std::memcpy(&bits, &value, sizeof bits);
      hash = (hash ^ bits) * 1099511628211ull;
    }
  }
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

// The page faults of this process so far: a first solve's fresh memory, counted.
long MinorFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

void ResolveAfterEditingOneRectangle(benchmark::State& state) {
  win::Host::Reset({});
  drawcore::Application::Reset();
  InstallEngineHooks();
  drawcore::Document* document = drawcore::Application::Get().NewDocument(L"Rectangles");
  const RectangleScene scene(static_cast<int>(state.range(0)), false);
  std::vector<drawcore::Line*> first = Populate(document, scene);
  EngRecompute();
  drawcore::Line* edited = first[first.size() / 2];
  double y = 0.0;
  int components = 0;
  const auto edit = [&] {
    double x0, y0;
    edited->GetStartPoint(&x0, &y0);
    edited->SetStartPoint(x0, y0 + 0.25);
    EngRecompute();
  };
  for (int i = 0; i < 20; ++i) edit();
  state.SetLabel("parameters " + ParameterHash(document));
  for (auto _ : state) {
    double x0, y0;
    edited->GetStartPoint(&x0, &y0);
    y += 0.25;
    edited->SetStartPoint(x0, y0 + 0.25);  // the rectangle's corner moved up
    EngRecompute();
    components = LastSolve(document->Identity()).componentsSolved;
  }
  state.counters["components_solved"] = components;
  if (LastSolve(document->Identity()).status != SolveStatus::Solved) state.SkipWithError("the rectangle did not solve");
  drawcore::Application::Reset();
}

// A corner of the middle rectangle of a chain dragged as the select tool drags a handle: at
// every pointer move the key point goes to the pointer, held there, and the document solves.
void DragACornerInChainedRectangles(benchmark::State& state) {
  win::Host::Reset({});
  drawcore::Application::Reset();
  InstallEngineHooks();
  drawcore::Document* document = drawcore::Application::Get().NewDocument(L"Rectangles");
  const RectangleScene scene(static_cast<int>(state.range(0)), true);
  std::vector<drawcore::Line*> first = Populate(document, scene);
  EngRecompute();
  drawcore::Line* dragged = first[first.size() / 2];  // its start is the rectangle's first corner
  TempRelationshipSet holds(document->Identity());
  ULONG held = 0;
  holds.AddFixed(dragged->Identity(), 0, nullptr, &held);
  double x = 0, y = 0;
  dragged->GetStartPoint(&x, &y);
  bool solved = true;
  int step = 0;
  const auto move = [&] {
    const double dx = (step++ % 2 ? -0.25 : 0.4);
    x += dx;
    y += dx / 2;
    dragged->SetKeyPoint(0, x, y, 0.0);
    EngRecompute();
    solved = LastSolve(document->Identity()).status == SolveStatus::Solved && solved;
  };
  for (int i = 0; i < 20; ++i) move();
  state.SetLabel("parameters " + ParameterHash(document));
  for (auto _ : state) move();
  if (!solved) state.SkipWithError("a step did not solve");
  holds.Clear();
  document->Undo().Clear();
  drawcore::Application::Reset();
}

// The first solve of a chain of rectangles drawn into a document, every corner off its place:
// the relationships gathered from the document, built, solved and written back.
void SolveChainedRectanglesInADocument(benchmark::State& state) {
  const RectangleScene scene(static_cast<int>(state.range(0)), true);
  bool solved = true;
  long pageFaults = 0;
  for (auto _ : state) {
    state.PauseTiming();
    win::Host::Reset({});
    drawcore::Application::Reset();
    InstallEngineHooks();
    drawcore::Document* document = drawcore::Application::Get().NewDocument(L"Rectangles");
    Populate(document, scene);
    state.ResumeTiming();
    const long faultsBefore = MinorFaults();
    EngRecompute();
    pageFaults += MinorFaults() - faultsBefore;
    solved = LastSolve(document->Identity()).status == SolveStatus::Solved && solved;
    state.PauseTiming();
    state.SetLabel("parameters " + ParameterHash(document));
    document->Undo().Clear();
    drawcore::Application::Reset();
    state.ResumeTiming();
  }
  if (!solved) state.SkipWithError("the chain did not solve");
  state.counters["page_faults"] = benchmark::Counter(static_cast<double>(pageFaults), benchmark::Counter::kAvgIterations);
}

BENCHMARK(SolveChainedRectanglesInADocument)
    ->Apply(benchsupport::Sizes<100, 1000, 10000>)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(DragACornerInChainedRectangles)->Apply(benchsupport::Sizes<100, 1000>)->Unit(benchmark::kMillisecond);
BENCHMARK(ResolveAfterEditingOneRectangle)->Apply(benchsupport::Sizes<100, 10000>)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace solvekit::bench
