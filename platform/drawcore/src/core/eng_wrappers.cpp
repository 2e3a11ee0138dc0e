// The engine's services to automation wrappers (drawcore/eng_wrappers.h).
#include "drawcore/eng_wrappers.h"

#include <cwctype>
#include <string>

#include "drawcore/element.h"
#include "drawcore/eng.h"
#include "engine_state.h"
#include "win/host.h"

using drawcore::Describe;

namespace {

// The mode of the running session: a new session (host generation) starts in mode 0.
struct AutomationSetting {
  unsigned long long generation = 0;
  LONG mode = 0;
};

// Compares the stored generation with the host's at each access, so a mode set in an earlier
// session reads as 0 in the next one without a reset call.
AutomationSetting& SessionAutomation() {
  static AutomationSetting setting;
  if (setting.generation != win::Host::Generation()) setting = {win::Host::Generation(), 0};
  return setting;
}

HRESULT LogWrapperCall(const char* name, std::string arguments = {}) {
  drawcore::EngineState::Get().Log(name, std::move(arguments));
  return drawcore::InjectedEngineFailure(name);
}

}  // namespace

LONG EngGetAutomationMode() {
  // An injected failure for this name is counted down here, but the LONG return cannot carry it.
  LogWrapperCall("EngGetAutomationMode");
  return SessionAutomation().mode;
}

void EngSetAutomationMode(LONG mode) { SessionAutomation().mode = mode; }

HRESULT EngGetObjectTypeName(IUnknown* object, BSTR* name) {
  // Logged before the pointers are checked, so a call with a null object still leaves a trace, as
  // "null".
  HRESULT injected = LogWrapperCall("EngGetObjectTypeName", Describe(object));
  if (FAILED(injected)) return injected;
  if (!object || !name) return E_POINTER;
  *name = nullptr;
  drawcore::Element* element = drawcore::Element::From(object);
  if (!element) return E_INVALIDARG;
  std::string kind = element->KindName();
  // Widens character by character, which fits ASCII kinds, then raises the first letter: "line"
  // comes back as "Line".
  std::wstring text(kind.begin(), kind.end());
  if (!text.empty()) text[0] = static_cast<wchar_t>(std::towupper(text[0]));
  *name = SysAllocString(text.c_str());
  return *name ? S_OK : E_OUTOFMEMORY;
}
