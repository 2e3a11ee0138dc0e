#include "refresh.h"

#include "cmdframe/cmdreport.h"
#include "moverids.h"

IMPLEMENT_VEX_COMMAND(RefreshCmd, VexMsgTarget, CLSID_RefreshCmd, kRefreshProgId)

RefreshCmd::RefreshCmd() = default;

RefreshCmd::~RefreshCmd() = default;

HRESULT RefreshCmd::WakeUp(LONG flags) {
  // A group that joins the caller's, so the redraw never stands as an undo step of its own.
  HRESULT hr = OpenJoiningUndoGroup();
  if (FAILED(hr)) return REPORT(hr);
  if (!m_pGraphicView) return S_OK;
  if (FAILED(hr = m_pGraphicView->Redraw(nullptr, 0))) return REPORT(hr);
  return S_OK;
}

HRESULT RefreshCmd::Sleep(LONG flags) {
  HRESULT hr = CloseUndoGroup();
  if (FAILED(hr)) REPORT(hr);
  return VexMsgTarget::Sleep(flags);
}
