// The engine's functions over the undo history as steps: counts, names, stepping several
// steps as one call, and groups opened by handle.
#include <algorithm>
#include <string>

#include "com/runtime.h"
#include "drawcore/document.h"
#include "drawcore/eng.h"
#include "engine_state.h"
#include "numerics/numerics.h"
#include "resfile/utf8.h"
#include "win/windows.h"

using drawcore::Describe;
using drawcore::Document;
using drawcore::UndoRecorder;

namespace {

// Counts name arrays handed out and not yet freed, not single strings. It returns to 0 once
// callers have passed each array to EngFreeStepNames.
int outstandingNames = 0;

// Logs first, so that refused calls are recorded too, then returns the failure injected for this
// function, if there is one.
HRESULT LogStepCall(const char* name, std::string arguments = {}) {
  drawcore::EngineState::Get().Log(name, std::move(arguments));
  return drawcore::InjectedEngineFailure(name);
}

// Shared by the undo and redo counts, with name being the public function to log. *count is zeroed
// before the document is looked up, so a bad manager leaves 0.
HRESULT CountOf(const char* name, IVexPersistManager* manager, LONG* count, bool undo) {
  HRESULT injected = LogStepCall(name, Describe(manager));
  if (FAILED(injected)) return injected;
  if (!count) return E_POINTER;
  *count = 0;
  Document* document = Document::From(manager);
  if (!document) return E_POINTER;
  *count = static_cast<LONG>(undo ? document->Undo().UndoSteps().size() : document->Undo().RedoSteps().size());
  return S_OK;
}

// Gives empty text for an id of zero or less, for a module that is not loaded (GetModuleHandle
// does not load it), and for a missing string. Longer strings are cut to 255 characters plus the
// terminator.
std::wstring ResourceText(LONG textId) {
  HMODULE resources = textId > 0 ? GetModuleHandle(L"2D.DRX") : nullptr;
  wchar_t text[256] = {};
  if (resources) LoadString(resources, static_cast<UINT>(textId), text, 256);
  return text;
}

// The extra element is the terminator, which the copy includes. Returns null when memory runs out.
LPWSTR TaskText(const std::wstring& text) {
  auto* copy = static_cast<LPWSTR>(CoTaskMemAlloc((text.size() + 1) * sizeof(wchar_t)));
  if (copy) std::copy(text.c_str(), text.c_str() + text.size() + 1, copy);
  return copy;
}

// The array and each string in it are separate CoTaskMemAlloc blocks, which the caller returns
// together through EngFreeStepNames.
HRESULT NamesOf(const char* name, IVexPersistManager* manager, LONG maximum, LPWSTR** names, LONG* count, bool undo) {
  HRESULT injected = LogStepCall(name, Describe(manager) + ", " + std::to_string(maximum));
  if (FAILED(injected)) return injected;
  if (!names || !count) return E_POINTER;
  *names = nullptr;
  *count = 0;
  Document* document = Document::From(manager);
  if (!document) return E_POINTER;
  if (maximum < 0) return E_INVALIDARG;
  const std::vector<UndoRecorder::StepInfo> steps = undo ? document->Undo().UndoSteps() : document->Undo().RedoSteps();
  // Five steps with a maximum of 3 give the first three in the recorder's order. The maximum is
  // known not to be negative here, so the cast is exact.
  const size_t n = std::min(steps.size(), static_cast<size_t>(maximum));
  // Nothing to name is a success with a null array, which is not counted as outstanding.
  if (n == 0) return S_OK;
  auto* array = static_cast<LPWSTR*>(CoTaskMemAlloc(n * sizeof(LPWSTR)));
  if (!array) return E_OUTOFMEMORY;
  for (size_t i = 0; i < n; ++i) {
    // A name given as text wins over the resource id.
    array[i] = TaskText(steps[i].name.empty() ? ResourceText(steps[i].textId) : steps[i].name);
    if (!array[i]) {
      // EngFreeStepNames lowers the counter, so it is raised first to come out even. Passing i
      // frees only the strings made so far: a failure at i = 2 frees 0 and 1, then the array.
      ++outstandingNames;
      EngFreeStepNames(static_cast<LONG>(i), array);
      return E_OUTOFMEMORY;
    }
  }
  ++outstandingNames;
  *names = array;
  *count = static_cast<LONG>(n);
  return S_OK;
}

// Steps several at once and reports the area to redraw. The recorder collects the effect of all
// steps, and range and fuzz are written only if it succeeds.
HRESULT Step(const char* name, IVexPersistManager* manager, LONG count, tagGBox* range, tagVexFUZZDEFN* fuzz,
             bool undo) {
  HRESULT injected = LogStepCall(name, Describe(manager) + ", " + std::to_string(count));
  if (FAILED(injected)) return injected;
  Document* document = Document::From(manager);
  if (!document || !range || !fuzz) return E_POINTER;
  UndoRecorder::StepEffect effect;
  HRESULT hr = undo ? document->Undo().Undo(count, &effect) : document->Undo().Redo(count, &effect);
  if (FAILED(hr)) return hr;
  constexpr double kFar = kVexUnboundedCoordinate;
  // Unbounded is tested first, since the rectangle cannot describe such a change; it becomes a box
  // reaching to the far limit on all axes. An empty effect gives an all-zero box, and a bounded
  // one lies flat at z = 0.
  if (effect.unbounded) *range = tagGBox{{-kFar, -kFar, -kFar}, {kFar, kFar, kFar}};
  else if (effect.range.Empty()) *range = tagGBox{};
  else *range = tagGBox{{effect.range.minX, effect.range.minY, 0}, {effect.range.maxX, effect.range.maxY, 0}};
  *fuzz = tagVexFUZZDEFN{0, effect.widestLine, 0.0};
  return S_OK;
}

}  // namespace

namespace drawcore {
int OutstandingStepNames() { return outstandingNames; }
}  // namespace drawcore

HRESULT EngGetUndoCount(IVexPersistManager* manager, LONG* count) {
  return CountOf("EngGetUndoCount", manager, count, true);
}

HRESULT EngGetRedoCount(IVexPersistManager* manager, LONG* count) {
  return CountOf("EngGetRedoCount", manager, count, false);
}

HRESULT EngGetUndoNames(IVexPersistManager* manager, LONG maximum, LPWSTR** names, LONG* count) {
  return NamesOf("EngGetUndoNames", manager, maximum, names, count, true);
}

HRESULT EngGetRedoNames(IVexPersistManager* manager, LONG maximum, LPWSTR** names, LONG* count) {
  return NamesOf("EngGetRedoNames", manager, maximum, names, count, false);
}

// Needs the count that came with the array, as strings beyond it would not be freed. An injected
// failure is ignored here so that the memory is still released. A null array is accepted if count
// is zero or less.
HRESULT EngFreeStepNames(LONG count, LPWSTR* names) {
  LogStepCall("EngFreeStepNames", std::to_string(count));
  if (!names) return count > 0 ? E_POINTER : S_OK;
  for (LONG i = 0; i < count; ++i) CoTaskMemFree(names[i]);
  CoTaskMemFree(names);
  --outstandingNames;
  return S_OK;
}

HRESULT EngUndoSteps(IVexPersistManager* manager, LONG count, tagGBox* range, tagVexFUZZDEFN* fuzz) {
  return Step("EngUndoSteps", manager, count, range, fuzz, true);
}

HRESULT EngRedoSteps(IVexPersistManager* manager, LONG count, tagGBox* range, tagVexFUZZDEFN* fuzz) {
  return Step("EngRedoSteps", manager, count, range, fuzz, false);
}

HRESULT EngBeginUndoStep(IVexPersistManager* manager, const void* text, LONG wide, LONG* step) {
  HRESULT injected = LogStepCall("EngBeginUndoStep", Describe(manager) + ", " + std::to_string(wide));
  if (FAILED(injected)) return injected;
  // Cleared before the document check, so a failed call does not leave an old handle behind.
  if (step) *step = 0;
  Document* document = Document::From(manager);
  if (!document || !step) return E_POINTER;
  std::wstring name;
  // The caller's wide flag decides how the untyped pointer is read: nonzero means wide characters,
  // zero means UTF-8. Null text gives an empty name.
  if (text && wide) name = static_cast<LPCWSTR>(text);
  else if (text) name = resfile::Utf8ToWideLossy(static_cast<const char*>(text));
  return document->Undo().BeginStep(0, name, step);
}

// The step is the handle from EngBeginUndoStep, and any nonzero discard counts as true.
HRESULT EngEndUndoStep(IVexPersistManager* manager, LONG step, LONG discard) {
  HRESULT injected = LogStepCall("EngEndUndoStep", Describe(manager) + ", " + std::to_string(step) + ", " +
                                                       std::to_string(discard));
  if (FAILED(injected)) return injected;
  Document* document = Document::From(manager);
  if (!document) return E_POINTER;
  return document->Undo().EndStep(step, discard != 0);
}

// The answer is in the success code: S_OK for open, S_FALSE for not open. Testing with SUCCEEDED
// alone cannot tell them apart.
HRESULT EngIsUndoStepOpen(IVexPersistManager* manager) {
  HRESULT injected = LogStepCall("EngIsUndoStepOpen", Describe(manager));
  if (FAILED(injected)) return injected;
  Document* document = Document::From(manager);
  if (!document) return E_POINTER;
  return document->Undo().GroupOpen() ? S_OK : S_FALSE;
}

// Only closes the loose changes; an open step is still ended by EngEndUndoStep. The two numbers
// are ignored.
HRESULT EngPrepareUndoStepEnd(IVexPersistManager* manager, LONG, LONG) {
  HRESULT injected = LogStepCall("EngPrepareUndoStepEnd", Describe(manager));
  if (FAILED(injected)) return injected;
  Document* document = Document::From(manager);
  if (!document) return E_POINTER;
  document->Undo().CloseLooseChanges();
  return S_OK;
}
