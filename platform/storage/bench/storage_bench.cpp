// Save (Commit of a root on a file) and open (StgOpenStorage, every stream read) of compound
// files sized like documents: 64 bytes an element in a content stream, and one small stream
// per hundred elements in sub-storages. Reported per element.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "benchsupport/sizes.h"
#include "com/ref.h"
#include "com/runtime.h"
#include "storage/storage.h"

namespace {

constexpr size_t kBytesPerElement = 64;
// Children must be opened exclusively, or the storage answers STG_E_INVALIDFLAG; without
// STGM_TRANSACTED their changes go straight into the parent.
constexpr DWORD kChild = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;

// The process id keeps benchmark processes running at once off each other's file.
std::filesystem::path BenchFile() {
  return std::filesystem::temp_directory_path() / ("storage_bench_" + std::to_string(::getpid()) + ".stg");
}

void PutStream(IStorage* storage, const std::wstring& name, const std::string& bytes) {
  com::Ref<IStream> stream;
  storage->CreateStream(name.c_str(), kChild | STGM_CREATE, 0, 0, stream.put());
  stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), nullptr);
}

// A transacted root on the bench file holding a document of elements.
com::Ref<IStorage> Document(size_t elements) {
  com::Ref<IStorage> root;
  // Transacted, so the elements stay in memory until the caller commits the root.
  StgCreateDocfile(BenchFile().wstring().c_str(), STGM_TRANSACTED | kChild | STGM_CREATE, 0, root.put());
  PutStream(root.get(), L"Elements", std::string(elements * kBytesPerElement, 'e'));
  com::Ref<IStorage> groups;
  root->CreateStorage(L"Groups", kChild, 0, 0, groups.put());
  com::Ref<IStorage> group;  // a thousand small streams a group
  for (size_t i = 0; i < elements / 100; ++i) {
    // Runs at i = 0 too, so a group exists before the first small stream. With 1000000 elements
    // there are 10000 streams, in G0 to G9; with 1000 there are ten, all in G0.
    if (i % 1000 == 0) groups->CreateStorage((L"G" + std::to_wstring(i / 1000)).c_str(), kChild, 0, 0, group.put());
    PutStream(group.get(), L"S" + std::to_wstring(i), std::string(48, 's'));
  }
  return root;
}

void ReadAll(IStorage* storage) {
  com::Ref<IEnumSTATSTG> items;
  storage->EnumElements(0, nullptr, 0, items.put());
  STATSTG stat{};
  std::string buffer(1 << 16, '\0');
  // Asking for one item at a time allows the null fetched pointer; S_FALSE ends the loop.
  while (items->Next(1, &stat, nullptr) == S_OK) {
    if (stat.type == STGTY_STORAGE) {
      com::Ref<IStorage> child;
      storage->OpenStorage(stat.pwcsName, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0, child.put());
      ReadAll(child.get());
    } else {
      com::Ref<IStream> stream;
      storage->OpenStream(stat.pwcsName, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, stream.put());
      ULONG read = 0;
      // The end of a stream is S_OK with zero bytes, so the count has to end the loop: 640000
      // bytes take ten reads and an empty one.
      while (SUCCEEDED(stream->Read(buffer.data(), static_cast<ULONG>(buffer.size()), &read)) && read > 0) {
      }
    }
    CoTaskMemFree(stat.pwcsName);
  }
}

void SaveDocument(benchmark::State& state) {
  const auto elements = static_cast<size_t>(state.range(0));
  com::Ref<IStorage> root = Document(elements);
  // Building the tree stays outside the timed loop.
  for (auto _ : state) benchmark::DoNotOptimize(root->Commit(STGC_DEFAULT));
  root.reset();
  // Inverting the rate gives seconds per element: 10000 elements at 20 ms an iteration report 2
  // microseconds.
  state.counters["per_element"] =
      benchmark::Counter(static_cast<double>(elements), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(BenchFile()));
  std::filesystem::remove(BenchFile());
}

void OpenDocument(benchmark::State& state) {
  const auto elements = static_cast<size_t>(state.range(0));
  // The temporary root is released at the end of this statement; held longer, its exclusive share
  // mode would make the opens below fail with STG_E_SHAREVIOLATION.
  Document(elements)->Commit(STGC_DEFAULT);
  for (auto _ : state) {
    com::Ref<IStorage> root;
    StgOpenStorage(BenchFile().wstring().c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, root.put());
    ReadAll(root.get());
  }
  state.counters["per_element"] =
      benchmark::Counter(static_cast<double>(elements), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  std::filesystem::remove(BenchFile());
}

BENCHMARK(SaveDocument)->Apply(benchsupport::Sizes<1000, 10000, 100000, 1000000>)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenDocument)->Apply(benchsupport::Sizes<1000, 10000, 100000, 1000000>)->Unit(benchmark::kMillisecond);

}  // namespace
