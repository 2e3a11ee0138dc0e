// The picture of a drawing of picture frames: every frame's bytes go into the SVG as a data
// URI, so writing it must grow linearly with the bytes the frames hold (100 frames of a
// quarter, a half and one megabyte each). Bytes written per second are reported.
#include <benchmark/benchmark.h>

#include <string>

#include "benchsupport/sizes.h"
#include "drawcore/elements/ole_frame.h"
#include "segment_drawing.h"

namespace {

// A PNG header of 2 x 1 pixels followed by filler up to size bytes: the SVG keeps a PNG as
// stored, so only its header needs to read.
std::string PictureOf(int64_t size) {
  std::string bytes(
      "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00\x00\x01\x08\x02\x00\x00"
      "\x00\x7b\x40\xe8\xdd",
      33);
  bytes.resize(static_cast<size_t>(size), '\x5a');
  return bytes;
}

void BM_SvgOfPictureFrames(benchmark::State& state) {
  drawcore::Document* document = drawcore::bench::SegmentDrawing(0);
  const std::shared_ptr<const std::string> bytes = drawcore::OleFrame::Share(PictureOf(state.range(0)));
  for (int i = 0; i < 100; ++i) {
    drawcore::OleFrame::Object object;
    object.bytes = bytes;
    drawcore::OleFrame* frame = drawcore::OleFrame::Create(object, 0.05, 0.025, {i * 0.06, 0.0});
    document->AddMember(document->Root(), frame);
    frame->Release();
  }
  size_t written = 0;
  for (auto _ : state) {
    std::string svg = document->SvgDrawing();
    written = svg.size();
    benchmark::DoNotOptimize(svg.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * written));
  state.counters["svgBytes"] = static_cast<double>(written);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SvgOfPictureFrames)
    ->Apply(benchsupport::Sizes<1 << 18, 1 << 19, 1 << 20>)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
