// A command that ends by writing preferences: the distance dimension command started and
// ended (it writes its placement defaults when it sleeps) in a session whose registry lives
// in a folder on disk and holds every registered class, as a user's registry does; and the
// same with one preference changed before each start, so that every round changes the
// registry.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "prefkeeper/preferences.h"
#include "shell/session.h"

namespace {

namespace fs = std::filesystem;

// state.range(0): 1 changes the driving default before each start.
void BM_CommandEndingWithPreferenceWrite(benchmark::State& state) {
  const bool change = state.range(0) != 0;
  const fs::path registry = fs::temp_directory_path() / ("prefwrite_bench_" + std::to_string(::getpid()));
  fs::create_directories(registry);
  {
    const char* folder = std::getenv("VEX_MODULES_DIR");
    shell::Session session({folder ? folder : "", registry});
    session.RegisterModules();
    session.SetView({800, 600, 0.05, 0.0, 0.0});
    std::string error;
    bool driving = false;
    for (auto _ : state) {
      if (change) prefkeeper::SetPreference("DimensionDriving", (driving = !driving) ? "1" : "0");
      if (!session.Start("Dim_Distance_Command", "", &error)) {
        state.SkipWithError(error.c_str());
        break;
      }
      session.StopActiveCommand();
    }
    std::error_code ec;
    state.counters["registryBytes"] = static_cast<double>(fs::file_size(registry / "registry.json", ec));
  }
  fs::remove_all(registry);
}
BENCHMARK(BM_CommandEndingWithPreferenceWrite)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
