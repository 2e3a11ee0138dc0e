// Adding and removing one element in the middle of the drawing, and moving one in the drawing
// order, while a view's locate index follows the document (a paste, a delete, a bring to
// front): the cost of each should not follow the drawing's size.
#include <vector>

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

namespace {

// A thousand elements put one after another between the same two neighbours in the middle of
// the drawing (an undone deletion of a run of elements, a dropped line string of segments):
// the cost should follow the count put in, not the drawing's size.
void BM_InsertThousandBetweenTwoNeighboursWithViewOpen(benchmark::State& state) {
  constexpr size_t kInserted = 1000;
  drawcore::Document* document = drawcore::bench::SegmentDrawing(static_cast<int>(state.range(0)));
  drawcore::LocateIndex view(document, document->Root());
  std::vector<Segment*> segments;
  for (size_t i = 0; i < kInserted; ++i) segments.push_back(Segment::Make(0.5 + i, 0.5, 1.5 + i, 1.5));
  const size_t middle = document->Root().Size() / 2;
  for (auto _ : state) {
    for (size_t i = 0; i < kInserted; ++i) document->AddMember(document->Root(), segments[i], middle + i);
    state.PauseTiming();
    for (Segment* segment : segments) document->RemoveMember(segment);
    document->Undo().Clear();
    state.ResumeTiming();
  }
  if (view.Index().Size() != document->Root().Size()) state.SkipWithError("the index lost track of the drawing");
  for (Segment* segment : segments) segment->Release();
  view.Detach();
  drawcore::Application::Reset();
}
BENCHMARK(BM_InsertThousandBetweenTwoNeighboursWithViewOpen)
    ->Apply(benchsupport::Sizes<10'000, 100'000, 1'000'000>)
    ->Unit(benchmark::kMillisecond);

}  // namespace
