// Text styles in a large document: a look-up by name, a rename (one undo step each, as the
// style manager makes it), the listing of every name, a text style applied to a selection of
// text boxes, and the query whether a style is in use. Look-ups and renames go through the
// librarian's index of names; the listing walks the styles; applying is linear in the
// selection; the in-use query walks the document's elements (no element keeps a count of the
// styles it uses), so it is linear in the number of text boxes.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "benchsupport/sizes.h"
#include "com/ref.h"
#include "drawcore/document.h"
#include "drawcore/elements/text_box.h"
#include "drawcore/text_style_interfaces.h"
#include "style/style.h"
#include "stylebenchdocument.h"

namespace {

struct TextStyleLibrary : style::bench::StyleBenchDocument {
  std::vector<drawcore::TextBox*> boxes;  // held by the document

  TextStyleLibrary(int64_t styles, int64_t textBoxes) {
    IUnknown* doc = Persistent();
    for (int64_t i = 0; i < styles; ++i) {
      const std::wstring name = L"Style " + std::to_wstring(i);
      com::Ref<IUnknown> chars, para;
      HCreateStyleInLib(doc, CLSID_VexTextCharStyle, name.c_str(), TextCharStyleTypeId, 0, nullptr, chars.put());
      HCreateStyleInLib(doc, CLSID_VexTextStyle, name.c_str(), TextStyleTypeId, 0, nullptr, para.put());
      COM_QUERY_AS(IVexCharStyle, para.get())->SetCharFormat(chars.get());
    }
    BSTR text = SysAllocString(L"Text");
    for (int64_t i = 0; i < textBoxes; ++i) {
      drawcore::TextBox* box = drawcore::TextBox::Create({static_cast<double>(i % 1000), static_cast<double>(i / 1000)});
      document->AddMember(document->Root(), box);
      box->Release();
      box->SetText(text);
      boxes.push_back(box);
    }
    SysFreeString(text);
    document->Undo().Clear();
  }
};

void TextStyleFoundByName(benchmark::State& state) {
  TextStyleLibrary library(state.range(0), 0);
  BSTR name = SysAllocString((L"Style " + std::to_wstring(state.range(0) / 2)).c_str());
  for (auto _ : state) {
    LONG id = 0;
    benchmark::DoNotOptimize(library.librarian->FindStyleId(name, TextStyleTypeId, &id));
  }
  SysFreeString(name);
}
BENCHMARK(TextStyleFoundByName)->Apply(benchsupport::Sizes<10, 1000, 10000>);

void TextStyleRenamedAsOneStep(benchmark::State& state) {
  TextStyleLibrary library(state.range(0), 0);
  BSTR name = SysAllocString(L"Style 0");
  LONG id = 0;
  library.librarian->FindStyleId(name, TextStyleTypeId, &id);
  SysFreeString(name);
  bool flip = false;
  for (auto _ : state) {
    library.document->Undo().BeginGroup(1, L"Rename");
    library.librarian->RenameStyle(id, (flip = !flip) ? L"Renamed" : L"Style 0", 0);
    library.document->Undo().EndGroup(false);
  }
}
BENCHMARK(TextStyleRenamedAsOneStep)->Apply(benchsupport::Sizes<10, 1000, 10000>);

void TextStyleNamesListed(benchmark::State& state) {
  TextStyleLibrary library(state.range(0), 0);
  for (auto _ : state) {
    com::Ref<IVexStyleNameList> names;
    library.librarian->GetStyleNames(TextStyleTypeId, names.put());
    LONG position = 0;
    names->GetHeadPosition(&position);
    while (position != 0) {
      BSTR name = nullptr;
      names->GetNext(&position, &name);
      SysFreeString(name);
    }
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(TextStyleNamesListed)->Apply(benchsupport::Sizes<10, 1000, 10000>)->Complexity();

// What the text style editor's apply does for each selected box, in a document of 100,000
// text boxes (1,000 for the smoke run) and 1,000 text styles.
void TextStyleAppliedToSelection(benchmark::State& state) {
  TextStyleLibrary library(1000, benchsupport::SmokeRun() ? 1000 : 100000);
  BSTR name = SysAllocString(L"Style 500");
  const auto selected = static_cast<size_t>(state.range(0));
  // The document builds its indexes of elements at the first change: not part of applying.
  library.boxes.back()->SetSelection(0, 0x7FFFFFFF, 0);
  library.boxes.back()->SetStyleName(name);
  for (auto _ : state) {
    library.document->Undo().BeginGroup(1, L"Apply");
    for (size_t i = 0; i < selected; ++i) {
      library.boxes[i]->SetSelection(0, 0x7FFFFFFF, 0);
      library.boxes[i]->SetStyleName(name);
    }
    library.document->Undo().EndGroup(false);
  }
  SysFreeString(name);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(TextStyleAppliedToSelection)->Apply(benchsupport::Sizes<10, 100, 1000>)->Complexity();

void TextStyleInUseQueried(benchmark::State& state) {
  TextStyleLibrary library(10, state.range(0));
  BSTR name = SysAllocString(L"Style 5");
  LONG id = 0;
  library.librarian->FindStyleId(name, TextStyleTypeId, &id);
  SysFreeString(name);
  for (auto _ : state) {
    BOOL used = FALSE;
    benchmark::DoNotOptimize(library.librarian->IsStyleInUse(id, &used));
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(TextStyleInUseQueried)->Apply(benchsupport::Sizes<1000, 10000, 100000>)->Complexity();

}  // namespace
