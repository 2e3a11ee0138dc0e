// Benchmark sizes: a full run measures every size; the test suite's smoke run (CTest sets
// VEX_BENCH_SMOKE) only checks that each benchmark runs, so it takes the smallest size and
// builds no large fixture.
//
//   BENCHMARK(ChainedRectangles)->Apply(benchsupport::Sizes<100, 400, 1000>);
//   BENCHMARK(FrameDrag)->Apply(benchsupport::Growing<benchmark::o1, benchmark::kMicrosecond, 1000, 100000>);
#pragma once

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace benchsupport {

inline bool SmokeRun() {
  const char* value = std::getenv("VEX_BENCH_SMOKE");
  return value != nullptr && *value != '\0' && *value != '0';
}

template <int64_t Smallest, int64_t... Rest>
void Sizes(benchmark::internal::Benchmark* bench) {
  bench->Arg(Smallest);
  if (!SmokeRun()) (bench->Arg(Rest), ...);
}

// The sizes, the growth expected over them (the benchmark sets state.SetComplexityN to its
// size) and the unit its times are shown in.
template <benchmark::BigO Growth, benchmark::TimeUnit Unit, int64_t... SizeList>
void Growing(benchmark::internal::Benchmark* bench) {
  Sizes<SizeList...>(bench);
  bench->Unit(Unit)->Complexity(Growth);
}

}  // namespace benchsupport
