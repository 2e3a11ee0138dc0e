// The check a style resource file passes before the style manager attaches it: open, find the
// style resources and check their table and data extents, close; on files of 1 KB, 1 MB and
// 100 MB made by the test writer (16 resources each). The check reads the header, the
// directory and the style resources' table, never the data, so its cost follows the number of
// resources, not the file's size, and the memory held is that of the tables (a counter).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "rscread/rscwriter.h"
#include "rscread/styleresrdr.h"
#include "benchsupport/sizes.h"

namespace {

void StyleResourceCheck(benchmark::State& state) {
  const auto size = static_cast<size_t>(state.range(0));
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("rscbench_" + std::to_string(::getpid()) + "_" + std::to_string(size) + ".rsc");
  rscwriter::Write(path, rscwriter::OfSize(size));
  const std::wstring wide = path.wstring();
  std::uint64_t reserved = 0;
  for (auto _ : state) {
    StyleResourceReader reader;
    HRESULT hr = reader.Open(wide.c_str(), FALSE);
    if (hr == S_OK) hr = reader.CheckType(StyleResourceReader::kStyleResourceType);
    reserved = reader.ReservedBytes();
    reader.Close();
    benchmark::DoNotOptimize(hr);
  }
  state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(path));
  state.counters["reserved_bytes"] = static_cast<double>(reserved);
  std::filesystem::remove(path);
}
BENCHMARK(StyleResourceCheck)->Apply(benchsupport::Sizes<1024, 1024 * 1024, 100 * 1024 * 1024>);

}  // namespace
