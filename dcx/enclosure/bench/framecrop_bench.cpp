// One crop drag step on the right edge of a single selected frame, in drawings of 1k, 10k and
// 100k other elements: the step works on the frame alone and must not grow with the drawing.
#include <benchmark/benchmark.h>

#include <string>

#include "benchsupport/sizes.h"
#include "com/ref.h"
#include "drawcore/command_interfaces.h"
#include "drawcore/elements/ole_frame.h"
#include "drawcore/select_set.h"
#include "shell/bench/linessession.h"
#include "shell/session.h"
#include "win/host.h"

namespace {

void BM_CropDragStep(benchmark::State& state) {
  // A close view, so that the frame's handles lie pixels apart.
  auto session = shell::bench::LinesSession(state.range(0), 0.5, state, 0.0005);
  drawcore::Document* document = session->Document();
  drawcore::OleFrame::Object object;
  object.bytes = drawcore::OleFrame::Share(std::string("\x89PNG\r\n\x1a\n", 8));
  drawcore::OleFrame* frame = drawcore::OleFrame::Create(object, 0.1, 0.05, {0.1, 0.1});
  document->AddMember(document->Root(), frame);
  frame->Release();
  document->Selection()->Add(frame->Identity());
  std::string error;
  if (!session->Start("Enclosure_Command", "", &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  com::Ref<IVexModifyHandles> handles;
  session->ActiveCommand()->QueryInterface(IID_IVexModifyHandles, handles.put_void());
  POINT press = session->ToDevice(0.2, 0.125);
  tagVexHandleHit hit{};
  handles->LocateHandle(press.x, press.y, &hit);
  if (hit.element) hit.element->Release();
  handles->DragHandle(1, nullptr, 0, 0, press.x, press.y, nullptr);
  bool inward = true;
  for (auto _ : state) {
    POINT p = session->ToDevice(inward ? 0.17 : 0.19, 0.125);
    inward = !inward;
    for (LONG phase : {2, 3, 4}) handles->DragHandle(phase, nullptr, 0, 0, p.x, p.y, nullptr);
  }
  handles->DragHandle(5, nullptr, 0, 0, press.x, press.y, nullptr);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CropDragStep)
    ->Apply(benchsupport::Growing<benchmark::o1, benchmark::kMicrosecond, 1000, 10000, 100000>);

}  // namespace
