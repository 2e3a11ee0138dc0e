/*
 * Drives the buttons of the curve ribbon by control id. Each setter goes through Control, which
 * looks the window up again on each call and gives null while no built ribbon is attached, so
 * callers need no check of their own.
 */
#include "kalcrvrib.h"

#include "control/vexbutton.h"
#include "reshapeids.h"
#include "verbframe/vexribbon.h"

CWnd* KalCurveRibbon::Control(UINT id) const {
  if (!m_pRibbon || !m_pRibbon->IsBuilt()) return nullptr;
  return m_pRibbon->GetDlgItem(static_cast<int>(id));
}

void KalCurveRibbon::SetButtonStyles() const {
  for (UINT id : {IDC_NODE_SYMMETRIC, IDC_NODE_SMOOTH, IDC_NODE_CORNER, IDC_CURVE_OPEN, IDC_CURVE_CLOSE}) {
    CWnd* control = Control(id);
    if (!control) continue;
    // The wrapper borrows the window for one style change and lets go of it before leaving scope,
    // so the control stays with the ribbon.
    VexButton button;
    button.Attach(control->m_hWnd);
    button.SetButtonStyle(VexButton::kCheck);
    button.Detach();
  }
}

// Any value other than symmetric or corner falls to smooth, so CheckNodeType leaves one button
// checked whatever type it is given.
UINT KalCurveRibbon::NodeTypeButton(int type) {
  switch (type) {
    case KalNodeSymmetric: return IDC_NODE_SYMMETRIC;
    case KalNodeCorner: return IDC_NODE_CORNER;
    default: return IDC_NODE_SMOOTH;
  }
}

void KalCurveRibbon::CheckNodeType(int type) const {
  const UINT chosen = NodeTypeButton(type);
  for (UINT id : {IDC_NODE_SYMMETRIC, IDC_NODE_SMOOTH, IDC_NODE_CORNER}) Check(id, id == chosen);
}

void KalCurveRibbon::CheckClosed(int closed) const {
  Check(IDC_CURVE_CLOSE, closed != 0);
  Check(IDC_CURVE_OPEN, closed == 0);
}

void KalCurveRibbon::Check(UINT id, bool checked) const {
  if (CWnd* control = Control(id)) control->SendMessage(BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void KalCurveRibbon::Enable(UINT id, bool enabled) const {
  if (CWnd* control = Control(id)) control->EnableWindow(enabled ? TRUE : FALSE);
}

bool KalCurveRibbon::IsEnabled(UINT id) const {
  CWnd* control = Control(id);
  return control && control->IsWindowEnabled();
}
