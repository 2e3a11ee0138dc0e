// Typing into a text box relays out only the paragraph typed into: a key costs the same in
// a box of 1k or 100k characters when the text is in paragraphs, and grows with the
// paragraph when it is all one paragraph. Each iteration types a character and takes it
// back (layout, as the picture and the range need it) and hit-tests a point on the text.
#include <benchmark/benchmark.h>

#include <string>

#include "benchsupport/sizes.h"
#include "drawcore/application.h"
#include "drawcore/document.h"
#include "drawcore/elements/text_box.h"
#include "win/host.h"

namespace {

constexpr long kParagraphLength = 80;

drawcore::TextBox* BoxOf(drawcore::Document* document, long characters, bool paragraphs) {
  drawcore::CharFormat format;
  format.size = 0.005;
  drawcore::TextBox* box = drawcore::TextBox::CreateSized({0, 0}, 0.2, 0.01, 0.0, format);
  document->AddMember(document->Root(), box);
  box->Release();
  std::wstring text;
  for (long i = 0; i < characters; ++i)
    text += paragraphs && i % kParagraphLength == kParagraphLength - 1 ? L'\r' : (i % 7 == 6 ? L' ' : L'a' + i % 26);
  BSTR value = SysAllocString(text.c_str());
  box->SetText(value);
  SysFreeString(value);
  box->Layout();
  return box;
}

void TypeIntoTheMiddle(benchmark::State& state, bool paragraphs) {
  win::Host::Reset({});
  drawcore::Application::Reset();
  drawcore::Document* document = drawcore::Application::Get().NewDocument(L"Bench");
  drawcore::TextBox* box = BoxOf(document, state.range(0), paragraphs);
  box->SetSelection(static_cast<LONG>(state.range(0) / 2), static_cast<LONG>(state.range(0) / 2), 0);
  document->Undo().BeginGroup(12511, L"Text");  // one box is one step, as the text command types it
  SHORT hit = 0;
  LONG index = 0;
  for (auto _ : state) {
    box->InsertChar(L'x', 0);
    box->InsertChar(8, 0);
    box->HitTest(0.01, -0.003, 0, &hit);
    box->GetCharIndexAt(0.01, -0.003, 0, &index);
    benchmark::DoNotOptimize(box->BoxHeight());
  }
  document->Undo().EndGroup(false);
  drawcore::Application::Reset();
}

void BM_TypeOneCharacterInParagraphs(benchmark::State& state) { TypeIntoTheMiddle(state, true); }
BENCHMARK(BM_TypeOneCharacterInParagraphs)->Apply(benchsupport::Sizes<1000, 10000, 100000>);

void BM_TypeOneCharacterInOneParagraph(benchmark::State& state) { TypeIntoTheMiddle(state, false); }
BENCHMARK(BM_TypeOneCharacterInOneParagraph)->Apply(benchsupport::Sizes<1000, 10000>);

}  // namespace
