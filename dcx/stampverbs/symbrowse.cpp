/*
 * Waking the command runs it to its end: the bar is looked for on the main frame and toggled, or
 * created and docked at the right when there is none, and then the command ends. No pointer to the
 * bar is kept between runs. The title from the string resources is the only link, set on a new bar
 * and compared on the next run.
 */
#include "symbrowse.h"

#include <cwchar>

#include "afx/modstate.h"
#include "browsebar.h"
#include "cmdframe/cmdresscope.h"
#include "cmdframe/kalcommandimpl.h"
#include "drawcore/eng.h"
#include "drawcore/mainframe.h"
#include "stampverbsids.h"
#include "win/api.h"

IMPLEMENT_KAL_COMMAND(SymbolBrowseBar, VexMsgTarget, CLSID_SymbolBrowseBar, kSymbolBrowserProgId)

namespace {
constexpr DWORD kBrowserBarStyle = 0x4104;  // CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT | CBRS_SIZE_DYNAMIC
constexpr DWORD kBrowserDocking = 0x5000;   // CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT
}  // namespace

SymbolBrowseBar::~SymbolBrowseBar() = default;

HRESULT SymbolBrowseBar::WakeUp(LONG flags) {
  VexMsgTarget::WakeUp(flags);
  {
    CmdResourceScope current(*this);
    ShowOrToggleBar();
  }
  EndCommand();
  return S_OK;
}

// The bar is found by its title among the main frame's dialog bars.
HRESULT SymbolBrowseBar::ShowOrToggleBar() {
  VexMainFrame* frame = EngGetMainFrame();
  if (!frame) return Report(E_FAIL);
  HINSTANCE resources = AfxGetResourceHandle();
  wchar_t title[256] = {};
  LoadString(resources, IDS_SYMBOL_BROWSER_TITLE, title, 256);
  for (CControlBar* bar : frame->ControlBars()) {
    wchar_t text[256] = {};
    bar->GetWindowText(text, 256);
    if (!bar->IsKindOf(RUNTIME_CLASS(CDialogBar)) || std::wcscmp(text, title) != 0) continue;
    // OnBarCheck flips the visibility: a shown bar is hidden, a hidden one shown again.
    frame->OnBarCheck(static_cast<UINT>(bar->GetDlgCtrlID()));
    frame->RecalcLayout(TRUE);
    return S_OK;
  }
  auto* bar = new CBrowseDialogBar;
  if (!bar->Create(resources, frame, IDD_SYMBOL_BROWSER, kBrowserBarStyle, kSymbolBrowserBarId)) {
    delete bar;
    return Report(E_FAIL);
  }
  // The search above compares this text; without it the next run would create a second bar.
  bar->SetWindowText(title);
  bar->EnableDocking(kBrowserDocking);
  frame->DockControlBar(bar, AFX_IDW_DOCKBAR_RIGHT, nullptr);
  frame->ShowControlBar(bar, TRUE, FALSE);
  frame->RecalcLayout(TRUE);
  return S_OK;
}
