// The macro module's application object: it attaches the drafting resource library and
// takes the engine's main window; without either the module does not load. At load it
// registers the engine's broadcast messages.
#include "basekit/errors.h"
#include "basicids.h"
#include "basicmodule.h"
#include "cmdframe/cmdframe.h"
#include "cmdframe/cmdmoduleapp.h"
#include "com/guid.h"
#include "com/ref.h"
#include "com/runtime.h"
#include "drawcore/app_interfaces.h"
#include "drawcore/eng.h"
#include "verbframe/enginemessages.h"
#include "win/api.h"
#include "win/host.h"
#include "win/windows.h"

#define VEX_SOURCE_PATH "dcx\\basic\\basicapp"

namespace {

// A function-local static, created at first use, so its readiness does not depend on the order in
// which global objects are constructed.
HWND& MainWindow() {
  static HWND window = nullptr;
  return window;
}

BasicTransitions& Transitions() {
  static BasicTransitions messages;
  return messages;
}

class CBasicApp : public CCmdModuleApp {
 public:
  CBasicApp() : CCmdModuleApp(kBasicResources) {}

  // The base class goes first. Once it has succeeded, any later failure must undo it through
  // ExitInstance before returning FALSE.
  BOOL InitInstance() override {
    if (!CCmdModuleApp::InitInstance()) return FALSE;
    com::Ref<IVexApplicationService> application;
    HRESULT hr = EngGetApplication(IID_IVexApplicationService, application.put_void());
    HWND window = nullptr;
    if (SUCCEEDED(hr)) hr = application->GetMainWindow(&window);
    // A successful call that yields no window also counts as a failure; hr then holds a success
    // code, so E_FAIL is reported in its place.
    if (FAILED(hr) || !window) {
      HRerr(FAILED(hr) ? hr : E_FAIL, nullptr, VEX_SOURCE_PATH, __LINE__);
      CCmdModuleApp::ExitInstance();
      return FALSE;
    }
    SetBasicMainWindow(window);
    RegisterBasicMessages();
    return TRUE;
  }
};

CBasicApp theApp;

}  // namespace

HWND BasicMainWindow() { return MainWindow(); }

std::wstring BasicText(UINT id) {
  HINSTANCE resources = nullptr;
  // The zeroed buffer makes a missing library or text come back as an empty string; a text longer
  // than 511 characters is cut.
  wchar_t text[512] = {};
  if (CmdFrameGetResourceHandle(&resources)) LoadString(resources, id, text, 512);
  return text;
}
void SetBasicMainWindow(HWND window) { MainWindow() = window; }

const BasicTransitions& BasicTransitionMessages() { return Transitions(); }

void RegisterBasicMessages() {
  const VexEngineMessages registered;
  BasicTransitions& messages = Transitions();
  messages.documentTransition = registered[kVexDocumentTransition];
  messages.environmentTransition = registered[kVexEnvironmentTransition];
  messages.viewSetTransition = registered[kVexViewSetTransition];
  messages.activeEnvironmentTransition = registered[kVexActiveEnvironmentTransition];
}

// Uses the program id registered for the engine's class and falls back on the built-in one when
// none is registered. On ERROR_SUCCESS the caller owns the key and must close it.
LONG OpenBasicSettingsKey(HKEY root, const wchar_t* path, DWORD access, HKEY* key) {
  LPOLESTR programId = nullptr;
  std::wstring application = kVexApplicationProgramId;
  if (SUCCEEDED(ProgIDFromCLSID(CLSID_VexApplication, &programId)) && programId) {
    application = programId;
    CoTaskMemFree(programId);
  }
  const std::wstring full = L"Software\\Norvel\\Applications\\" + application + L"\\" + path;
  return RegOpenKeyEx(root, full.c_str(), 0, access, key);
}

// Read once per session: the session's registry names it.
HRESULT BasicMouseServiceClass(CLSID* service) {
  static CLSID cached{};
  static unsigned long long generation = 0;
  if (generation != win::Host::Generation()) {
    generation = win::Host::Generation();
    // Cleared before reading, so a session without the key does not inherit the class of the
    // session before.
    cached = GUID_NULL;
    HKEY key = nullptr;
    if (OpenBasicSettingsKey(HKEY_LOCAL_MACHINE, L"PrefSets\\VBCmd\\MouseService", KEY_QUERY_VALUE, &key) ==
        ERROR_SUCCESS) {
      wchar_t text[260] = {};
      // One character is held back from the size, so the zeroed buffer ends the text even when the
      // stored value has no terminator. A longer value fails the query and leaves GUID_NULL.
      DWORD type = REG_NONE, size = sizeof text - sizeof(wchar_t);
      if (RegQueryValueEx(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(text), &size) == ERROR_SUCCESS &&
          type == REG_SZ && FAILED(CLSIDFromString(text, &cached)))
        cached = GUID_NULL;
      RegCloseKey(key);
    }
  }
  *service = cached;
  // Having no service is no failure: callers must compare the class with GUID_NULL.
  return S_OK;
}
