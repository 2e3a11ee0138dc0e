// One pointer move while a line is being placed (sensing, evaluation, solve, dynamics and
// ribbon update) in drawings of 1k, 10k and 100k lines scattered over a large sheet. The
// spatial index does the finding, so the cost of a move must not follow the drawing's size.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <random>

#include "com/bstr.h"  // before the engine's command interfaces, which name BSTR
#include "drawcore/command_interfaces.h"
#include "drawcore/document.h"
#include "drawcore/elements/line.h"
#include "drawcore/views/commandmanager.h"
#include "planar/lines.h"
#include "shell/session.h"

namespace {

void FillDrawing(drawcore::Document* document, int count) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> coordinate(0.0, 10000.0), offset(-5.0, 5.0);
  for (int i = 0; i < count; ++i) {
    tagGPosition2d a{coordinate(random), coordinate(random)};
    tagGPosition2d b{a.x + offset(random), a.y + offset(random)};
    G2dLine record{};
    int status = 0;
    G2dLineFromPoints(&record, &a, &b, &status);
    drawcore::Line* line = drawcore::Line::Create(record);
    document->AddMember(document->Root(), line);
    line->Release();
  }
}

void BM_LinePlacementMove(benchmark::State& state) {
  const char* folder = std::getenv("VEX_MODULES_DIR");
  shell::Session session(shell::SessionOptions{folder ? folder : "", {}});
  session.RegisterModules();
  session.SetView({800, 600, 0.1, 5000.0, 5000.0});
  FillDrawing(session.Document(), static_cast<int>(state.range(0)));
  std::string error;
  if (!session.Start("Line_Command", "", &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  IVexCommand* command = session.Commands()->ActiveCommand();
  session.Click(5010.0, 5010.0);
  bool odd = false;
  for (auto _ : state) {
    odd = !odd;
    session.Move(odd ? 5040.0 : 5041.0, odd ? 5030.0 : 5031.5);
    command->OnIdle(nullptr);
  }
  state.SetLabel(std::to_string(session.Document()->Elements().size()) + " elements");
}
BENCHMARK(BM_LinePlacementMove)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
