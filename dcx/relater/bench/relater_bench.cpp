// The relationship commands in drawings of growing size made of independent pieces: two
// lines meeting at a corner, joined there by a connect. A hovering pointer and a pause over
// the corner (where the tangent command also locates the connect) look only at what lies
// under the pointer; applying one relationship solves only the piece it joins. None of them
// may follow the drawing's size.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "benchsupport/sizes.h"
#include "drawcore/bench/placed_line.h"
#include "drawcore/document.h"
#include "drawcore/eng.h"
#include "shell/session.h"
#include "solvekit/solvekit.h"

namespace {

// Pieces in rows of 100, two units apart: a line of length 1 along x from (x, y) and one of
// length 0.5 up from its end, connected there.
constexpr double kRelaterPieceStep = 2.0;

tagGPosition2d RelaterCorner(int piece) {
  return {kRelaterPieceStep * (piece % 100) + 1.0, kRelaterPieceStep * (piece / 100)};
}

// A session whose drawing holds elementCount elements (half as many connects), with the
// command running.
std::unique_ptr<shell::Session> RelaterPiecesSession(int elementCount, const char* command, benchmark::State& state) {
  const char* folder = std::getenv("VEX_MODULES_DIR");
  auto session = std::make_unique<shell::Session>(shell::SessionOptions{folder ? folder : "", {}});
  session->RegisterModules();
  session->SetView({800, 600, 0.1, 0.0, 0.0});
  drawcore::Document* document = session->Document();
  for (int piece = 0; piece < elementCount / 2; ++piece) {
    const tagGPosition2d corner = RelaterCorner(piece);
    drawcore::Line* along = drawcore::bench::AddLine(document, {corner.x - 1.0, corner.y}, corner);
    drawcore::Line* up = drawcore::bench::AddLine(document, corner, {corner.x, corner.y + 0.5});
    if (FAILED(RelAddConnectPoints(along->Identity(), 1, up->Identity(), 0, nullptr, nullptr, 0)))
      state.SkipWithError("a piece could not be connected");
  }
  // The drawing as a user finds it: solved once, so the timed runs solve only what they change.
  if (FAILED(EngRecompute())) state.SkipWithError("the drawing could not be solved");
  document->Undo().Clear();
  std::string error;
  if (!session->Start(command, "", &error)) state.SkipWithError(error.c_str());
  state.SetLabel(std::to_string(document->Elements().size()) + " elements");
  return session;
}

// The pointer goes back and forth between a corner (two lines and their connect under it)
// and the middle of another piece's line, highlighting what lies under it.
void BM_RelaterHover(benchmark::State& state) {
  auto session = RelaterPiecesSession(static_cast<int>(state.range(0)), "Tgt_Command", state);
  const tagGPosition2d corner = RelaterCorner(205), other = RelaterCorner(206);
  bool on = false;
  for (auto _ : state) {
    on = !on;
    session->Move(on ? corner.x : other.x - 0.5, on ? corner.y : other.y);
  }
}
BENCHMARK(BM_RelaterHover)->Apply(benchsupport::Sizes<1000, 10000, 100000>)->Unit(benchmark::kMicrosecond);

// A move and then a pause over a corner: the pause locate counts the lines and the connect
// there and shows the multiple-hit cursor.
void BM_RelaterPause(benchmark::State& state) {
  auto session = RelaterPiecesSession(static_cast<int>(state.range(0)), "Tgt_Command", state);
  const tagGPosition2d a = RelaterCorner(205), b = RelaterCorner(206);
  bool on = false;
  for (auto _ : state) {
    on = !on;
    const tagGPosition2d corner = on ? a : b;
    session->Move(corner.x, corner.y);
    session->Wait(750);
  }
}
BENCHMARK(BM_RelaterPause)->Apply(benchsupport::Sizes<1000, 10000, 100000>)->Unit(benchmark::kMicrosecond);

// Two picks make one piece's lines equal, which the solve holds by lengthening the short
// one; undo (not timed) takes it back for the next round.
void BM_RelaterApplyOneRelationship(benchmark::State& state) {
  auto session = RelaterPiecesSession(static_cast<int>(state.range(0)), "Equ_Command", state);
  const tagGPosition2d corner = RelaterCorner(205);
  std::string error;
  for (auto _ : state) {
    session->Click(corner.x - 0.5, corner.y);
    session->Click(corner.x, corner.y + 0.25);
    state.PauseTiming();
    if (session->Document()->Undo().UndoSteps().empty()) state.SkipWithError("no relationship was made");
    if (!session->Undo(1, &error) || !session->Start("Equ_Command", "", &error)) state.SkipWithError(error.c_str());
    state.ResumeTiming();
  }
}
BENCHMARK(BM_RelaterApplyOneRelationship)
    ->Apply(benchsupport::Sizes<1000, 10000, 100000>)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
