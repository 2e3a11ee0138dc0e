// Adding and removing one element in the middle of the drawing, and moving one in the drawing
// order, while a view's locate index follows the document (a paste, a delete, a bring to
// front): the cost of each should not follow the drawing's size.
#include <benchmark/benchmark.h>

#include "../tests/core_segment.h"
#include "segment_drawing.h"
#include "benchsupport/sizes.h"
#include "drawcore/application.h"
#include "drawcore/document.h"
#include "drawcore/views/locateindex.h"
#include "win/host.h"

namespace {

using drawcore::testing::Segment;

void BM_AddRemoveOneElementWithViewOpen(benchmark::State& state) {
  drawcore::Document* document = drawcore::bench::SegmentDrawing(static_cast<int>(state.range(0)));
  drawcore::LocateIndex view(document, document->Root());
  Segment* segment = Segment::Make(0.5, 0.5, 1.5, 1.5);
  const size_t middle = document->Root().Size() / 2;
  for (auto _ : state) {
    document->AddMember(document->Root(), segment, middle);
    document->RemoveMember(segment);
    document->Undo().Clear();
  }
  if (view.Index().Size() != document->Root().Size()) state.SkipWithError("the index lost track of the drawing");
  segment->Release();
  view.Detach();
  drawcore::Application::Reset();
}
BENCHMARK(BM_AddRemoveOneElementWithViewOpen)
    ->Apply(benchsupport::Sizes<10'000, 100'000, 1'000'000>)
    ->Unit(benchmark::kMicrosecond);

// A member of the middle brought to the front and sent back again, as two undoable moves.
void BM_MoveOneElementInTheOrderWithViewOpen(benchmark::State& state) {
  drawcore::Document* document = drawcore::bench::SegmentDrawing(static_cast<int>(state.range(0)));
  drawcore::LocateIndex view(document, document->Root());
  const size_t middle = document->Root().Size() / 2;
  drawcore::Element* moved = document->Root().At(middle);
  for (auto _ : state) {
    document->MoveMember(moved, document->Root().Size() - 1);
    document->MoveMember(moved, middle);
    document->Undo().Clear();
  }
  if (view.AtPoint(moved->Range().minX, moved->Range().minY, 0.0).empty())
    state.SkipWithError("the index lost the moved element");
  view.Detach();
  drawcore::Application::Reset();
}
BENCHMARK(BM_MoveOneElementInTheOrderWithViewOpen)
    ->Apply(benchsupport::Sizes<10'000, 100'000, 1'000'000>)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
