// Locate by point and by fence through the spatial index against a walk over every
// member, on random drawings of 10k, 100k and 1M elements. The index is either packed in
// one go (a view opened on a drawing) or built one entry at a time, as it grows while a
// view is open and elements are placed.
#include <map>
#include <memory>
#include <random>

#include <benchmark/benchmark.h>

#include "../tests/views_linearlocate.h"
#include "benchsupport/sizes.h"
#include "drawcore/views/spatialindex.h"

namespace drawcore {
namespace {

using Entry = SpatialIndex::Entry;

// Elements of up to 5 units on a square whose side grows with the count, so that the
// density (and so the size of an answer) stays the same at every size.
struct Drawing {
  explicit Drawing(int count) : side(std::sqrt(static_cast<double>(count)) * 3.0) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> at(0.0, side), size(0.0, 5.0);
    std::vector<Entry> entries;
    entries.reserve(count);
    for (int i = 0; i < count; ++i) {
      Extent2d range;
      const double x = at(random), y = at(random);
      range.Add(x, y);
      range.Add(x + size(random), y + size(random));
      entries.push_back({reinterpret_cast<SpatialIndex::Key>(static_cast<std::uintptr_t>(i + 1)), range,
                         static_cast<double>(i)});
    }
    index.Assign(entries);
    for (const Entry& entry : entries) grown.Insert(entry);
    linear = std::make_unique<testing::LinearLocate>(std::move(entries));
  }
  double side;
  SpatialIndex index;
  SpatialIndex grown;
  std::unique_ptr<testing::LinearLocate> linear;
};

const Drawing& DrawingOf(int count) {
  static std::map<int, std::unique_ptr<Drawing>> drawings;
  auto& drawing = drawings[count];
  if (!drawing) drawing = std::make_unique<Drawing>(count);
  return *drawing;
}

Extent2d FenceAt(double x, double y) {
  Extent2d fence;
  fence.Add(x, y);
  fence.Add(x + 20.0, y + 20.0);
  return fence;
}

enum class Search { Packed, Grown, Linear };

std::vector<SpatialIndex::Key> AtPoint(const Drawing& drawing, Search search, double x, double y) {
  if (search == Search::Linear) return drawing.linear->AtPoint(x, y, 0.5);
  return (search == Search::Packed ? drawing.index : drawing.grown).AtPoint(x, y, 0.5);
}

std::vector<SpatialIndex::Key> InFence(const Drawing& drawing, Search search, const Extent2d& fence) {
  if (search == Search::Linear) return drawing.linear->InFence(fence, SpatialIndex::Fence::Inside);
  return (search == Search::Packed ? drawing.index : drawing.grown).InFence(fence, SpatialIndex::Fence::Inside);
}

template <Search kSearch>
void LocateByPoint(benchmark::State& state) {
  const Drawing& drawing = DrawingOf(static_cast<int>(state.range(0)));
  std::mt19937 random(11);
  std::uniform_real_distribution<double> at(0.0, drawing.side);
  for (auto _ : state) {
    const double x = at(random), y = at(random);
    auto hits = AtPoint(drawing, kSearch, x, y);
    benchmark::DoNotOptimize(hits);
  }
}

template <Search kSearch>
void LocateByFence(benchmark::State& state) {
  const Drawing& drawing = DrawingOf(static_cast<int>(state.range(0)));
  std::mt19937 random(13);
  std::uniform_real_distribution<double> at(0.0, drawing.side - 20.0);
  for (auto _ : state) {
    const Extent2d fence = FenceAt(at(random), at(random));
    auto inside = InFence(drawing, kSearch, fence);
    benchmark::DoNotOptimize(inside);
  }
}

// Growing an index one entry at a time to the size given, as a view open while the drawing
// is made grows it: the time per insertion, packings included.
void GrowIndexOneByOne(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  std::mt19937 random(17);
  std::uniform_real_distribution<double> at(0.0, std::sqrt(static_cast<double>(count)) * 3.0), size(0.0, 5.0);
  std::vector<Entry> entries;
  for (int i = 0; i < count; ++i) {
    const double x = at(random), y = at(random);
    entries.push_back({reinterpret_cast<SpatialIndex::Key>(static_cast<std::uintptr_t>(i + 1)),
                       testing::Box(x, y, x + size(random), y + size(random)), static_cast<double>(i)});
  }
  for (auto _ : state) {
    SpatialIndex grown;
    for (const Entry& entry : entries) grown.Insert(entry);
    benchmark::DoNotOptimize(grown.Size());
  }
  state.SetItemsProcessed(state.iterations() * count);
}

constexpr auto kSizes = benchsupport::Sizes<10'000, 100'000, 1'000'000>;
BENCHMARK(GrowIndexOneByOne)->Apply(kSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(LocateByPoint<Search::Packed>)->Name("LocateByPoint/Index")->Apply(kSizes);
BENCHMARK(LocateByPoint<Search::Grown>)->Name("LocateByPoint/IndexBuiltOneByOne")->Apply(kSizes);
BENCHMARK(LocateByPoint<Search::Linear>)->Name("LocateByPoint/LinearScan")->Apply(kSizes);
BENCHMARK(LocateByFence<Search::Packed>)->Name("LocateByFence/Index")->Apply(kSizes);
BENCHMARK(LocateByFence<Search::Grown>)->Name("LocateByFence/IndexBuiltOneByOne")->Apply(kSizes);
BENCHMARK(LocateByFence<Search::Linear>)->Name("LocateByFence/LinearScan")->Apply(kSizes);

}  // namespace
}  // namespace drawcore
