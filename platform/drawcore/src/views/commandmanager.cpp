#include "drawcore/views/commandmanager.h"

#include <algorithm>
#include <utility>

#include "activecontext.h"
#include "com/guid.h"
#include "com/runtime.h"
#include "drawcore/application.h"
#include "drawcore/eng.h"
#include "drawcore/element_interfaces.h"
#include "drawcore/views/commandstate.h"
#include "programids.h"
#include "win/host.h"
#include "win/windows.h"

namespace drawcore {
namespace {

CommandManager* installed = nullptr;

// The class id a command object tells of itself (IPersist), else GUID_NULL.
CLSID ClassOf(IVexCommand* command) {
  CLSID clsid = GUID_NULL;
  IPersist* persist = nullptr;
  if (SUCCEEDED(command->QueryInterface(IID_IPersist, reinterpret_cast<void**>(&persist)))) {
    persist->GetClassID(&clsid);
    persist->Release();
  }
  return clsid;
}

std::wstring ProgramIdOf(REFCLSID clsid) {
  if (clsid == GUID_NULL) return L"";
  LPOLESTR text = nullptr;
  if (FAILED(ProgIDFromCLSID(clsid, &text))) return L"";
  std::wstring programId(text);
  CoTaskMemFree(text);
  return programId;
}

// Init in the active document and view, then the first wake. The command may stop itself
// while it wakes: a reference of our own keeps it alive until WakeUp returns.
HRESULT Begin(IVexCommand* command, LPCOLESTR arguments) {
  IUnknown* document = nullptr;
  IUnknown* view = nullptr;
  ActiveDocumentAndView(&document, &view);
  command->AddRef();
  HRESULT hr = command->Init(document, view, arguments);
  if (SUCCEEDED(hr)) hr = command->WakeUp(kVexFirstWake);
  command->Release();
  return hr;
}

// Whether the command answers that it is one-shot.
bool IsOneShot(IVexCommand* command) {
  IVexCommandProperties* properties = nullptr;
  if (FAILED(command->QueryInterface(IID_IVexCommandProperties, reinterpret_cast<void**>(&properties)))) return false;
  LONG kind = 0;
  LONG flags = 0;
  const bool oneShot = properties->GetProperties(&kind, &flags) == S_OK && kind == kVexOneShotCommand;
  properties->Release();
  return oneShot;
}

// Whether a permanent command asks to hear the button releases others handled.
bool HearsPointReleases(IVexCommand* command) {
  IUnknown* asked = nullptr;
  if (FAILED(command->QueryInterface(IID_IVexHearsPointReleases, reinterpret_cast<void**>(&asked)))) return false;
  asked->Release();
  return true;
}

// A class that a platform library serves (no module behind it).
bool IsPlatformClass(REFCLSID clsid) {
  IClassFactory* factory = nullptr;
  if (FAILED(CoGetClassObject(clsid, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                              reinterpret_cast<void**>(&factory))))
    return false;
  factory->Release();
  return true;
}

}  // namespace

CommandManager* CommandManager::Install() {
  auto* manager = new CommandManager();
  Application::Get().SetCommandManager(static_cast<IVexCommandManager*>(manager));
  installed = manager;
  manager->Release();  // the application holds it
  return manager;
}

CommandManager* CommandManager::Installed() { return installed; }

void CommandManager::Uninstall() {
  if (!installed) return;
  installed->StopAll();
  while (!installed->permanent_.empty()) installed->RemovePermanentCommand(installed->permanent_.front().cookie);
  Application::Get().SetCommandManager(nullptr);
}

CommandManager::~CommandManager() {
  StopAll();
  while (!permanent_.empty()) RemovePermanentCommand(permanent_.front().cookie);
  if (installed == this) installed = nullptr;
}

HRESULT CommandManager::StartByName(const std::wstring& name, const std::wstring& arguments, std::wstring* message) {
  std::vector<CLSID> classes;
  if (std::optional<GUID> clsid = com::ParseGuid(name)) {
    classes.push_back(*clsid);
  } else {
    classes = ClassIdsOfProgramId(name);
  }
  if (classes.size() == 1) return StartCommand(nullptr, &classes.front(), arguments.c_str(), 0);
  if (message) {
    *message = classes.empty() ? L"No command class is registered as \"" + name + L"\"."
                               : L"The program id \"" + name + L"\" names more than one command class: " +
                                     com::FormatGuid(classes[0]) + L" and " + com::FormatGuid(classes[1]) + L".";
  }
  return classes.empty() ? REGDB_E_CLASSNOTREG : kAmbiguousProgramId;
}

std::wstring CommandManager::ActiveProgramId() const { return ProgramIdOf(ActiveClassId()); }

const CLSID& CommandManager::ActiveClassId() const {
  static const CLSID none = GUID_NULL;
  if (active_) return activeClsid_;
  return IdleRunning() ? idleClsid_ : none;
}

IVexCommand* CommandManager::ActiveCommand() const { return active_ ? active_ : IdleRunning() ? idle_ : nullptr; }

HRESULT CommandManager::SetIdleCommand(REFCLSID clsid) {
  if (idle_) {
    // An idle command put aside is going away too: it hears so before it is released.
    if (idleAwake_ || idleInitialised_) idle_->Sleep(kVexFinalSleep);
    std::exchange(idle_, nullptr)->Release();
  }
  idleAwake_ = idleInitialised_ = false;
  idleClsid_ = clsid;
  if (clsid == GUID_NULL) return S_OK;
  HRESULT hr = CreateCommand(nullptr, &idleClsid_, &idle_, &idleClsid_);
  if (FAILED(hr)) return hr;
  return active_ ? S_OK : ResumeIdle();
}

HRESULT CommandManager::StopAll() {
  EndActive();
  return SetIdleCommand(GUID_NULL);
}

LONG CommandManager::CommandState(REFCLSID clsid, LPCOLESTR arguments, LONG menuId) const {
  std::optional<std::wstring> module = ServerModuleOf(clsid);
  if (!module) return IsPlatformClass(clsid) ? kVexCommandEnabled : kVexCommandDisabled;
  HMODULE library = LoadLibrary(module->c_str());
  if (!library) return kVexCommandDisabled;
  auto proc = reinterpret_cast<VexDllCommandActiveProc>(
      reinterpret_cast<void (*)()>(GetProcAddress(library, "VexDllCommandActive")));
  LONG state = kVexCommandEnabled;
  if (proc) {
    IUnknown* document = nullptr;
    IUnknown* view = nullptr;
    ActiveDocumentAndView(&document, &view);
    Application::Get().SetCommandAsked(clsid);
    state = proc(ApplicationObject(), document, view, clsid, arguments, menuId, 0, 0, 0);
    Application::Get().SetCommandAsked(GUID_NULL);
    if (state < kVexCommandDisabled || state > kVexCommandEnabledChecked) state = kVexCommandDisabled;
  }
  FreeLibrary(library);
  return state;
}

// ---- IUnknown ---------------------------------------------------------------------------

// ---- IVexCommandManager -----------------------------------------------------------------

HRESULT CommandManager::StartCommand(IVexCommand* command, const CLSID* clsid, LPCOLESTR arguments, LONG flags) {
  IVexCommand* started = nullptr;
  CLSID resolved = GUID_NULL;
  HRESULT hr = CreateCommand(command, clsid, &started, &resolved);
  if (FAILED(hr)) return hr;
  EndActive();
  PutIdleAside();
  active_ = started;
  activeClsid_ = resolved;
  hr = Begin(started, arguments);
  if (FAILED(hr) && active_ == started) {  // refused to start: released without a sleep
    active_ = nullptr;
    activeClsid_ = GUID_NULL;
    started->Release();
    ResumeIdle();
  } else if (active_ == started && IsOneShot(started)) {  // its work is done
    EndActive();
    ResumeIdle();
  }
  return hr;
}

HRESULT CommandManager::StopCommand() {
  if (!active_) return S_FALSE;
  EndActive();
  return ResumeIdle();
}

// The running command was cancelled: it ends as on StopCommand, and the log says so.
HRESULT CommandManager::FlushCommands() {
  if (!active_) return S_FALSE;
  win::Event event;
  event.type = "commandCancelled";
  event.text = com::FormatGuid(activeClsid_);
  win::Host::Current().Events().Append(std::move(event));
  EndActive();
  return ResumeIdle();
}

HRESULT CommandManager::DeliverWaitingUpdates() {
  EngFlushUpdates(0);
  return S_OK;
}

HRESULT CommandManager::GetActiveCommand(IVexCommand** command, CLSID* clsid, LONG flags) {
  if (!command) return E_POINTER;
  *command = ActiveCommand();
  if (clsid) *clsid = ActiveClassId();
  if (!*command) return S_FALSE;
  (*command)->AddRef();
  return S_OK;
}

HRESULT CommandManager::InstallPermanentCommand(IVexCommand* command, const CLSID* clsid, LPCOLESTR arguments,
                                                LONG* cookie) {
  if (!cookie) return E_POINTER;
  Permanent entry{nextCookie_, nullptr, GUID_NULL};
  HRESULT hr = CreateCommand(command, clsid, &entry.command, &entry.clsid);
  if (FAILED(hr)) return hr;
  ++nextCookie_;
  *cookie = entry.cookie;
  permanent_.push_back(entry);
  hr = Begin(entry.command, arguments);
  auto failed = std::find_if(permanent_.begin(), permanent_.end(), [&](const Permanent& p) { return p.cookie == entry.cookie; });
  if (FAILED(hr) && failed != permanent_.end()) {  // refused to start: released without a sleep
    permanent_.erase(failed);
    entry.command->Release();
  }
  return hr;
}

HRESULT CommandManager::RemovePermanentCommand(LONG cookie) {
  auto found = std::find_if(permanent_.begin(), permanent_.end(), [&](const Permanent& p) { return p.cookie == cookie; });
  if (found == permanent_.end()) return E_INVALIDARG;
  IVexCommand* command = found->command;
  permanent_.erase(found);
  command->Sleep(kVexFinalSleep);
  command->Release();
  return S_OK;
}

HRESULT CommandManager::RouteMessage(LONG which, IUnknown* document, IUnknown* view, UINT message, WPARAM wParam,
                                     LPARAM lParam, LRESULT* result) {
  if (which != 1) return E_INVALIDARG;
  LRESULT local = 0;
  if (!result) result = &local;
  *result = 0;
  HRESULT hr = S_FALSE;
  if (IVexCommand* running = ActiveCommand()) hr = Route(running, document, view, message, wParam, lParam, result);
  // Permanent commands hear what the running command left unhandled; the list may change
  // while one handles a message. Those that ask for them (IID_IVexHearsPointReleases) hear
  // the button releases, which end the placing of a point, after the running command in
  // any case; the answer stays the running command's.
  const bool release = message == WM_LBUTTONUP || message == WM_RBUTTONUP;
  const HRESULT running = hr;
  for (size_t i = 0; i < permanent_.size(); ++i) {
    IVexCommand* command = permanent_[i].command;
    if (hr == S_FALSE) {
      hr = Route(command, document, view, message, wParam, lParam, result);
    } else if (release && running != S_FALSE && HearsPointReleases(command)) {
      LRESULT heard = 0;
      Route(command, document, view, message, wParam, lParam, &heard);
    }
  }
  return hr;
}

void CommandManager::TellPermanentCommands(IUnknown* document, IUnknown* view, UINT message, WPARAM wParam,
                                           LPARAM lParam) {
  std::vector<IVexCommand*> told;
  for (const Permanent& entry : permanent_) told.push_back(entry.command);
  for (IVexCommand* command : told) {
    const bool stillThere =
        std::any_of(permanent_.begin(), permanent_.end(), [&](const Permanent& p) { return p.command == command; });
    if (!stillThere) continue;
    LRESULT result = 0;
    Route(command, document, view, message, wParam, lParam, &result);
  }
}

// ---- Helpers ------------------------------------------------------------------------------

HRESULT CommandManager::CreateCommand(IVexCommand* given, const CLSID* clsid, IVexCommand** command,
                                      CLSID* resolved) const {
  *command = nullptr;
  if (given) {
    given->AddRef();
    *command = given;
  } else {
    if (!clsid || *clsid == GUID_NULL) return E_INVALIDARG;
    HRESULT hr = CoCreateInstance(*clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IVexCommand,
                                  reinterpret_cast<void**>(command));
    if (FAILED(hr)) return hr;
  }
  *resolved = clsid && *clsid != GUID_NULL ? *clsid : ClassOf(*command);
  return S_OK;
}

// Final sleep and release of the running command. A command may stop itself while it
// handles a message: Route holds a reference of its own until the handler returns.
HRESULT CommandManager::EndActive() {
  IVexCommand* ending = std::exchange(active_, nullptr);
  activeClsid_ = GUID_NULL;
  if (!ending) return S_FALSE;
  HRESULT hr = ending->Sleep(kVexFinalSleep);
  ending->Release();
  return hr;
}

void CommandManager::PutIdleAside() {
  if (!idle_ || !idleAwake_) return;
  idleAwake_ = false;
  idle_->Sleep(kVexSleepAside);
}

HRESULT CommandManager::ResumeIdle() {
  if (!idle_ || idleAwake_ || active_) return S_OK;
  idleAwake_ = true;
  if (idleInitialised_) return idle_->WakeUp(kVexWakeAgain);
  idleInitialised_ = true;
  return Begin(idle_, nullptr);
}

HRESULT CommandManager::Route(IVexCommand* command, IUnknown* document, IUnknown* view, UINT message, WPARAM wParam,
                              LPARAM lParam, LRESULT* result) {
  IUnknown* activeDocument = nullptr;
  IUnknown* activeView = nullptr;
  if (!document || !view) ActiveDocumentAndView(&activeDocument, &activeView);
  command->AddRef();
  HRESULT hr = command->WindowProc(document ? document : activeDocument, view ? view : activeView, message, wParam,
                                   lParam, result);
  command->Release();
  return hr;
}

}  // namespace drawcore
