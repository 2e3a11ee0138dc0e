#include "verbframe/vexpermribbonmsgtrg.h"

IMPLEMENT_DYNAMIC(VexPermRibbonMsgTrg, VexMsgTarget)

BEGIN_INTERFACE_MAP(VexPermRibbonMsgTrg, VexMsgTarget)
  INTERFACE_PART(VexPermRibbonMsgTrg, IID_IVexHearsPointReleases, Command)
END_INTERFACE_MAP()

VexPermRibbonMsgTrg::VexPermRibbonMsgTrg() = default;
VexPermRibbonMsgTrg::VexPermRibbonMsgTrg(IUnknown* outer) : VexMsgTarget(outer) {}
VexPermRibbonMsgTrg::~VexPermRibbonMsgTrg() = default;

HRESULT VexPermRibbonMsgTrg::WindowProc(IUnknown* document, IUnknown* view, UINT message, WPARAM wParam,
                                        LPARAM lParam, LRESULT* result) {
  if (message == WM_DESTROY) m_bViewDestroyKept = m_bTearingDown || m_pNextView != nullptr;
  return VexMsgTarget::WindowProc(document, view, message, wParam, lParam, result);
}

HRESULT VexPermRibbonMsgTrg::GetProperties(LONG* first, LONG* second) {
  if (!first || !second) return E_INVALIDARG;
  *first = 1;
  *second = 0;
  return S_OK;
}
