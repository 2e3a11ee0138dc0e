/*
 * Inserts a node at the click, frees the geometry copy and then passes the same point to
 * TakeNodeAt.
 */
#include "kalinsnde.h"

#include "cmdframe/cmdreport.h"

IMPLEMENT_KAL_NODE_COMMAND(KalInsertNodeOnCurveCmd, CLSID_KalInsertNodeOnCurveCmd, kInsertNodeOnCurveProgId)

HRESULT KalInsertNodeOnCurveCmd::EditAt(const tagGPosition2d& at) {
  if (!m_curve) return S_FALSE;
  LONG node = 0;
  HRESULT hr = m_curve->InsertNode(at.x, at.y, &node);
  if (FAILED(hr)) return REPORT(hr);
  FreeGeometryCopy();
  return TakeNodeAt(at);
}
