/*
 * Finds the node near a click, deletes it if the curve has poles to spare, then hands the same
 * point to TakeNodeAt.
 */
#include "kaldelnde.h"

#include "cmdframe/cmdreport.h"
#include "control/kalmessagebox.h"

IMPLEMENT_KAL_NODE_COMMAND(KalDeleteNodeOnCurveCmd, CLSID_KalDeleteNodeOnCurveCmd, kDeleteNodeOnCurveProgId)

HRESULT KalDeleteNodeOnCurveCmd::EditAt(const tagGPosition2d& at) {
  if (!m_curve) return S_FALSE;
  LONG node = 0, poles = 0;
  HRESULT hr = FindNode(m_curve, at.x, at.y, &node);
  if (FAILED(hr)) return hr;
  if (FAILED(hr = m_curve->GetPoleCount(&poles))) return REPORT(hr);
  // Checked before the node test, so a curve already at the minimum brings the message even when
  // the click met no node.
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
