#include "refresh.h"

#include "cmdframe/cmdreport.h"
#include "moverids.h"

IMPLEMENT_VEX_COMMAND(RefreshCmd, VexMsgTarget, CLSID_RefreshCmd, kRefreshProgId)

RefreshCmd::RefreshCmd() { CmdFrameLockModule(); }

RefreshCmd::~RefreshCmd() { CmdFrameUnlockModule(); }

int RefreshCmd::GetResourceHandle(HINSTANCE* out) { return CmdFrameGetResourceHandle(out); }

HRESULT RefreshCmd::WakeUp(LONG flags) {
  HRESULT hr = BeginUndoRecording(L"", kVexUndoTransparent);
  if (FAILED(hr)) return REPORT(hr);
  if (!m_pGraphicView) return S_OK;
  if (FAILED(hr = m_pGraphicView->Redraw(nullptr, 0))) return REPORT(hr);
  return S_OK;
}

HRESULT RefreshCmd::Sleep(LONG flags) {
  HRESULT hr = EndUndoRecording(1);
  if (FAILED(hr)) REPORT(hr);
  return VexMsgTarget::Sleep(flags);
}
