// The style manager's list of line styles with its use filter on "styles in use", in a
// document of 1k line styles and up to 100k lines: each listed style asks the librarian
// whether it is in use (slot 45), and the question walks the document's elements, since no
// element keeps a count of the line styles it draws in. One question is linear in the
// elements; the filtered list asks once per style, so it costs styles times elements.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "benchsupport/sizes.h"
#include "com/ref.h"
#include "drawcore/document.h"
#include "drawcore/elements/line.h"
#include "style/style.h"
#include "stylebenchdocument.h"

namespace {

constexpr int64_t kLineStyles = 1000;

struct LineStyleLibrary : style::bench::StyleBenchDocument {
  std::vector<LONG> ids;

  explicit LineStyleLibrary(int64_t lines) {
    IUnknown* doc = Persistent();
    for (int64_t i = 0; i < kLineStyles; ++i) {
      const std::wstring name = L"Line style " + std::to_wstring(i);
      LONG id = 0;
      com::Ref<IUnknown> style;
      HCreateStyleInLib(doc, CLSID_VexLinearStyle, name.c_str(), LinearStyleTypeId, 0, &id, style.put());
      ids.push_back(id);
    }
    // Every tenth style is drawn in by the lines, the last line of each drawing in it.
    for (int64_t i = 0; i < lines; ++i) {
      drawcore::Line* line = drawcore::Line::Create(G2dLine{{static_cast<double>(i % 1000), static_cast<double>(i / 1000)},
                                                            {1, 0}, 0, 1});
      document->AddMember(document->Root(), line);
      const std::wstring name = L"Line style " + std::to_wstring((i * 10) % kLineStyles);
      line->SetStyleName(name.c_str());
      line->Release();
    }
    document->Undo().Clear();
  }
};

// One question: a style nothing draws in, so the whole drawing is walked.
void LineStyleInUseQuery(benchmark::State& state) {
  LineStyleLibrary library(state.range(0));
  const LONG unused = library.ids[1];
  for (auto _ : state) {
    BOOL inUse = FALSE;
    library.librarian->IsStyleInUse(unused, &inUse);
    benchmark::DoNotOptimize(inUse);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(LineStyleInUseQuery)->Apply(benchsupport::Sizes<1000, 10000, 100000>)->Unit(benchmark::kMicrosecond);

// The filtered list: one question per line style.
void LineStyleListInUse(benchmark::State& state) {
  LineStyleLibrary library(state.range(0));
  for (auto _ : state) {
    int listed = 0;
    for (LONG id : library.ids) {
      BOOL inUse = FALSE;
      library.librarian->IsStyleInUse(id, &inUse);
      listed += inUse ? 1 : 0;
    }
    benchmark::DoNotOptimize(listed);
  }
}
BENCHMARK(LineStyleListInUse)->Apply(benchsupport::Sizes<1000, 10000, 100000>)->Unit(benchmark::kMillisecond);

}  // namespace
