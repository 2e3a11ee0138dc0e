// A set of many attributes on one element, through the set interface as the user attribute
// page uses it: the whole set read, one value written, and the set stored again (every
// attribute removed from the first position, then every row written by text), each inside
// one undo step. None of these should grow faster than the number of attributes.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "benchsupport/sizes.h"
#include "com/ref.h"
#include "drawcore/attribute_set_interfaces.h"
#include "drawcore/eng.h"
#include "segment_drawing.h"

namespace {

// Times reading, writing and rebuilding an attribute set attached to the single element of a
// one-segment drawing. AttributeBench creates the set, fills it with the requested number of named
// values and clears the undo history before timing starts. The benchmarks then go through its
// helpers, and those that write open an undo group, make the change, close the group and clear the
// history, so recorded steps do not pile up from one iteration to the next.
IUnknown* FirstElementOf(drawcore::Document* document) {
  for (drawcore::Element* element : document->Elements()) return element->Identity();
  return nullptr;
}

struct AttributeBench {
  drawcore::Document* document = drawcore::bench::SegmentDrawing(1);
  com::Ref<IVexAttributeSets> set;
  std::vector<std::string> names;

  explicit AttributeBench(int count) {
    AttrCreateBlock block{FirstElementOf(document), "Bench", 0};
    com::Ref<IUnknown> created;
    EngAttrCreateSet(0, &block, created.put());
    created->QueryInterface(IID_IVexAttributeSets, reinterpret_cast<void**>(set.put()));
    for (int i = 0; i < count; ++i) names.push_back("Attribute" + std::to_string(i));
    WriteAll();
    document->Undo().Clear();
  }
  ~AttributeBench() { drawcore::Application::Reset(); }

  void Write(const std::string& name, const char* text) {
    // The attribute is declared as a VT_R8 number although its value is handed over as text.
    AttrDef definition{VT_R8, 0, 0, 0, 0};
    char scratch[1024];
    void* out = nullptr;
    set->WriteText(nullptr, &definition, name.c_str(), 1024, scratch, 1024, &out, text);
  }
  void WriteAll() {
    for (const std::string& name : names) Write(name, "12.5");
  }
  void ClearAll() {
    ULONG count = 0;
    set->GetCount(&count);
    // The count is read once, and each round removes position 0, since the next attribute moves up
    // into it.
    for (ULONG i = 0; i < count; ++i) {
      VexAttrHandle* first = nullptr;
      set->GetFirstAttribute(0, &first);
      AttrDef definition{EngAttrGetType(first), 0, 0, 0, 0};
      // The name is copied out before Remove takes the attribute away.
      std::string name = EngAttrGetName(first);
      EngNotifyModify(set.get(), IID_IVexAttributeSets);
      set->Remove(0, &definition, name.c_str());
    }
  }
  size_t Read(std::vector<char>& buffer) {
    ULONG needed = 0;
    void* table = nullptr;
    // A buffer that is too small is grown to the size reported and the read is tried again. The
    // caller keeps the buffer, so later iterations normally read in one call.
    while (set->ReadContents(buffer.data(), static_cast<ULONG>(buffer.size()), &needed, &table) == TYPE_E_BUFFERTOOSMALL)
      buffer.resize(needed);
    return static_cast<VexAttrTable*>(table)->count;
  }
};

void BM_ReadASetOfManyAttributes(benchmark::State& state) {
  AttributeBench bench(static_cast<int>(state.range(0)));
  std::vector<char> buffer(4096);
  for (auto _ : state) benchmark::DoNotOptimize(bench.Read(buffer));
}
BENCHMARK(BM_ReadASetOfManyAttributes)->Apply(benchsupport::Sizes<100, 1'000, 10'000>)->Unit(benchmark::kMicrosecond);

void BM_WriteOneAttributeOfMany(benchmark::State& state) {
  AttributeBench bench(static_cast<int>(state.range(0)));
  drawcore::UndoRecorder& undo = bench.document->Undo();
  for (auto _ : state) {
    undo.BeginGroup(1, L"Edit");
    // Writes the middle name, for example index 50 of 100, so the target is at neither end of the
    // set.
    bench.Write(bench.names[bench.names.size() / 2], "7.25");
    undo.EndGroup(false);
    undo.Clear();
  }
}
BENCHMARK(BM_WriteOneAttributeOfMany)->Apply(benchsupport::Sizes<100, 1'000, 10'000>)->Unit(benchmark::kMicrosecond);

void BM_StoreASetOfManyAttributesAgain(benchmark::State& state) {
  AttributeBench bench(static_cast<int>(state.range(0)));
  drawcore::UndoRecorder& undo = bench.document->Undo();
  for (auto _ : state) {
    undo.BeginGroup(1, L"Store");
    bench.ClearAll();
    // Writing the same names back restores the count, so each iteration starts with a set of the
    // same size.
    bench.WriteAll();
    undo.EndGroup(false);
    undo.Clear();
  }
}
BENCHMARK(BM_StoreASetOfManyAttributesAgain)->Apply(benchsupport::Sizes<100, 1'000, 10'000>)->Unit(benchmark::kMillisecond);

}  // namespace
