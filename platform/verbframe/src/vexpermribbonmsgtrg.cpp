/*
 * Extends the message target with one-shot properties, a floatable dialog bar of its own and the
 * removal of a permanent command by its cookie.
 */
#include "verbframe/vexpermribbonmsgtrg.h"

#include <utility>

#include "basekit/errors.h"
#include "com/ref.h"
#include "drawcore/eng.h"
#include "drawcore/mainframe.h"
#include "verbframe/vexdialogbar.h"

IMPLEMENT_DYNAMIC(VexPermRibbonMsgTrg, VexMsgTarget)

BEGIN_INTERFACE_MAP(VexPermRibbonMsgTrg, VexMsgTarget)
  INTERFACE_PART(VexPermRibbonMsgTrg, IID_IVexHearsPointReleases, Command)
END_INTERFACE_MAP()

VexPermRibbonMsgTrg::VexPermRibbonMsgTrg() = default;
VexPermRibbonMsgTrg::VexPermRibbonMsgTrg(IUnknown* outer) : VexMsgTarget(outer) {}
VexPermRibbonMsgTrg::~VexPermRibbonMsgTrg() = default;

HRESULT VexPermRibbonMsgTrg::WindowProc(IUnknown* document, IUnknown* view, UINT message, WPARAM wParam,
                                        LPARAM lParam, LRESULT* result) {
  // Settled before the base class handles WM_DESTROY, so the flag reflects the state from before
  // that handling.
  if (message == WM_DESTROY) m_bViewDestroyKept = m_bTearingDown || m_pNextView != nullptr;
  return VexMsgTarget::WindowProc(document, view, message, wParam, lParam, result);
}

HRESULT VexPermRibbonMsgTrg::GetProperties(LONG* first, LONG* second) {
  if (!first || !second) return E_INVALIDARG;
  *first = kVexOneShotCommand;
  *second = 0;
  return S_OK;
}

BOOL VexPermRibbonMsgTrg::CreateOwnBar(VexDialogBar& bar, CWnd* frame, UINT templateId, UINT style, UINT id,
                                       UINT titleId, HINSTANCE resources, const RECT* rect, bool show) {
  if (!frame || !bar.Create(frame, templateId, style, id, VexDialogBar::kFloatable, nullptr, resources)) return FALSE;
  GUserText title;
  const UINT ids[] = {titleId};
  // A title that fails to load leaves the bar untitled but does not fail the creation.
  if (SUCCEEDED(LoadPrompts(1, ids, &title))) bar.SetWindowText(title);
  bar.EnableDocking(CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM);
  // A VexMainFrame docks the bar itself, at rect; under another kind of frame the bar is only
  // given that frame as its parent.
  if (auto* main = dynamic_cast<VexMainFrame*>(frame)) main->DockControlBar(&bar, rect);
  else ::SetParent(bar.GetSafeHwnd(), frame->GetSafeHwnd());
  if (show) bar.ShowBar(TRUE);
  return TRUE;
}

HRESULT VexPermRibbonMsgTrg::RemovePermanentCommand(LONG& cookie) {
  if (cookie == 0) return S_OK;
  // The cookie is zeroed before the manager is asked, so a repeated call returns S_OK at once and
  // the same cookie is not removed twice, even when this attempt fails.
  const LONG removed = std::exchange(cookie, 0);
  com::Ref<IVexCommandManager> manager;
  HRESULT hr = EngGetApplication(IID_IVexCommandManager, manager.put_void());
  if (SUCCEEDED(hr)) hr = manager->RemovePermanentCommand(removed);
  return FAILED(hr) ? HRerr(hr, nullptr, __FILE__, __LINE__) : S_OK;
}
