#include "crplaycmd.h"

#include "basekit/cocreate.h"
#include "cmdframe/kalcommandimpl.h"
#include "com/ref.h"
#include "drawcore/eng.h"
#include "kallaycmd.h"
#include "layerids.h"

IMPLEMENT_KAL_COMMAND(CreatePermanentLayerCmd, VexMsgTarget, CLSID_CreatePermanentLayerCmd, kCreatorProgId)

CreatePermanentLayerCmd::~CreatePermanentLayerCmd() = default;

HRESULT CreatePermanentLayerCmd::Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) {
  HRESULT hr = VexMsgTarget::Init(document, view, arguments);
  if (FAILED(hr)) return Report(hr);
  m_bReady = true;
  return S_OK;
}

HRESULT CreatePermanentLayerCmd::WakeUp(LONG flags) {
  HRESULT hr = VexMsgTarget::WakeUp(flags);
  if (FAILED(hr) || !(flags & kVexFirstWake) || !m_bReady) return hr;
  if (KalLayersCmd* running = KalLayersCmd::Running()) {
    hr = running->ToggleBar();
    return FAILED(hr) ? Report(hr) : hr;
  }
  return InstallBarCommand();
}

// The bar command comes from the module file by name and wakes up inside the command
// manager, where it becomes the running bar command.
HRESULT CreatePermanentLayerCmd::InstallBarCommand() {
  com::Ref<IVexCommand> command;
  HRESULT hr = VexCoCreateInstanceWithDLL(CLSID_KalLayersCmd, nullptr, CLSCTX_INPROC_SERVER, IID_IVexCommand,
                                          kLayerModuleFile, command.put_void(), 1);
  if (FAILED(hr)) return Report(hr);
  com::Ref<IVexCommandManager> manager;
  if (FAILED(hr = EngGetApplication(IID_IVexCommandManager, manager.put_void()))) return Report(hr);
  LONG& cookie = KalLayersCmd::PermanentCookie();
  hr = manager->InstallPermanentCommand(command.get(), &CLSID_KalLayersCmd, nullptr, &cookie);
  if (FAILED(hr)) {
    cookie = 0;
    return Report(hr);
  }
  return S_OK;
}

HRESULT CreatePermanentLayerCmd::Sleep(LONG flags) { return VexMsgTarget::Sleep(flags); }

