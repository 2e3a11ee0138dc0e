// Saving a document as a document file and opening it again, per element, for the solver
// benchmark's chained rectangles (four connected lines held horizontal and vertical, two
// driving dimensions, each rectangle level with and at a distance from the one before) and
// for independent lines; the dump writer (dump_bench.cpp) runs in the same binary. Opening
// also reports its peak of heap bytes against the document's own heap bytes (counted by this
// binary's operator new: the engine's and the storage's allocations, not libgsf's own).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "benchsupport/sizes.h"
#include "drawcore/bench/placed_line.h"
#include "drawcore/document.h"
#include "drawcore/elements/dimension.h"
#include "drawcore/elements/line.h"
#include "shell/session.h"
#include "solvekit/solvekit.h"
#include "style/style.h"

namespace {

std::atomic<long long> g_live{0};
std::atomic<long long> g_peak{0};

void Count(long long bytes) {
  long long now = g_live += bytes;
  long long peak = g_peak.load();
  while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {
  }
}

}  // namespace

void* operator new(std::size_t size) {
  void* block = std::malloc(size + 16);
  if (!block) throw std::bad_alloc();
  *static_cast<std::size_t*>(block) = size;
  Count(static_cast<long long>(size));
  return static_cast<char*>(block) + 16;
}
void operator delete(void* p) noexcept {
  if (!p) return;
  void* block = static_cast<char*>(p) - 16;
  Count(-static_cast<long long>(*static_cast<std::size_t*>(block)));
  std::free(block);
}
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { operator delete(p); }
// The nothrow forms must count through the same blocks: a block from the library's own
// nothrow new freed by the delete above would be read before its start.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return operator new(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& nothrow) noexcept { return operator new(size, nothrow); }
void operator delete(void* p, const std::nothrow_t&) noexcept { operator delete(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { operator delete(p); }

namespace {

drawcore::Line* AddLine(drawcore::Document* document, double x0, double y0, double x1, double y1) {
  return drawcore::bench::AddLine(document, {x0, y0}, {x1, y1});
}

// elements: lines (four per rectangle when chained; dimensions and relationships come on top).
void Fill(drawcore::Document* document, int elements, bool chained) {
  document->Undo().BeginGroup(12493, L"Place");
  if (!chained) {
    for (int i = 0; i < elements; ++i) AddLine(document, (i % 1000) * 3.0, (i / 1000) * 3.0, (i % 1000) * 3.0 + 2, (i / 1000) * 3.0 + 1);
  } else {
    drawcore::Line* previous = nullptr;
    for (int r = 0; r < elements / 4; ++r) {
      const double x = r * 15.0;
      const double c[4][2] = {{x, 0}, {x + 10, 0}, {x + 10, 5}, {x, 5}};
      drawcore::Line* l[4];
      for (int k = 0; k < 4; ++k) l[k] = AddLine(document, c[k][0], c[k][1], c[(k + 1) % 4][0], c[(k + 1) % 4][1]);
      for (int k = 0; k < 4; ++k) RelAddConnectPoints(l[k]->Identity(), 1, l[(k + 1) % 4]->Identity(), 0, nullptr, nullptr, 0);
      for (int k = 0; k < 4; ++k)
        solvekit::CreateRelationship({k % 2 ? solvekit::RelKind::Vertical : solvekit::RelKind::Horizontal, {{l[k]->Identity(), -1}}},
                                     nullptr);
      for (int k = 0; k < 2; ++k) {
        auto* dimension = drawcore::Dimension::Create(drawcore::Dimension::Type::LineLength, l[k]->Identity());
        document->AddMember(document->Root(), dimension);
        dimension->Release();
      }
      if (previous)
        RelAddHorizontalPoints(previous->Identity(), 0, l[0]->Identity(), 0, nullptr, nullptr, 0);
      previous = l[0];
    }
  }
  document->Undo().EndGroup(false);
  document->Undo().Clear();
}

struct Scene {
  shell::Session session{{std::filesystem::temp_directory_path(), {}}};
  std::filesystem::path file = std::filesystem::temp_directory_path() / ("docfile_bench_" + std::to_string(::getpid()) + ".vxd");
  long long documentBytes = 0;

  Scene(int elements, bool chained) {
    long long before = g_live;
    Fill(session.Document(), elements, chained);
    documentBytes = g_live - before;
  }
  ~Scene() { std::filesystem::remove(file); }
};

void SaveDocument(benchmark::State& state, bool chained) {
  Scene scene(static_cast<int>(state.range(0)), chained);
  LONG count = 0;
  scene.session.Document()->GetObjectCount(&count);
  for (auto _ : state) {
    HRESULT hr = static_cast<IPersistFile*>(scene.session.Document())->Save(scene.file.wstring().c_str(), FALSE);
    if (FAILED(hr)) state.SkipWithError("save failed");
  }
  state.SetItemsProcessed(state.iterations() * count);
  state.counters["objects"] = count;
  state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(scene.file));
}

void OpenDocument(benchmark::State& state, bool chained) {
  Scene scene(static_cast<int>(state.range(0)), chained);
  LONG count = 0;
  scene.session.Document()->GetObjectCount(&count);
  static_cast<IPersistFile*>(scene.session.Document())->Save(scene.file.wstring().c_str(), FALSE);
  double ratio = 0;
  for (auto _ : state) {
    long long before = g_live;
    g_peak = before;
    drawcore::Document* opened = drawcore::Document::Create(L"Opened");
    style::AttachLibrarian(opened);
    if (FAILED(static_cast<IPersistFile*>(opened)->Load(scene.file.wstring().c_str(), STGM_READ)))
      state.SkipWithError("open failed");
    ratio = static_cast<double>(g_peak - before) / static_cast<double>(scene.documentBytes);
    state.PauseTiming();
    opened->Close();
    opened->Release();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * count);
  state.counters["objects"] = count;
  state.counters["peak_to_document"] = ratio;
}

void SaveChainedRectangles(benchmark::State& state) { SaveDocument(state, true); }
void OpenChainedRectangles(benchmark::State& state) { OpenDocument(state, true); }
void SaveLines(benchmark::State& state) { SaveDocument(state, false); }
void OpenLines(benchmark::State& state) { OpenDocument(state, false); }

BENCHMARK(SaveChainedRectangles)->Apply(benchsupport::Sizes<1'000, 10'000, 100'000, 1'000'000>)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenChainedRectangles)->Apply(benchsupport::Sizes<1'000, 10'000, 100'000, 1'000'000>)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveLines)->Apply(benchsupport::Sizes<1'000, 10'000, 100'000, 1'000'000>)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenLines)->Apply(benchsupport::Sizes<1'000, 10'000, 100'000, 1'000'000>)->Unit(benchmark::kMillisecond);

}  // namespace
