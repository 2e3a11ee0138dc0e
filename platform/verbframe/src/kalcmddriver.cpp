/*
 * Runs one sub-command at a time on behalf of a larger command. CreateCmd makes a sub-command and
 * its placement interface, StartCmd puts the previous one to sleep and wakes the new one, and
 * StopCmd ends it. While one is active, idle, drawing, cursor and window messages go to it first,
 * and its prompt is copied to the driver. The sub-command calls back through the nested Client
 * part, which forwards to methods a derived driver can override.
 */
#include "verbframe/kalcmddriver.h"

#include <utility>

#include "basekit/cocreate.h"
#include "basekit/errors.h"

IMPLEMENT_DYNAMIC(KalCmdDriver, KalMsgTarget)

BEGIN_MESSAGE_MAP(KalCmdDriver, KalMsgTarget)
END_MESSAGE_MAP()

BEGIN_INTERFACE_MAP(KalCmdDriver, KalMsgTarget)
  INTERFACE_PART(KalCmdDriver, IID_IVexPlacementCommandClient, Client)
END_INTERFACE_MAP()

KalCmdDriver::KalCmdDriver() = default;

KalCmdDriver::KalCmdDriver(IUnknown* outer) : KalMsgTarget(outer) {}

// Only drops the references; no Sleep is sent here, so a driver that owes its sub-command a final
// sleep must call StopCmd before it is destroyed.
KalCmdDriver::~KalCmdDriver() { ForgetActive(); }

// The three members describe one sub-command and are cleared together; StartCmd relies on
// m_bActiveAwake belonging to m_pActiveCmd.
void KalCmdDriver::ForgetActive() {
  m_pActivePlacement.reset();
  m_pActiveCmd.reset();
  m_bActiveAwake = false;
}

// ---- Routing to the active sub-command -------------------------------------------------------

HRESULT KalCmdDriver::OnIdle(LONG count) {
  if (!m_pActiveCmd) return KalMsgTarget::OnIdle(count);
  LONG more = 0;
  HRESULT hr = m_pActiveCmd->OnIdle(&more);
  ShowActivePrompt();
  return hr;
}

// A sub-command put to sleep while it finishes an input may still set its prompt: the
// prompt shown, and the driver's own, is always the active sub-command's.
void KalCmdDriver::ShowActivePrompt() {
  // FromCommand can give null for a command it has no VexMsgTarget for; the driver's prompt is
  // then left as it is.
  if (VexMsgTarget* active = VexMsgTarget::FromCommand(m_pActiveCmd.get())) SetPrompt(active->CurrentPrompt());
}

HRESULT KalCmdDriver::Draw(IUnknown* view, HDC dc, LONG flags) {
  // The sub-command's answer is final here and in SetCursor: unlike WindowProc, S_FALSE does not
  // fall back to the base class.
  return m_pActiveCmd ? m_pActiveCmd->Draw(view, dc, flags) : KalMsgTarget::Draw(view, dc, flags);
}

HRESULT KalCmdDriver::SetCursor(IUnknown* view, LONG hitTest) {
  return m_pActiveCmd ? m_pActiveCmd->SetCursor(view, hitTest) : KalMsgTarget::SetCursor(view, hitTest);
}

HRESULT KalCmdDriver::WindowProc(IUnknown* document, IUnknown* view, UINT message, WPARAM wParam, LPARAM lParam,
                                 LRESULT* result) {
  // The sub-command may make another one active (through this driver) while it handles the
  // message: it is held until it has.
  if (com::Ref<IVexCommand> active = m_pActiveCmd) {
    HRESULT hr = active->WindowProc(document, view, message, wParam, lParam, result);
    // Only S_FALSE means not handled and lets the base class see the message; a failure counts as
    // an answer and is returned.
    if (hr != S_FALSE) {
      ShowActivePrompt();
      return hr;
    }
  }
  HRESULT hr = KalMsgTarget::WindowProc(document, view, message, wParam, lParam, result);
  ShowActivePrompt();
  return hr;
}

// ---- Client callbacks: a driver overrides those it needs ----------------------------------------

HRESULT KalCmdDriver::ElementPlaced(IUnknown* element) { return S_OK; }

HRESULT KalCmdDriver::RibbonMade(REFCLSID command, VexRibbon* ribbon) { return S_OK; }

HRESULT KalCmdDriver::Restarted() { return S_OK; }

HRESULT KalCmdDriver::ValueEntered(LONG fieldId, double value) { return S_OK; }

// ---- Sub-commands ------------------------------------------------------------------------------

HRESULT KalCmdDriver::CreateCmd(REFCLSID clsid, IVexCommand** command, IVexPlacementCommand** placement) {
  // Both outputs are cleared first and filled only once both interfaces are in hand, so a failure
  // never leaves a half-made pair. On success the caller owns a reference to each.
  if (!command || !placement) return HRerr(E_POINTER, nullptr, __FILE__, __LINE__);
  *command = nullptr;
  *placement = nullptr;
  com::Ref<IVexCommand> created;
  HRESULT hr = VexCoCreateInstance(clsid, nullptr, 0, IID_IVexCommand, created.put_void());
  if (FAILED(hr)) return HRerr(hr, nullptr, __FILE__, __LINE__);
  com::Ref<IVexPlacementCommand> steering = COM_QUERY_AS(IVexPlacementCommand, created.get(), &hr);
  if (FAILED(hr)) return HRerr(hr, nullptr, __FILE__, __LINE__);
  *command = created.detach();
  *placement = steering.detach();
  return S_OK;
}

HRESULT KalCmdDriver::StartCmd(IVexCommand* command, IVexPlacementCommand* placement, LONG flags) {
  if (!command || !placement) return HRerr(E_POINTER, nullptr, __FILE__, __LINE__);
  // Starting the sub-command that is already awake does nothing, so it does not get a second
  // WakeUp.
  if (command == m_pActiveCmd.get() && m_bActiveAwake) return S_OK;
  if (command != m_pActiveCmd.get()) {
    // The old sub-command is put to sleep before the members change, because StopCmd works on
    // m_pActiveCmd. Its failure is reported there and does not hold up the new one.
    StopCmd(0);
    m_pActiveCmd = com::Ref<IVexCommand>(command);
    m_pActivePlacement = com::Ref<IVexPlacementCommand>(placement);
  }
  HRESULT hr = command->WakeUp(flags);
  // After a failed wake the sub-command stays active but not awake: StartCmd with the same one
  // tries WakeUp again, and StopCmd without kVexFinalSleep skips its Sleep.
  m_bActiveAwake = SUCCEEDED(hr);
  ShowActivePrompt();
  return FAILED(hr) ? HRerr(hr, nullptr, __FILE__, __LINE__) : S_OK;
}

HRESULT KalCmdDriver::StopCmd(LONG flags) {
  if (!m_pActiveCmd) return S_FALSE;
  // Keeps the sub-command alive through its own Sleep, even if m_pActiveCmd is changed meanwhile.
  com::Ref<IVexCommand> stopping = m_pActiveCmd;
  // A final sleep is due even to a sub-command that sleeps already.
  HRESULT hr = m_bActiveAwake || (flags & kVexFinalSleep) ? stopping->Sleep(flags) : S_OK;
  // Sleep may have led to another sub-command being started through this driver; that one must not
  // be forgotten.
  if (stopping.get() == m_pActiveCmd.get()) ForgetActive();
  return FAILED(hr) ? HRerr(hr, nullptr, __FILE__, __LINE__) : S_OK;
}

// S_FALSE tells the caller that no sub-command was there to take the point; SetTangentElement
// answers the same way.
HRESULT KalCmdDriver::SetPoint(LONG index, const tagGPosition2d& point) {
  return m_pActivePlacement ? m_pActivePlacement->SetPoint(index, &point) : S_FALSE;
}

HRESULT KalCmdDriver::SetTangentElement(IUnknown* element, const tagGPosition2d& point, LONG keyPoint) {
  return m_pActivePlacement ? m_pActivePlacement->SetTangentElement(element, &point, keyPoint) : S_FALSE;
}

// ---- IVexPlacementCommandClient -------------------------------------------------------------------

IMPLEMENT_IUNKNOWN_PART(KalCmdDriver, Client)
HRESULT KalCmdDriver::XClient::ElementPlaced(IUnknown* element) {
  // METHOD_PROLOGUE supplies pThis, the driver that this nested part belongs to; the call then
  // reaches the driver's virtual override.
  METHOD_PROLOGUE(KalCmdDriver, Client)
  return pThis->ElementPlaced(element);
}
HRESULT KalCmdDriver::XClient::RibbonMade(REFCLSID command, VexRibbon* ribbon) {
  METHOD_PROLOGUE(KalCmdDriver, Client)
  return pThis->RibbonMade(command, ribbon);
}
HRESULT KalCmdDriver::XClient::Restarted() {
  METHOD_PROLOGUE(KalCmdDriver, Client)
  return pThis->Restarted();
}
HRESULT KalCmdDriver::XClient::ValueEntered(LONG fieldId, double value) {
  METHOD_PROLOGUE(KalCmdDriver, Client)
  return pThis->ValueEntered(fieldId, value);
}
