/*
 * Keeps one application object for the process and answers COM callers about its open documents,
 * the active one, its names and its main window. Get makes the object on first use and Reset tears
 * it down. The document list holds one reference for each entry, while active_ is a plain pointer
 * that is either null or a member of that list, so whatever removes a document must also move
 * active_. Notifications such as status prompts, macro runs and command states change little here:
 * they are appended to the host's event list. Interfaces the object lacks are asked of the command
 * manager, if one is set.
 */
#include "drawcore/application.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <initializer_list>
#include <string>

#include "com/query_among.h"
#include "clipboard_store.h"
#include "com/guid.h"
#include "com/ref.h"
#include "com/runtime.h"
#include "dispatch_table.h"
#include "drawcore/document.h"
#include "drawcore/eng.h"
#include "drawcore/mainframe.h"
#include "drawcore/select_set.h"
#include "resfile/utf8.h"
#include "win/api.h"
#include "win/host.h"
#include "../elements/out_values.h"

namespace drawcore {

namespace {

Application* current = nullptr;

// Shared ending of the getters that hand out an object. The result pointer is nulled before
// anything can fail, and a null object, such as the active document when none is open, gives
// E_FAIL. On success the caller owns the reference that QueryInterface added.
HRESULT AskFor(IUnknown* object, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!object) return E_FAIL;
  return object->QueryInterface(iid, out);
}

// size counts characters including the terminator, and longer text is cut without an error:
// "Drawing" into a buffer of 4 gives "Dra". A size of 1 gives an empty string, and zero or less is
// refused before size - 1 could wrap to a huge unsigned number.
HRESULT CopyText(const std::wstring& text, LPOLESTR buffer, LONG size) {
  if (!buffer) return E_POINTER;
  if (size <= 0) return E_INVALIDARG;
  size_t count = std::min(text.size(), static_cast<size_t>(size - 1));
  wmemcpy(buffer, text.c_str(), count);
  buffer[count] = 0;
  return S_OK;
}

// A path or name is given whole or not at all.
HRESULT CopyWhole(const std::wstring& text, LPOLESTR buffer, LONG size) {
  if (!buffer) return E_POINTER;
  if (size <= 0) return E_INVALIDARG;
  // Equality is already too small because the terminator needs a place: 7 characters need a size
  // of 8. The buffer is left as an empty string, so a caller that ignores the result does not read
  // old contents.
  if (text.size() >= static_cast<size_t>(size)) {
    buffer[0] = 0;
    return E_OUTOFMEMORY;
  }
  return CopyText(text, buffer, size);
}

constexpr wchar_t kApplicationResources[] = L"engine.DRX";

// Dispatch ids run from 1 in the same order as kMemberNames, and the switch in Invoke goes by
// them. A new member needs an entry in all three places.
enum Member : DISPID { kName = 1, kActiveDocument, kDocumentCount };
constexpr std::initializer_list<const wchar_t*> kMemberNames = {L"Name", L"ActiveDocument", L"DocumentCount"};

}  // namespace

Application& Application::Get() {
  if (!current) current = new Application();
  return *current;
}

// current is cleared before the teardown, so code that calls Get while documents are closing is
// not handed the object being taken down. The last Release gives up only the reference held here;
// an outside holder can keep the emptied object alive.
void Application::Reset() {
  if (!current) return;
  Application* old = current;
  current = nullptr;
  old->CloseAll();
  CloseMainFrame();
  ClipboardStore::Get().Clear();
  old->Release();
}

Application::~Application() { CloseAll(); }

// Runs from Reset and again from the destructor; the second run finds an empty list and a null
// manager and does nothing.
void Application::CloseAll() {
  active_ = nullptr;
  // The loop walks a copy, so a change to documents_ while a document closes does not invalidate
  // the iteration.
  for (Document* document : std::vector(documents_)) {
    document->Close();
    document->Release();
  }
  documents_.clear();
  if (commandManager_) commandManager_->Release();
  commandManager_ = nullptr;
}

// There is no AddRef here: the list keeps the reference that came with Create, and CloseDocument
// or CloseAll releases it. The returned pointer is not counted for the caller. The new document
// becomes the active one at once.
Document* Application::NewDocument(const std::wstring& title) {
  Document* document = Document::Create(title);
  documents_.push_back(document);
  active_ = document;
  return document;
}

// A document not in the list is ignored, so a repeated call does not release it twice. The entry
// and active_ are put right before Close runs, so code called from there no longer finds the
// document. With A, B, C open and C active, closing C makes B active, while closing A leaves C
// active.
void Application::CloseDocument(Document* document) {
  auto it = std::find(documents_.begin(), documents_.end(), document);
  if (it == documents_.end()) return;
  documents_.erase(it);
  if (active_ == document) active_ = documents_.empty() ? nullptr : documents_.back();
  document->Close();
  document->Release();
}

// A pointer that is not in the list, null included, leaves the active document as it was.
void Application::Activate(Document* document) {
  if (std::find(documents_.begin(), documents_.end(), document) != documents_.end()) active_ = document;
}

void Application::SetCommandManager(IUnknown* manager) {
  // The new manager is counted before the old one is released, so setting the same manager again
  // cannot drop its last reference in between. Null removes the manager.
  if (manager) manager->AddRef();
  if (commandManager_) commandManager_->Release();
  commandManager_ = manager;
}

HRESULT Application::QueryInterface(REFIID iid, void** out) {
  // Types and ids are matched by position. IVexApplicationInfo stands twice because two ids are
  // answered by that one interface, so both lists must keep the same length and order.
  HRESULT hr = com::QueryAmong<IVexApplicationService, IVexAuxiliaryService, IVexAppFrameHost, IVexApplicationInfo,
                               IVexApplicationInfo, IVexCommandState, IDispatch>(
      this, iid, out,
      {IID_IVexApplicationService, IID_IVexAuxiliaryService, IID_IVexAppFrameHost, IID_IVexApplicationInfo,
       IID_IVexApplicationInfo2, IID_IVexCommandState, IID_IDispatch});
  // Only a plain E_NOINTERFACE is passed on to the command manager; any other result is final.
  // What the manager returns is its own interface, not one of this object.
  if (hr != E_NOINTERFACE || !commandManager_) return hr;
  return commandManager_->QueryInterface(iid, out);
}

// ---- IVexApplicationService ---------------------------------------------------------------------

HRESULT Application::GetDocumentCount(LONG* count) {
  if (!count) return E_POINTER;
  *count = static_cast<LONG>(documents_.size());
  return S_OK;
}

HRESULT Application::GetActiveDocument(REFIID iid, void** out) {
  if (HRESULT hr = InjectedEngineFailure("IVexApplicationService::GetActiveDocument"); FAILED(hr)) return hr;
  return AskFor(active_ ? active_->Identity() : nullptr, iid, out);
}

// length is the buffer's capacity on entry and the characters written, without the terminator, on
// return. For a name of 10 characters and a capacity of 4, three are copied and length becomes 3.
// On failure it keeps the caller's value.
HRESULT Application::GetEnvironmentName(LPOLESTR buffer, LONG* length) {
  if (!length) return E_POINTER;
  const std::wstring& kEnvironment = drawcore::EnvironmentName();
  HRESULT hr = CopyText(kEnvironment, buffer, *length);
  if (SUCCEEDED(hr)) *length = static_cast<LONG>(std::min<size_t>(kEnvironment.size(), *length - 1));
  return hr;
}

HRESULT Application::GetSelectSet(REFIID iid, void** out) {
  return AskFor(active_ ? static_cast<IVexSelectSet*>(active_->Selection()) : nullptr, iid, out);
}

HRESULT Application::GetActiveView(REFIID iid, void** out) {
  return AskFor(active_ ? active_->ActiveView() : nullptr, iid, out);
}

HRESULT Application::GetCaption(LPOLESTR buffer, LONG size) {
  std::wstring caption = active_ ? name_ + L" - " + active_->Title() : name_;
  return CopyText(caption, buffer, size);
}

// Indexes count from 0 in the order the documents were opened. A bad index still nulls the result,
// and a missing out pointer is reported ahead of the bad index.
HRESULT Application::GetDocument(LONG index, REFIID iid, void** out) {
  if (index < 0 || static_cast<size_t>(index) >= documents_.size()) {
    if (out) *out = nullptr;
    return out ? E_INVALIDARG : E_POINTER;
  }
  return AskFor(documents_[index]->Identity(), iid, out);
}

// Unlike Activate, this reports a document that is null, foreign or no longer in the list, and
// leaves the active one unchanged.
HRESULT Application::SetActiveDocument(IUnknown* document) {
  Document* target = Document::From(document);
  if (!target || std::find(documents_.begin(), documents_.end(), target) == documents_.end()) return E_INVALIDARG;
  active_ = target;
  return S_OK;
}

// The window the host set, else the engine's own main frame, made on the first asking.
HRESULT Application::GetMainWindow(HWND* window) {
  if (!window) return E_POINTER;
  if (mainWindow_) {
    *window = mainWindow_;
    return S_OK;
  }
  VexMainFrame* main = EngGetMainFrame();
  *window = main ? main->GetSafeHwnd() : nullptr;
  return *window ? S_OK : E_FAIL;
}

namespace {

// Created by class id, the application answers itself.
HRESULT CreateApplication(IUnknown* outer, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (outer) return CLASS_E_NOAGGREGATION;
  return Application::Get().QueryInterface(iid, out);
}

// The constructor of the constant below registers the class while this file's static objects are
// initialised, so no explicit call is needed.
struct ApplicationRegistration {
  ApplicationRegistration() {
    com::RegisterPlatformClass(CLSID_VexApplication, kVexApplicationProgramId, CreateApplication);
  }
} const applicationRegistration;

}  // namespace

HRESULT Application::GetClassId(CLSID* out) { return GiveValue(CLSID_VexApplication, out); }

// The path is passed as the program itself, with no command line. The call does not wait for the
// program to end: closing both handles only gives up our hold on the process and its thread, which
// run on.
HRESULT Application::StartProgram(LPCOLESTR path) {
  if (!path) return E_POINTER;
  STARTUPINFO startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  if (!CreateProcess(path, nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
    return HRESULT_FROM_WIN32(static_cast<LONG>(GetLastError()));
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  return S_OK;
}

HRESULT Application::GetApplicationFolder(LPOLESTR buffer, LONG size) {
  // A folder set on the application wins; an empty one falls back to the host's modules folder.
  const std::wstring folder = folder_.empty() ? win::Host::Current().Options().modulesFolder.wstring() : folder_;
  return CopyWhole(folder, buffer, size);
}

HRESULT Application::GetResourceInstance(HINSTANCE* resources) {
  if (!resources) return E_POINTER;
  *resources = LoadLibrary(kApplicationResources);
  return *resources ? S_OK : E_FAIL;
}

HRESULT Application::GetKeyName(LPOLESTR buffer, LONG size) { return CopyWhole(kVexApplicationProgramId, buffer, size); }

// The pointer refers to nameUtf8_, so it holds only until the next GetName call or the end of the
// application; a caller that needs the name longer must copy it.
LPCSTR Application::GetName() {
  nameUtf8_ = resfile::WideToUtf8Lossy(name_);
  return nameUtf8_.c_str();
}

HRESULT Application::GetApplicationName(LPOLESTR buffer, LONG size) { return CopyText(name_, buffer, size); }

HRESULT Application::SetStatusPrompt(LPCSTR text) {
  statusPrompt_ = text ? text : "";
  win::Event shown;
  shown.type = "statusPrompt";
  shown.text = resfile::Utf8ToWideLossy(statusPrompt_);
  win::Host::Current().Events().Append(std::move(shown));
  return S_OK;
}

// ---- IVexAuxiliaryService -----------------------------------------------------------------------

HRESULT Application::FilterLocate(LONG purpose, IUnknown* element, LONG* excluded) {
  if (!element || !excluded) return E_POINTER;
  *excluded = 0;  // every element of a document can be located and fenced
  return S_OK;
}

HRESULT Application::SetCopyDrag(LONG copying) {
  copyDrag_ = copying;
  return S_OK;
}

namespace {

// Writes the call as one line of text, its name followed by the values, such as "SetOrigin 1.5 2".
// A failure injected under the full method name returns before anything is recorded.
HRESULT RecordDraftingMachineCall(const char* call, std::initializer_list<double> values) {
  if (HRESULT hr = InjectedEngineFailure((std::string("IVexAuxiliaryService::") + call).c_str()); FAILED(hr))
    return hr;
  std::wstring text(call, call + std::strlen(call));
  for (double value : values) {
    wchar_t number[40] = {};
    // Seventeen significant digits let a double be read back exactly, at the price of forms such
    // as 0.10000000000000001. The longest result is 25 characters with the leading space, well
    // within the 40.
    std::swprintf(number, 40, L" %.17g", value);
    text += number;
  }
  win::Event event;
  event.type = "draftingMachine";
  event.text = std::move(text);
  win::Host::Current().Events().Append(std::move(event));
  return S_OK;
}

}  // namespace

HRESULT Application::SetOrigin(double x, double y) { return RecordDraftingMachineCall("SetOrigin", {x, y}); }

HRESULT Application::SetParameters(double rotation, double step, double xLock, double yLock) {
  return RecordDraftingMachineCall("SetParameters", {rotation, step, xLock, yLock});
}

HRESULT Application::MacroRan(LPCWSTR text) {
  win::Event event;
  event.type = "macroRan";
  event.text = text ? text : L"";
  win::Host::Current().Events().Append(std::move(event));
  return S_OK;
}

HRESULT Application::StyleResourcesChanged(IUnknown* document) {
  if (!document) return E_POINTER;
  if (HRESULT hr = InjectedEngineFailure("StyleResourcesChanged"); FAILED(hr)) return hr;
  win::Event event;
  event.type = "styleResourcesChanged";
  win::Host::Current().Events().Append(std::move(event));
  return S_OK;
}

HRESULT Application::GetLinkRefusalMessage(LONG* shown) { return GiveValue(linkRefusalMessage_ ? 1 : 0, shown); }

// Non-zero begins rendering a document and zero ends it, in strict pairs. A second begin and an
// end without a begin both give E_UNEXPECTED, and a begin without a document gives E_INVALIDARG.
// The document argument is ignored at the end.
HRESULT Application::SetRendering(LONG rendering, IUnknown* document) {
  if (!rendering) {
    if (!rendering_) return E_UNEXPECTED;
    rendering_.reset();
    return S_OK;
  }
  if (!document) return E_INVALIDARG;
  if (rendering_) return E_UNEXPECTED;
  rendering_ = com::Ref<IUnknown>(document);
  return S_OK;
}

HRESULT Application::GetDocumentClosingNotice(LONG* notice) { return GiveValue(documentClosingNotice_, notice); }

// ---- IVexAppFrameHost ---------------------------------------------------------------------------

// The window the host set, else the engine's own main frame, made on the first asking.
HRESULT Application::GetMainFrame(HWND* frame) {
  return GetMainWindow(frame);
}

// ---- IDispatch ----------------------------------------------------------------------------------

std::initializer_list<const wchar_t*> Application::MemberNames() const { return kMemberNames; }

HRESULT Application::Invoke(DISPID member, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                            EXCEPINFO*, UINT*) {
  DispatchCall call{flags, params, result};
  // The result is initialised rather than cleared, because a caller may pass a VARIANT whose
  // contents were never set.
  if (result) VariantInit(result);
  switch (member) {
    case kName: return call.ReturnString(name_);
    case kActiveDocument: return call.ReturnUnknown(active_ ? active_->Identity() : nullptr);
    case kDocumentCount: return call.ReturnLong(static_cast<LONG>(documents_.size()));
    default: return DISP_E_MEMBERNOTFOUND;
  }
}

// The call names no command, so the state is filed under whatever id commandAsked_ holds at that
// moment; a later state for the same id replaces the earlier one. A GUID's text takes 38
// characters and a terminator, which fits the 40.
HRESULT Application::UpdateState(LONG value, LONG state) {
  wchar_t clsid[40] = {};
  StringFromGUID2(commandAsked_, clsid, 40);
  commandStates_[clsid] = state;
  win::Event event;
  event.type = "commandState";
  event.textId = value;
  event.answer = static_cast<int>(state);
  event.text = clsid;
  win::Host::Current().Events().Append(std::move(event));
  return S_OK;
}

}  // namespace drawcore
