#include "kaldelnde.h"

#include "cmdframe/cmdreport.h"
#include "control/kalmessagebox.h"

IMPLEMENT_VEX_COMMAND(KalDeleteNodeOnCurveCmd, KalCurveSupport, CLSID_KalDeleteNodeOnCurveCmd,
                      kDeleteNodeOnCurveProgId)

BEGIN_MESSAGE_MAP(KalDeleteNodeOnCurveCmd, KalCurveSupport)
  ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

KalDeleteNodeOnCurveCmd::KalDeleteNodeOnCurveCmd() { CmdFrameLockModule(); }

KalDeleteNodeOnCurveCmd::KalDeleteNodeOnCurveCmd(IUnknown* outer) : KalCurveSupport(outer) { CmdFrameLockModule(); }

KalDeleteNodeOnCurveCmd::~KalDeleteNodeOnCurveCmd() {
  ReleaseDragObjects();
  CmdFrameUnlockModule();
}

HRESULT KalDeleteNodeOnCurveCmd::Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) {
  HRESULT hr = KalCurveSupport::Init(document, view, arguments);
  if (FAILED(hr)) return hr;
  return InitForClick(IDS_DELETE_NODE_PROMPT);
}

HRESULT KalDeleteNodeOnCurveCmd::WakeUp(LONG flags) {
  HRESULT hr = KalCurveSupport::WakeUp(flags);
  if (FAILED(hr)) return hr;
  WakeForClick(IDS_UNDO_DELETE_NODE);
  return InitState();
}

HRESULT KalDeleteNodeOnCurveCmd::DeleteAt(const tagGPosition2d& at) {
  if (!m_curve) return S_FALSE;
  LONG node = 0, poles = 0;
  HRESULT hr = FindNode(m_curve, at.x, at.y, &node);
  if (FAILED(hr)) return hr;
  if (FAILED(hr = m_curve->GetPoleCount(&poles))) return REPORT(hr);
  if (poles <= kFewestPoles) {
    HINSTANCE resources = nullptr;
    GetResourceHandle(&resources);
    KalMessageBox::DisplayMessage(resources, IDS_CURVE_TOO_SHORT, KalMessageBox::kApplicationCaption,
                                  MB_ICONEXCLAMATION);
    return S_FALSE;
  }
  if (node == 0) return S_FALSE;  // no node near the click
  if (FAILED(hr = m_curve->DeleteNode(node))) return REPORT(hr);
  FreeGeometryCopy();
  return TakeNodeAt(at);
}

void KalDeleteNodeOnCurveCmd::OnLButtonUp(UINT /*flags*/, CPoint point) {
  if (SUCCEEDED(DCToModel(POINT{point.x, point.y}, &m_at))) {
    m_clicked = 1;
    DeleteAt(m_at);
  }
  FinishClick();
}
