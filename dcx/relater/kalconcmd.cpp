/*
 * Makes two picked ellipses or arcs concentric by passing both elements of m_pair to the solver as
 * a connect relationship.
 */
#include "kalconcmd.h"

#include "drawcore/geometry_interfaces.h"
#include "solvekit/solvekit.h"

IMPLEMENT_VEX_COMMAND(KalConCmd, ConstraintTarget, CLSID_KalConCmd, kConProgId)

BEGIN_MESSAGE_MAP(KalConCmd, ConstraintTarget)
  ON_WM_MOUSEMOVE()
  ON_WM_RBUTTONUP()
END_MESSAGE_MAP()

namespace {

// SetFilterKinds passes the count 2 literally, so it must change with this list.
const IID kRoundKinds[] = {IID_IVexEllipse2d, IID_IVexArc2d};

}  // namespace

HRESULT KalConCmd::SetFilterKinds() {
  HRESULT hr = m_locator.SetInterfaceArray(2, kRoundKinds);
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

HRESULT KalConCmd::Build(IUnknown* container, IUnknown** relationship) {
  return RelAddConnect(m_pair.a.get(), m_pair.b.get(), container, relationship, 0);
}
