// Create symbol over a large selection: the click that picks the origin, the file dialog
// answered, the selection rendered and written as a symbol file (the file written anew at
// every run). It must grow linearly with the number of selected elements; the counter
// bytes_per_element gives the file's size per element.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "benchsupport/sizes.h"
#include "drawcore/bench/selected_lines.h"
#include "drawcore/document.h"
#include "shell/session.h"
#include "win/host.h"

namespace {

namespace fs = std::filesystem;

struct CreateSymbolBench {
  std::unique_ptr<shell::Session> session;
  fs::path folder;
  ~CreateSymbolBench() {
    session.reset();
    std::error_code ignored;
    if (!folder.empty()) fs::remove_all(folder, ignored);
  }
};

void BM_CreateSymbolFromSelection(benchmark::State& state) {
  CreateSymbolBench bench;
  std::string pattern = (fs::temp_directory_path() / "crsym-bench-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) return state.SkipWithError("no temporary folder");
  bench.folder = pattern;
  const char* modules = std::getenv("VEX_MODULES_DIR");
  bench.session = std::make_unique<shell::Session>(shell::SessionOptions{modules ? modules : "", {}});
  bench.session->RegisterModules();
  bench.session->SetView({800, 600, 1.0, -10.0, -10.0});
  drawcore::bench::AddSelectedLines(bench.session->Document(), state.range(0));
  const fs::path file = bench.folder / "bench.sym";
  for (auto _ : state) {
    win::UserAnswer answer;
    answer.kind = win::UserAnswer::Kind::FileDialog;
    answer.button = IDOK;
    answer.path = file.wstring();
    bench.session->QueueAnswer(std::move(answer));
    std::string error;
    if (!bench.session->Start("Symbol_Origin", "", &error)) return state.SkipWithError(error.c_str());
    bench.session->Click(0.0, 0.0);
  }
  std::error_code ec;
  const auto bytes = fs::file_size(file, ec);
  if (ec) return state.SkipWithError("no symbol file was written");
  state.counters["bytes_per_element"] = static_cast<double>(bytes) / static_cast<double>(state.range(0));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CreateSymbolFromSelection)
    ->Apply(benchsupport::Growing<benchmark::oN, benchmark::kMillisecond, 10, 1000, 100000>);

}  // namespace
