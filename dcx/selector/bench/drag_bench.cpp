// The select tool under the pointer in drawings of 1k, 10k and 100k short segments (a fine
// grid of 3-unit segments every 2 units): hovering (highlight and key-point sensing), a move of
// a rigid drag of ten selected segments and a move of a solved drag of a segment connected to
// another must not follow the drawing's size.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "benchsupport/sizes.h"
#include "com/ref.h"
#include "drawcore/bench/crossing_grid.h"
#include "drawcore/bench/placed_line.h"
#include "drawcore/document.h"
#include "drawcore/elements/line_string.h"
#include "drawcore/eng.h"
#include "drawcore/select_set.h"
#include "drawcore/views/commandmanager.h"
#include "shell/bench/chainedrectangles.h"
#include "shell/session.h"
#include "solvekit/solvekit.h"

namespace {

using drawcore::bench::AddLine;

VEX_IID(CLSID_SelectToolBench, 958848A0-10A2-11D0-A1EE-08003643D602);

std::unique_ptr<shell::Session> GridSession(benchmark::State& state) {
  const char* folder = std::getenv("VEX_MODULES_DIR");
  auto session = std::make_unique<shell::Session>(shell::SessionOptions{folder ? folder : "", {}});
  session->RegisterModules();
  session->SetView({800, 600, 0.05, 0.0, 0.0});  // 40 x 30 units of the grid
  drawcore::bench::AddCrossingGrid(session->Document(), static_cast<int>(state.range(0)));
  if (session->Commands()->SetIdleCommand(CLSID_SelectToolBench) != S_OK) state.SkipWithError("no select tool");
  session->Pump();
  return session;
}

LONG SelectedCount(shell::Session& session) {
  LONG count = 0;
  session.Document()->Selection()->GetCount(&count);
  return count;
}

void Label(benchmark::State& state, shell::Session& session) {
  state.SetLabel(std::to_string(session.Document()->Elements().size()) + " elements");
}

void BM_SelectHover(benchmark::State& state) {
  auto session = GridSession(state);
  bool on = false;
  for (auto _ : state) {
    on = !on;
    session->Move(on ? 10.5 : 11.0, on ? 11.0 : 12.0);  // along a segment, then onto a key point
  }
  Label(state, *session);
}
BENCHMARK(BM_SelectHover)->Apply(benchsupport::Sizes<1000, 10000, 100000>)->Unit(benchmark::kMicrosecond);

// Ten segments fenced, then dragged to and fro as a rigid picture.
void BM_RigidDragMove(benchmark::State& state) {
  auto session = GridSession(state);
  drawcore::Line* line = AddLine(session->Document(), {30.5, 20.5}, {32.5, 20.5});
  session->Drag(29.9, 19.9, 35.2, 21.2, 4);  // the new segment and the grid's around it
  session->Press(31.5, 20.5);
  session->Move(31.8, 20.8);
  bool on = false;
  for (auto _ : state) {
    on = !on;
    session->Move(on ? 32.0 : 32.3, on ? 19.7 : 20.0);  // where nothing is sensed
  }
  session->Release(32.3, 20.0);
  tagGPosition2d start{};
  line->GetStartPoint(&start.x, &start.y);
  if (SelectedCount(*session) != 3 || std::abs(start.x - 31.3) > 1e-6 || std::abs(start.y - 20.0) > 1e-6)
    state.SkipWithError("the selection did not follow the pointer");
  Label(state, *session);
}
BENCHMARK(BM_RigidDragMove)->Apply(benchsupport::Sizes<1000, 10000, 100000>)->Unit(benchmark::kMicrosecond);

// A segment apart from the grid, connected to another: every move is solved.
void BM_SolvedDragMove(benchmark::State& state) {
  auto session = GridSession(state);
  drawcore::Line* dragged = AddLine(session->Document(), {10.5, 27.5}, {12.5, 27.5});
  drawcore::Line* partner = AddLine(session->Document(), {12.5, 27.5}, {13.5, 28.5});
  RelAddConnectPoints(dragged->Identity(), 1, partner->Identity(), 0, nullptr, nullptr, 0);
  session->Click(11.5, 27.5);
  session->Press(11.5, 27.5);
  session->Move(11.9, 27.9);
  bool on = false;
  for (auto _ : state) {
    on = !on;
    session->Move(on ? 12.2 : 11.9, on ? 28.3 : 27.9);  // where nothing but the segment is sensed
  }
  session->Release(11.9, 27.9);
  tagGPosition2d end{}, follower{};
  dragged->GetEndPoint(&end.x, &end.y);
  partner->GetStartPoint(&follower.x, &follower.y);
  if (std::abs(end.y - 27.9) > 1e-6 || std::hypot(end.x - follower.x, end.y - follower.y) > 1e-6)
    state.SkipWithError("the partner did not follow the solved drag");
  Label(state, *session);
}
BENCHMARK(BM_SolvedDragMove)->Apply(benchsupport::Sizes<1000, 10000, 100000>)->Unit(benchmark::kMicrosecond);

// A drag of a line in a chain of 10, 100 and 1,000 rectangles (shell/bench/chainedrectangles.h),
// pressed, moved and released as a script plays them: the line is the top of the middle
// rectangle, and the whole chain follows it up and down. The time is a pointer move's.
void BM_ChainedRectanglesDragMove(benchmark::State& state) {
  const char* folder = std::getenv("VEX_MODULES_DIR");
  auto session = std::make_unique<shell::Session>(shell::SessionOptions{folder ? folder : "", {}});
  session->RegisterModules();
  using Chain = shell::bench::ChainedRectangles;
  const auto count = static_cast<int>(state.range(0));
  const double x = (count / 2) * Chain::kPitch + Chain::kWidth / 2, y = Chain::kHeight;  // the top line's middle
  session->SetView({800, 600, 0.1, x - 40.0, y - 30.0});
  const Chain chain = shell::bench::AddChainedRectangles(session->Document(), count, false);
  EngRecompute();
  session->Document()->Undo().Clear();
  if (session->Commands()->SetIdleCommand(CLSID_SelectToolBench) != S_OK) state.SkipWithError("no select tool");
  session->Pump();
  session->Click(x, y);
  session->Press(x, y);
  session->Move(x + 0.4, y + 0.4);
  bool on = false;
  for (auto _ : state) {
    on = !on;
    session->Move(x + (on ? 0.8 : 0.4), y + (on ? 0.8 : 0.4));  // where nothing but the line is sensed
  }
  session->Release(x + 0.4, y + 0.4);
  tagGPosition2d first{}, last{};
  chain.rectangles.front()[0]->GetStartPoint(&first.x, &first.y);
  chain.rectangles.back()[0]->GetStartPoint(&last.x, &last.y);
  if (SelectedCount(*session) != 1 || std::abs(first.y - 0.4) > 1e-6 || std::abs(last.y - 0.4) > 1e-6)
    state.SkipWithError("the chain did not follow the drag");
  state.SetLabel(std::to_string(count) + " rectangles");
}
BENCHMARK(BM_ChainedRectanglesDragMove)->Apply(benchsupport::Sizes<10, 100, 1000>)->Unit(benchmark::kMillisecond);

// A click on a line string of 100, 1,000 and 10,000 vertices (a zigzag across the view) and a
// click on empty space: the click senses the string's key points, one query a vertex.
void BM_ClickLineString(benchmark::State& state) {
  const char* folder = std::getenv("VEX_MODULES_DIR");
  auto session = std::make_unique<shell::Session>(shell::SessionOptions{folder ? folder : "", {}});
  session->RegisterModules();
  session->SetView({800, 600, 0.05, 0.0, 0.0});
  const auto count = static_cast<int>(state.range(0));
  std::vector<tagGPosition2d> vertices;
  for (int i = 0; i < count; ++i) vertices.push_back({2.0 + 36.0 * i / count, i % 2 == 0 ? 10.0 : 20.0});
  const auto string = com::Ref<drawcore::LineString>::Adopt(drawcore::LineString::Create(vertices, false));
  session->Document()->AddMember(session->Document()->Root(), string.get());
  if (session->Commands()->SetIdleCommand(CLSID_SelectToolBench) != S_OK) state.SkipWithError("no select tool");
  session->Pump();
  const tagGPosition2d on{vertices[0].x + (vertices[1].x - vertices[0].x) / 2, 15.0};
  for (auto _ : state) {
    session->Click(on.x, on.y);
    if (SelectedCount(*session) != 1) state.SkipWithError("the click missed the line string");
    session->Click(1.0, 28.0);
  }
  Label(state, *session);
}
BENCHMARK(BM_ClickLineString)->Apply(benchsupport::Sizes<100, 1000, 10000>)->Unit(benchmark::kMicrosecond);

}  // namespace
