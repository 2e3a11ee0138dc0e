#include "keycreat.h"

#include "basekit/cocreate.h"
#include "cmdframe/kalcommandimpl.h"
#include "com/ref.h"
#include "drawcore/eng.h"
#include "keyspot.h"
#include "locusmarkids.h"

IMPLEMENT_KAL_COMMAND(CreatePermanentKeyspotCmd, VexMsgTarget, CLSID_CreatePermanentKeyspotCmd, kCreatorProgId)

CreatePermanentKeyspotCmd::~CreatePermanentKeyspotCmd() = default;

HRESULT CreatePermanentKeyspotCmd::Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) {
  HRESULT hr = VexMsgTarget::Init(document, view, arguments);
  if (FAILED(hr)) return Report(hr);
  m_bReady = true;
  return S_OK;
}

HRESULT CreatePermanentKeyspotCmd::WakeUp(LONG flags) {
  HRESULT hr = VexMsgTarget::WakeUp(flags);
  if (FAILED(hr) || !(flags & kVexFirstWake) || !m_bReady) return hr;
  if (VexKeyspotCmd* machine = VexKeyspotCmd::Running()) {
    hr = machine->ToggleFromCreator();
    return FAILED(hr) ? Report(hr) : hr;
  }
  return InstallMachine();
}

// The machine wakes up inside the command manager and becomes the running machine there.
HRESULT CreatePermanentKeyspotCmd::InstallMachine() {
  com::Ref<IVexCommand> machine;
  HRESULT hr = VexCoCreateInstance(CLSID_VexKeyspotCmd, nullptr, CLSCTX_INPROC_SERVER, IID_IVexCommand,
                                   machine.put_void(), 1);
  if (FAILED(hr)) {
    RCfatalerr(CLSID_VexKeyspotCmd, 0, hr, kSource, __LINE__);
    return Report(hr);
  }
  com::Ref<IVexCommandManager> manager;
  if (FAILED(hr = EngGetApplication(IID_IVexCommandManager, manager.put_void()))) return Report(hr);
  LONG& cookie = VexKeyspotCmd::PermanentCookie();
  hr = manager->InstallPermanentCommand(machine.get(), &CLSID_VexKeyspotCmd, nullptr, &cookie);
  if (FAILED(hr)) {
    cookie = 0;
    return Report(hr);
  }
  return S_OK;
}

HRESULT CreatePermanentKeyspotCmd::Sleep(LONG flags) { return VexMsgTarget::Sleep(flags); }

