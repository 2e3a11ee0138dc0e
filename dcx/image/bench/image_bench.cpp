// The image command in drawings of 1k, 10k and 100k other elements: one rubber-band step of
// the pointer, and one whole insertion placed by a click with the sheet fitted around it.
// Both work on the picture alone and must not grow with the drawing.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "benchsupport/sizes.h"
#include "drawcore/bench/placed_line.h"
#include "resfile/utf8.h"
#include "shell/session.h"
#include "win/api.h"
#include "win/host.h"

namespace {

constexpr wchar_t kKey[] = L"Software\\Norvel\\Applications\\Draft2D\\InsertImage";

// A whole PNG of 96 x 48 grey pixels (1 x 0.5 inch): only a picture that decodes is placed.
const std::string kGreyPng(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x60\x00\x00\x00\x30\x08\x00\x00"
    "\x00\x00\xcb\x7d\x20\x13\x00\x00\x00\x2b\x49\x44\x41\x54\x78\xda\xed\xcd\x31\x0d\x00\x00\x0c\x03\xa0\x4a\xaf\xf4"
    "\xaa\xd8\xb1\x04\x0c\x90\x1e\x8b\x40\x20\x10\x08\x04\x02\x81\x40\x20\x10\x08\x04\x02\x81\xe0\x53\x30\xde\x14"
    "\x00\x88\x9f\xce\xdb\x67\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
    100);

// A session of count lines, the picture library registered and a picture written.
struct PictureSession {
  std::unique_ptr<shell::Session> session;
  std::wstring picture;

  explicit PictureSession(int64_t count) {
    const char* folder = std::getenv("VEX_MODULES_DIR");
    session = std::make_unique<shell::Session>(shell::SessionOptions{folder ? folder : "", {}});
    session->RegisterModules();
    session->SetView({800, 600, 0.0005, 0.0, 0.0});
    for (int64_t i = 0; i < count; ++i) {
      const double x = 1.0 + static_cast<double>(i % 1000), y = 1.0 + static_cast<double>(i / 1000);
      drawcore::bench::AddLine(session->Document(), {x, y}, {x + 0.5, y});
    }
    RegSetValue(HKEY_LOCAL_MACHINE, kKey, REG_SZ, L"picinsert.dll", 0);
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "image_bench.png";
    std::ofstream(path, std::ios::binary) << kGreyPng;
    picture = path.wstring();
  }
  bool Start(std::string& error) {
    win::UserAnswer answer;
    answer.kind = win::UserAnswer::Kind::Dialog;
    answer.id = 1010;
    answer.controls = {{2106, picture}};
    answer.button = IDOK;
    session->QueueAnswer(answer);
    return session->Start("Image_Command", "", &error);
  }
};

void BM_ImageRubberBandStep(benchmark::State& state) {
  PictureSession s(state.range(0));
  std::string error;
  if (!s.Start(error) || !s.session->ActiveCommand()) {
    state.SkipWithError(error.empty() ? "no picture to place" : error.c_str());
    return;
  }
  bool left = true;
  for (auto _ : state) {
    s.session->Move(left ? 0.1 : 0.12, 0.1);
    left = !left;
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ImageRubberBandStep)
    ->Apply(benchsupport::Growing<benchmark::o1, benchmark::kMicrosecond, 1000, 10000, 100000>);

void BM_ImageInsertPlaceAndFit(benchmark::State& state) {
  PictureSession s(state.range(0));
  for (auto _ : state) {
    std::string error;
    if (!s.Start(error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    s.session->Click(0.1, 0.1);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ImageInsertPlaceAndFit)
    ->Apply(benchsupport::Growing<benchmark::o1, benchmark::kMicrosecond, 1000, 10000, 100000>);

}  // namespace
