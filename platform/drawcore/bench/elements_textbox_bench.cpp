// Typing into a text box lays out only the lines around the key: a key costs about the same
// in a box of 1k or 100k characters, in paragraphs or all one paragraph. Each iteration of
// the first two types a character and takes it back (layout, as the picture and the range
// need it) and hit-tests a point on the text; the last two type a whole text.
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

// A whole text typed key by key into an empty box, as the text command types it (the box's
// height read after each key, as the view's refresh reads its range): words, with a return
// every kParagraphLength characters or all in one paragraph. The time per character (see
// items per second) stays the same from 1,000 to 100,000 characters: typing is linear in total.
void TypeAWholeText(benchmark::State& state, bool paragraphs) {
  win::Host::Reset({});
  drawcore::Application::Reset();
  drawcore::Document* document = drawcore::Application::Get().NewDocument(L"Bench");
  const long characters = static_cast<long>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    drawcore::TextBox* box = BoxOf(document, 0, paragraphs);
    document->Undo().BeginGroup(12511, L"Text");
    state.ResumeTiming();
    for (long i = 0; i < characters; ++i) {
      if (paragraphs && i % kParagraphLength == kParagraphLength - 1) box->KeyDown(VK_RETURN, 0);
      else box->InsertChar(i % 7 == 6 ? L' ' : L'a' + i % 26, 0);
      benchmark::DoNotOptimize(box->BoxHeight());
    }
    state.PauseTiming();
    document->Undo().EndGroup(false);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * characters);
  drawcore::Application::Reset();
}

void BM_TypeATextInParagraphs(benchmark::State& state) { TypeAWholeText(state, true); }
BENCHMARK(BM_TypeATextInParagraphs)->Apply(benchsupport::Sizes<1000, 10000, 100000>)->Unit(benchmark::kMillisecond);

void BM_TypeATextInOneParagraph(benchmark::State& state) { TypeAWholeText(state, false); }
BENCHMARK(BM_TypeATextInOneParagraph)->Apply(benchsupport::Sizes<1000, 10000, 100000>)->Unit(benchmark::kMillisecond);

}  // namespace
