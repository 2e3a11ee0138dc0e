// One sensed pointer move - locate under the pointer, sense, move the line's end and solve
// it under its temporary relationships - in drawings of 1k, 10k and 100k lines of the same
// density. Candidates come from the view's spatial index, so the cost stays level as the
// drawing grows.
#include <cmath>
#include <random>

#include <benchmark/benchmark.h>

#include "benchsupport/sizes.h"
#include "drawcore/application.h"
#include "drawcore/document.h"
#include "drawcore/elements/line.h"
#include "drawcore/views/view.h"
#include "planar/lines.h"
#include "verbframe/kalconstrainthelper.h"
#include "verbframe/kalsmhelper.h"
#include "win/host.h"

namespace {

drawcore::Line* MakeLine(double x0, double y0, double x1, double y1) {
  G2dLine record{};
  tagGPosition2d a{x0, y0}, b{x1, y1};
  int status = 0;
  G2dLineFromPoints(&record, &a, &b, &status);
  return drawcore::Line::Create(record);
}

// count short lines scattered over a square whose side grows with the count (10 units of
// area per line), and a view of it.
struct Drawing {
  explicit Drawing(int count) {
    win::Host::Reset({});
    drawcore::Application::Reset();
    document = drawcore::Application::Get().NewDocument(L"Bench");
    side = std::sqrt(10.0 * count);
    std::mt19937 random(7);
    std::uniform_real_distribution<double> at(0.0, side), step(-2.0, 2.0);
    for (int i = 0; i < count; ++i) {
      const double x = at(random), y = at(random);
      drawcore::Line* line = MakeLine(x, y, x + step(random), y + step(random) + 0.5);
      document->AddMember(document->Root(), line);
      line->Release();
    }
    document->Undo().Clear();
    view = drawcore::View::Create(document, 800, 600, 0.05, 0.0, 0.0);
  }
  ~Drawing() {
    view->Close();
    view->Release();
    drawcore::Application::Reset();
  }
  drawcore::Document* document = nullptr;
  drawcore::View* view = nullptr;
  double side = 0.0;
};

void BM_SensedPointerMove(benchmark::State& state) {
  Drawing drawing(static_cast<int>(state.range(0)));
  IUnknown* view = drawing.view->Identity();
  IUnknown* document = drawing.document->Identity();
  KalSMHelper sensing;
  sensing.AddConstraintClass(solvekit::CLSID_SensedRelation0);
  sensing.AddConstraintClass(solvekit::CLSID_SensedRelation4);
  KalConstraintHelper end;
  const double middle = drawing.side / 2;
  tagGPosition2d start{middle, middle};
  sensing.Evaluate(view, document, &start, nullptr, -1);
  drawcore::Line* line = MakeLine(start.x, start.y, start.x + 1, start.y);
  sensing.SetTarget(line->Identity());
  ULONG fixed = 0, length = 0;
  sensing.AddTempConstraint(solvekit::kTempFixed, line->Identity(), 0, &fixed);
  sensing.AddTempConstraint(solvekit::kTempLength, line->Identity(), -1, 5.0, &length);
  std::mt19937 random(11);
  std::uniform_real_distribution<double> near(-8.0, 8.0);
  for (auto _ : state) {
    tagGPosition2d pointer{middle + near(random), middle + near(random)};
    const POINT device = drawing.view->Transform().ModelToDevice(pointer.x, pointer.y);
    sensing.Locate(view, device, 1);
    benchmark::DoNotOptimize(sensing.Evaluate(view, document, &pointer, &end, 1));
  }
  sensing.Clear();
  end.Release();
  sensing.Initialize();
  line->Release();
}
BENCHMARK(BM_SensedPointerMove)->Apply(benchsupport::Sizes<1000, 10000, 100000>)->Unit(benchmark::kMicrosecond);

}  // namespace
