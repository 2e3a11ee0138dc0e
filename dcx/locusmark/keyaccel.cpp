/*
 * Turns a command argument into one call on the running VexKeyspotCmd. Init looks the argument up
 * in a table and keeps the matching action; WakeUp hands that action to Perform, which picks the
 * machine's method. The command keeps nothing but the chosen action, so the outcome lives in the
 * machine.
 */
#include "keyaccel.h"

#include <cwchar>
#include <utility>

#include "cmdframe/kalcommandimpl.h"
#include "keyspot.h"
#include "locusmarkids.h"

IMPLEMENT_KAL_COMMAND(KeyspotAcceleratorHandler, KalMsgTarget, CLSID_KeyspotAcceleratorHandler, kAcceleratorProgId)

namespace {

using Action = KeyspotAcceleratorHandler::Action;

constexpr std::pair<const wchar_t*, Action> kActions[] = {
    {L"KeyspotSetOrigin", Action::TargetToEvaluated},
    {L"KeyspotLockX", Action::ToggleXLock},
    {L"KeyspotLockY", Action::ToggleYLock},
    {L"KeyspotHideShow", Action::HideShow},
};

HRESULT Perform(VexKeyspotCmd& machine, Action action) {
  switch (action) {
    case Action::TargetToEvaluated: return machine.TargetToEvaluatedPoint();
    case Action::ToggleXLock: return machine.ToggleXLock();
    case Action::ToggleYLock: return machine.ToggleYLock();
    case Action::HideShow: return machine.ToggleHideShow();
    case Action::None: break;
  }
  return S_OK;
}

}  // namespace

KeyspotAcceleratorHandler::~KeyspotAcceleratorHandler() = default;

HRESULT KeyspotAcceleratorHandler::Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) {
  HRESULT hr = KalMsgTarget::Init(document, view, arguments);
  if (FAILED(hr)) return Report(hr);
  m_action = Action::None;
  // The match is exact and case-sensitive, so "keyspotlockx" or a null argument leaves None and
  // Init fails.
  for (const auto& [text, action] : kActions)
    if (arguments && std::wcscmp(arguments, text) == 0) m_action = action;
  return m_action == Action::None ? Report(E_FAIL) : S_OK;
}

HRESULT KeyspotAcceleratorHandler::WakeUp(LONG flags) {
  HRESULT hr = KalMsgTarget::WakeUp(flags);
  // Later wake-ups stop here; otherwise a toggle such as ToggleXLock would run again and undo
  // itself.
  if (FAILED(hr) || !(flags & kVexFirstWake)) return hr;
  VexKeyspotCmd* machine = VexKeyspotCmd::Running();
  if (!machine || m_action == Action::None) return S_OK;
  hr = Perform(*machine, m_action);
  return FAILED(hr) ? Report(hr) : hr;
}

HRESULT KeyspotAcceleratorHandler::Sleep(LONG flags) { return KalMsgTarget::Sleep(flags); }

