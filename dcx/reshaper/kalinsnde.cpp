#include "kalinsnde.h"

#include "cmdframe/cmdreport.h"

IMPLEMENT_KAL_COMMAND(KalInsertNodeOnCurveCmd, KalCurveSupport, CLSID_KalInsertNodeOnCurveCmd,
                      kInsertNodeOnCurveProgId)

BEGIN_MESSAGE_MAP(KalInsertNodeOnCurveCmd, KalCurveSupport)
  ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

KalInsertNodeOnCurveCmd::~KalInsertNodeOnCurveCmd() = default;

HRESULT KalInsertNodeOnCurveCmd::EditAt(const tagGPosition2d& at) {
  if (!m_curve) return S_FALSE;
  LONG node = 0;
  HRESULT hr = m_curve->InsertNode(at.x, at.y, &node);
  if (FAILED(hr)) return REPORT(hr);
  FreeGeometryCopy();
  return TakeNodeAt(at);
}
