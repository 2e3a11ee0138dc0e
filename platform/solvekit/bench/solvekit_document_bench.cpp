// A drawing of many independent rectangles in a document: re-solving after one rectangle
// was edited touches only that rectangle's component, whatever the drawing's size.
#include <benchmark/benchmark.h>

#include "benchsupport/sizes.h"
#include "drawcore/application.h"
#include "drawcore/bench/placed_line.h"
#include "drawcore/document.h"
#include "drawcore/elements/dimension.h"
#include "drawcore/elements/line.h"
#include "drawcore/eng.h"
#include "planar/lines.h"
#include "rectangle_scene.h"
#include "solvekit/solvekit.h"
#include "win/host.h"

namespace solvekit::bench {
namespace {

// The rectangles as lines with connect, horizontal and vertical relationships and driving
// length dimensions; answers the first line of each.
std::vector<drawcore::Line*> Populate(drawcore::Document* document, const RectangleScene& scene) {
  std::vector<drawcore::Line*> first;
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
    first.push_back(l[0]);
  }
  return first;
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

BENCHMARK(ResolveAfterEditingOneRectangle)->Apply(benchsupport::Sizes<100, 10000>)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace solvekit::bench
