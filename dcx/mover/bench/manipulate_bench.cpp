// The manipulation commands in drawings of growing size: one pointer move while ten selected
// elements follow it (only the shown transform changes, nothing is solved) must not follow
// the drawing's size; deleting a tenth of the drawing as one step, and taking it back, follows
// the number deleted.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "benchsupport/placed_line.h"
#include "benchsupport/sizes.h"
#include "drawcore/document.h"
#include "drawcore/select_set.h"
#include "shell/session.h"

namespace {

using benchsupport::AddLine;

// count short lines in rows of 100, two units apart; the lines in the order made.
std::vector<drawcore::Line*> AddRows(drawcore::Document* document, int count) {
  std::vector<drawcore::Line*> lines;
  lines.reserve(count);
  for (int n = 0; n < count; ++n) {
    const double x = 2.0 * (n % 100), y = 2.0 * (n / 100);
    lines.push_back(AddLine(document, {x, y}, {x + 1.0, y}));
  }
  return lines;
}

std::unique_ptr<shell::Session> RowsSession(int count, std::vector<drawcore::Line*>* lines) {
  const char* folder = std::getenv("VEX_MODULES_DIR");
  auto session = std::make_unique<shell::Session>(shell::SessionOptions{folder ? folder : "", {}});
  session->RegisterModules();
  session->SetView({800, 600, 0.1, 0.0, 0.0});
  *lines = AddRows(session->Document(), count);
  return session;
}

void BM_MovePointerWithTenSelected(benchmark::State& state) {
  std::vector<drawcore::Line*> lines;
  auto session = RowsSession(static_cast<int>(state.range(0)), &lines);
  for (int n = 0; n < 10; ++n) session->Document()->Selection()->Add(lines[n]->Identity());
  std::string error;
  if (!session->Start("Move_Command", "", &error)) state.SkipWithError(error.c_str());
  session->Move(1.0, 1.0);
  session->Click(1.0, 1.0);
  bool on = false;
  for (auto _ : state) {
    on = !on;
    session->Move(on ? 30.0 : 31.0, on ? 40.0 : 41.0);
  }
  state.SetLabel(std::to_string(session->Document()->Elements().size()) + " elements");
}
BENCHMARK(BM_MovePointerWithTenSelected)
    ->Apply(benchsupport::Sizes<1000, 10000, 100000>)
    ->Unit(benchmark::kMicrosecond);

// One run of the delete command on a tenth of the drawing, then its step taken back.
void BM_DeleteATenthAndUndo(benchmark::State& state) {
  std::vector<drawcore::Line*> lines;
  auto session = RowsSession(static_cast<int>(state.range(0)), &lines);
  const size_t deleted = lines.size() / 10;
  std::string error;
  for (auto _ : state) {
    state.PauseTiming();
    for (size_t n = 0; n < deleted; ++n) session->Document()->Selection()->Add(lines[n * 10]->Identity());
    state.ResumeTiming();
    const bool deletedOne = session->Start("Delete_Command", "", &error);
    session->Pump();
    if (!deletedOne || !session->Undo(1, &error)) {
      state.SkipWithError(error.c_str());
      break;
    }
  }
  state.SetLabel(std::to_string(deleted) + " of " + std::to_string(lines.size()) + " deleted");
}
BENCHMARK(BM_DeleteATenthAndUndo)->Apply(benchsupport::Sizes<10000, 100000>)->Unit(benchmark::kMillisecond);

}  // namespace
