/*
 * Keeps two picked lines parallel: KalPairCommand runs the picking and the undo step, the filter
 * here admits lines only, and Build relates the pair once both are held.
 */
#include "kalprlcmd.h"

#include "drawcore/geometry_interfaces.h"
#include "solvekit/solvekit.h"

IMPLEMENT_VEX_COMMAND(KalPrlCmd, ConstraintTarget, CLSID_KalPrlCmd, kPrlProgId)

BEGIN_MESSAGE_MAP(KalPrlCmd, ConstraintTarget)
  ON_WM_MOUSEMOVE()
  ON_WM_RBUTTONUP()
END_MESSAGE_MAP()

HRESULT KalPrlCmd::SetFilterKinds() {
  HRESULT hr = m_locator.SetInterface(IID_IVexLine2d);
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

HRESULT KalPrlCmd::Build(IUnknown* container, IUnknown** relationship) {
  return RelAddParallel(m_pair.a.get(), m_pair.b.get(), container, relationship, 0);
}
