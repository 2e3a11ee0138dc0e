// The session's own paths at the sizes a user meets: the first solve of a chain of 100, 1,000
// and 10,000 rectangles drawn into the session's document (shell/bench/chainedrectangles.h),
// and a document file of 1,000 to 1,000,000 lines opened in place of the session's document
// (the old one closed, the view made again). Opening also reports "vs_gsf": its time over
// the time the compound file library alone takes to read every stream of the same file
// through one 64 KB buffer, and "vs_gsf_held": over the time it takes to read each stream
// whole into memory of its own, as a reader that holds a stream's bytes does.
#include <benchmark/benchmark.h>
#include <gsf/gsf.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "benchsupport/sizes.h"
#include "drawcore/bench/placed_line.h"
#include "drawcore/document.h"
#include "drawcore/eng.h"
#include "shell/bench/chainedrectangles.h"
#include "shell/session.h"
#include "solvekit/solvekit.h"

namespace {

// A session of no modules (neither path needs one) in the view the benchmarks use.
std::unique_ptr<shell::Session> PlainSession() {
  auto session = std::make_unique<shell::Session>(shell::SessionOptions{std::filesystem::temp_directory_path(), {}});
  session->SetView({800, 600, 0.1, 0.0, 0.0});
  return session;
}

void FirstSolveOfChainedRectangles(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  bool solved = true;
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<shell::Session> session = PlainSession();
    shell::bench::AddChainedRectangles(session->Document(), count, true);
    state.ResumeTiming();
    EngRecompute();
    state.PauseTiming();
    solved = solvekit::LastSolve(session->Document()->Identity()).status == solvekit::SolveStatus::Solved && solved;
    session.reset();
    state.ResumeTiming();
  }
  if (!solved) state.SkipWithError("the chain did not solve");
  state.SetLabel(std::to_string(count) + " rectangles");
}
BENCHMARK(FirstSolveOfChainedRectangles)
    ->Apply(benchsupport::Sizes<100, 1000, 10000>)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// How the library alone reads the streams: through one buffer of 64 KB, or each stream whole
// into memory of its own (taken fresh, as a reader holding the bytes takes it).
enum class GsfRead { Pieces, Held };

// A stream read whole into memory of its own, let go after.
void ReadHeld(GsfInput* stream) {
  const gsf_off_t size = gsf_input_remaining(stream);
  if (size <= 0) return;
  std::unique_ptr<guint8[]> bytes(new guint8[static_cast<size_t>(size)]);
  gsf_input_read(stream, static_cast<size_t>(size), bytes.get());
  benchmark::DoNotOptimize(bytes.get());
}

// Every stream of a compound file read by the library alone.
void ReadEveryStream(GsfInfile* storage, std::vector<guint8>& buffer, GsfRead how) {
  const int children = gsf_infile_num_children(storage);
  for (int i = 0; i < children; ++i) {
    GsfInput* child = gsf_infile_child_by_index(storage, i);
    if (!child) continue;
    if (GSF_IS_INFILE(child) && gsf_infile_num_children(GSF_INFILE(child)) >= 0) {
      ReadEveryStream(GSF_INFILE(child), buffer, how);
    } else if (how == GsfRead::Held) {
      ReadHeld(child);
    } else {
      while (gsf_input_remaining(child) > 0) {
        const auto n = static_cast<size_t>(std::min<gsf_off_t>(gsf_input_remaining(child), 1 << 16));
        if (buffer.size() < n) buffer.resize(n);
        if (!gsf_input_read(child, n, buffer.data())) break;
      }
    }
    g_object_unref(child);
  }
}

double GsfReadSeconds(const std::filesystem::path& file, GsfRead how) {
  const auto start = std::chrono::steady_clock::now();
  GError* error = nullptr;
  GsfInput* input = gsf_input_stdio_new(file.c_str(), &error);
  if (!input) {
    g_clear_error(&error);
    return -1.0;
  }
  GsfInfile* root = gsf_infile_msole_new(input, &error);
  g_object_unref(input);
  if (!root) {
    g_clear_error(&error);
    return -1.0;
  }
  std::vector<guint8> buffer;
  ReadEveryStream(root, buffer, how);
  g_object_unref(root);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void OpenLinesInSession(benchmark::State& state) {
  const auto count = state.range(0);
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("sessionpaths_bench_" + std::to_string(::getpid()) + ".vxd");
  std::unique_ptr<shell::Session> session = PlainSession();
  for (int64_t i = 0; i < count; ++i) {
    const double x = 2.0 * static_cast<double>(i % 1000), y = 2.0 * static_cast<double>(i / 1000);
    drawcore::bench::AddLine(session->Document(), {x, y}, {x + 1.5, y});
  }
  session->Document()->Undo().Clear();
  std::string error;
  if (!session->SaveDocumentFile(file, &error)) return state.SkipWithError(error.c_str());
  double opening = 0.0, reading = 0.0, holding = 0.0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (!session->OpenDocumentFile(file, &error)) state.SkipWithError(error.c_str());
    opening += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.PauseTiming();
    reading += GsfReadSeconds(file, GsfRead::Pieces);
    holding += GsfReadSeconds(file, GsfRead::Held);
    state.ResumeTiming();
  }
  if (session->Document()->Elements().size() != static_cast<size_t>(count)) state.SkipWithError("not every line opened");
  if (reading > 0.0) state.counters["vs_gsf"] = opening / reading;
  if (holding > 0.0) state.counters["vs_gsf_held"] = opening / holding;
  session.reset();
  std::filesystem::remove(file);
}
BENCHMARK(OpenLinesInSession)
    ->Apply(benchsupport::Sizes<1'000, 100'000, 1'000'000>)
    ->Unit(benchmark::kMillisecond);

}  // namespace
