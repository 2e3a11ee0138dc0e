/*
 * Relates a line to a second element as perpendicular; the template drives the picks, and the
 * locator's filter widens from lines to five kinds as soon as the first pick is held.
 */
#include "kalprpcmd.h"

#include "drawcore/geometry_interfaces.h"
#include "solvekit/solvekit.h"

IMPLEMENT_VEX_COMMAND(KalPrpCmd, ConstraintTarget, CLSID_KalPrpCmd, kPrpProgId)

BEGIN_MESSAGE_MAP(KalPrpCmd, ConstraintTarget)
  ON_WM_MOUSEMOVE()
  ON_WM_RBUTTONUP()
END_MESSAGE_MAP()

namespace {

// What the second pick takes, in this order.
const IID kSecondKinds[] = {IID_IVexLine2d, IID_IVexArc2d, IID_IVexCircle2d, IID_IVexEllipse2d, IID_IVexBspline2d};

}  // namespace

HRESULT KalPrpCmd::SetFilterKinds() {
  HRESULT hr = m_pair.aPicked && !m_pair.bPicked ? m_locator.SetInterfaceArray(5, kSecondKinds)
                                                 : m_locator.SetInterface(IID_IVexLine2d);
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

HRESULT KalPrpCmd::TakePick() {
  if (!m_pPickedGraphic) return S_FALSE;
  TakePairPick(m_pair);
  // The filter must change right after the pick, or the next click could still find only lines.
  return SetFilterKinds();
}

HRESULT KalPrpCmd::Build(IUnknown* container, IUnknown** relationship) {
  return RelAddPerpendicular(m_pair.a.get(), m_pair.b.get(), container, relationship, 0);
}
