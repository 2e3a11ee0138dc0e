// Stepping the history, copying and pasting: a step replays its own changes and the range it
// answers covers only them, so undoing a move of 10 elements costs the same in a drawing of
// 1k or 100k elements; copy and paste grow with the elements copied, not with the drawing; an
// undone deletion grows with the elements deleted.
#include <benchmark/benchmark.h>

#include "../tests/core_segment.h"
#include "benchsupport/sizes.h"
#include "com/ref.h"
#include "drawcore/application.h"
#include "drawcore/document.h"
#include "drawcore/eng.h"
#include "drawcore/select_set.h"
#include "drawcore/views/view.h"
#include "segment_drawing.h"

namespace {

void StepsOf(benchmark::State& state, drawcore::Document* document) {
  tagGBox range{};
  tagVexFUZZDEFN fuzz{};
  if (FAILED(EngUndoSteps(document, 1, &range, &fuzz)) || FAILED(EngRedoSteps(document, 1, &range, &fuzz)))
    state.SkipWithError("the step could not be undone and redone");
}

void BM_UndoRedoAMoveOfTenElements(benchmark::State& state) {
  drawcore::Document* document = drawcore::bench::SegmentDrawing(static_cast<int>(state.range(0)));
  const tagGTransform3d shift = NumMatrix3dTranslation(tagGPosition{0, 2, 0});
  document->Undo().BeginGroup(12531, L"Move");
  for (size_t i = 0; i < 10; ++i) document->Elements()[i * 97 % document->Elements().size()]->Transform(&shift, 0);
  document->Undo().EndGroup(false);
  for (auto _ : state) StepsOf(state, document);
  drawcore::Application::Reset();
}
BENCHMARK(BM_UndoRedoAMoveOfTenElements)->Apply(benchsupport::Sizes<1000, 10000, 100000>);

// copied elements, drawing size
void CopiedAmong(benchmark::internal::Benchmark* bench) {
  bench->Args({100, 10000});
  if (benchsupport::SmokeRun()) return;
  bench->Args({1000, 10000})->Args({100, 100000})->Args({1000, 100000});
}

void BM_CopyAndPasteSelectedElements(benchmark::State& state) {
  drawcore::Document* document = drawcore::bench::SegmentDrawing(static_cast<int>(state.range(1)));
  drawcore::View* view = drawcore::View::Create(document, 800, 600, 1.0, 0.0, 0.0);
  for (int64_t i = 0; i < state.range(0); ++i) document->Selection()->Add(document->Elements()[i * 7]->Identity());
  for (auto _ : state) {
    document->Undo().BeginGroup(12530, L"Paste");
    com::Ref<IEnumUnknown> added;
    if (view->CopySelection() != S_OK || FAILED(document->PasteFromClipboard(nullptr, 0, view->Identity(), 0, added.put())))
      state.SkipWithError("the copy could not be pasted");
    document->Undo().EndGroup(false);
    state.PauseTiming();
    added.reset();
    document->Undo().Rollback(1);  // the drawing keeps its size
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  view->Close();
  view->Release();
  drawcore::Application::Reset();
}
BENCHMARK(BM_CopyAndPasteSelectedElements)->Apply(CopiedAmong);

void BM_UndoRedoADeletion(benchmark::State& state) {
  drawcore::Document* document = drawcore::bench::SegmentDrawing(100000);
  document->Undo().BeginGroup(12528, L"Delete");
  for (int64_t i = 0; i < state.range(0); ++i) EngDeleteObject(document->Elements().back()->Identity());
  document->Undo().EndGroup(false);
  for (auto _ : state) StepsOf(state, document);
  state.SetItemsProcessed(state.iterations() * state.range(0));
  drawcore::Application::Reset();
}
BENCHMARK(BM_UndoRedoADeletion)->Apply(benchsupport::Sizes<1000, 10000>);

}  // namespace
