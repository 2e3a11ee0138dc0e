// Locate by point and by fence through the spatial index against a walk over every
// member, on random drawings of 10k, 100k and 1M elements.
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
    linear = std::make_unique<testing::LinearLocate>(std::move(entries));
  }
  double side;
  SpatialIndex index;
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

template <bool kIndexed>
void LocateByPoint(benchmark::State& state) {
  const Drawing& drawing = DrawingOf(static_cast<int>(state.range(0)));
  std::mt19937 random(11);
  std::uniform_real_distribution<double> at(0.0, drawing.side);
  for (auto _ : state) {
    const double x = at(random), y = at(random);
    auto hits = kIndexed ? drawing.index.AtPoint(x, y, 0.5) : drawing.linear->AtPoint(x, y, 0.5);
    benchmark::DoNotOptimize(hits);
  }
}

template <bool kIndexed>
void LocateByFence(benchmark::State& state) {
  const Drawing& drawing = DrawingOf(static_cast<int>(state.range(0)));
  std::mt19937 random(13);
  std::uniform_real_distribution<double> at(0.0, drawing.side - 20.0);
  for (auto _ : state) {
    const Extent2d fence = FenceAt(at(random), at(random));
    auto inside = kIndexed ? drawing.index.InFence(fence, SpatialIndex::Fence::Inside)
                           : drawing.linear->InFence(fence, SpatialIndex::Fence::Inside);
    benchmark::DoNotOptimize(inside);
  }
}

BENCHMARK(LocateByPoint<true>)->Name("LocateByPoint/Index")->Apply(benchsupport::Sizes<10'000, 100'000, 1'000'000>);
BENCHMARK(LocateByPoint<false>)->Name("LocateByPoint/LinearScan")->Apply(benchsupport::Sizes<10'000, 100'000, 1'000'000>);
BENCHMARK(LocateByFence<true>)->Name("LocateByFence/Index")->Apply(benchsupport::Sizes<10'000, 100'000, 1'000'000>);
BENCHMARK(LocateByFence<false>)->Name("LocateByFence/LinearScan")->Apply(benchsupport::Sizes<10'000, 100'000, 1'000'000>);

}  // namespace
}  // namespace drawcore
