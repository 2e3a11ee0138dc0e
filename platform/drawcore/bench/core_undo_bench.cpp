// Undo steps record changes, not snapshots: a step that moves one element costs the same
// in a drawing of 10k or 100k elements, and a step that moves them all grows with them.
#include <benchmark/benchmark.h>

#include "../tests/core_segment.h"
#include "segment_drawing.h"
#include "benchsupport/sizes.h"
#include "drawcore/application.h"
#include "drawcore/document.h"
#include "win/host.h"

namespace {

using drawcore::testing::Segment;

void MoveStep(drawcore::Document* document, size_t first, size_t count, const tagGTransform3d& shift) {
  document->Undo().BeginGroup(1, L"Move");
  for (size_t i = first; i < first + count; ++i) document->Elements()[i]->Transform(&shift, 0);
  document->Undo().EndGroup(false);
}

void BM_MoveOneElementUndoRedo(benchmark::State& state) {
  drawcore::Document* document = drawcore::bench::SegmentDrawing(static_cast<int>(state.range(0)));
  tagGTransform3d shift = NumMatrix3dTranslation(tagGPosition{1, 0, 0});
  for (auto _ : state) {
    MoveStep(document, document->Elements().size() / 2, 1, shift);
    document->Undo().Undo(1);
    document->Undo().Redo(1);
  }
  drawcore::Application::Reset();
}
BENCHMARK(BM_MoveOneElementUndoRedo)->Apply(benchsupport::Sizes<10000, 100000>);

void BM_MoveAllElementsUndoRedo(benchmark::State& state) {
  drawcore::Document* document = drawcore::bench::SegmentDrawing(static_cast<int>(state.range(0)));
  tagGTransform3d shift = NumMatrix3dTranslation(tagGPosition{1, 0, 0});
  for (auto _ : state) {
    MoveStep(document, 0, document->Elements().size(), shift);
    document->Undo().Undo(1);
    document->Undo().Redo(1);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  drawcore::Application::Reset();
}
BENCHMARK(BM_MoveAllElementsUndoRedo)->Apply(benchsupport::Sizes<10000, 100000>);

}  // namespace
