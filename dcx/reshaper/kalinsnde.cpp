#include "kalinsnde.h"

#include "cmdframe/cmdreport.h"

IMPLEMENT_VEX_COMMAND(KalInsertNodeOnCurveCmd, KalCurveSupport, CLSID_KalInsertNodeOnCurveCmd,
                      kInsertNodeOnCurveProgId)

BEGIN_MESSAGE_MAP(KalInsertNodeOnCurveCmd, KalCurveSupport)
  ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

KalInsertNodeOnCurveCmd::KalInsertNodeOnCurveCmd() { CmdFrameLockModule(); }

KalInsertNodeOnCurveCmd::KalInsertNodeOnCurveCmd(IUnknown* outer) : KalCurveSupport(outer) { CmdFrameLockModule(); }

KalInsertNodeOnCurveCmd::~KalInsertNodeOnCurveCmd() {
  ReleaseDragObjects();
  CmdFrameUnlockModule();
}

HRESULT KalInsertNodeOnCurveCmd::Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) {
  HRESULT hr = KalCurveSupport::Init(document, view, arguments);
  if (FAILED(hr)) return hr;
  return InitForClick(IDS_INSERT_NODE_PROMPT);
}

HRESULT KalInsertNodeOnCurveCmd::WakeUp(LONG flags) {
  HRESULT hr = KalCurveSupport::WakeUp(flags);
  if (FAILED(hr)) return hr;
  WakeForClick(IDS_UNDO_INSERT_NODE);
  return InitState();
}

HRESULT KalInsertNodeOnCurveCmd::InsertAt(const tagGPosition2d& at) {
  if (!m_curve) return S_FALSE;
  LONG node = 0;
  HRESULT hr = m_curve->InsertNode(at.x, at.y, &node);
  if (FAILED(hr)) return REPORT(hr);
  FreeGeometryCopy();
  return TakeNodeAt(at);
}

void KalInsertNodeOnCurveCmd::OnLButtonUp(UINT /*flags*/, CPoint point) {
  if (SUCCEEDED(DCToModel(POINT{point.x, point.y}, &m_at))) {
    m_clicked = 1;
    InsertAt(m_at);
  }
  FinishClick();
}
