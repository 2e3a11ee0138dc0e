/*
 * Hosts a command control in a dialog of its own. HostInDialog creates the dialog, then the
 * control inside it, and reads the control's caption and preferred place; PlaceDialog fills the
 * gaps, and the dialog is shown once both windows have their final size. m_site is set only after
 * the dialog exists, and OnClose tests it before ending the run.
 */
#include "macrodlg.h"

#include "basicids.h"
#include "cmdframe/cmdframe.h"
#include "cmdsite.h"
#include "com/ref.h"

BEGIN_MESSAGE_MAP(CMacroDialog, CDialog)
  ON_WM_CLOSE()
END_MESSAGE_MAP()

void CMacroDialog::OnClose() {
  Default();
  if (m_site) m_site->EndRun(1, false);
}

namespace {

// Size and place of the dialog: 400 by 250 where the control has no preferred size; moved
// only to a positive preferred position.
struct DialogPlace {
  int width;
  int height;
  bool move;
};

DialogPlace PlaceDialog(int height, int width, int left, int top) {
  if (height <= 0 && width <= 0 && left <= 0 && top <= 0) return {400, 250, false};
  // Each size falls back by itself, while one positive coordinate is enough to move: width 300 and
  // left 20 with the rest 0 give 300 by 250, moved to 20, 0.
  return {width <= 0 ? 400 : width, height <= 0 ? 250 : height, left > 0 || top > 0};
}

}  // namespace

HRESULT VexCommandSite::HostInDialog(const CLSID& clsid) {
  HINSTANCE resources = nullptr;
  CmdFrameGetResourceHandle(&resources);
  m_dialog = new CMacroDialog;
  if (!m_dialog->Create(resources, IDD_MACRO_DIALOG, nullptr)) return E_FAIL;
  m_dialog->m_site = this;
  m_controlWindow = new CWnd;
  const RECT start{4, 4, 1000, 150};
  if (!m_controlWindow->CreateControl(clsid, nullptr, 0x10030000, start, m_dialog, kMacroControlId)) return S_OK;
  m_controlDispatch = com::QueryAs<IDispatch>(m_controlWindow->GetControlUnknown(), IID_IDispatch);
  ReadHelpFileName();
  ReadCaption();
  m_dialog->SetWindowText(m_caption);
  m_preferredHeight = (m_macroFlags & kMacroAnyHeight) ? ReadSize(true) : 0;
  m_preferredWidth = (m_macroFlags & kMacroAnyWidth) ? ReadSize(false) : 0;
  m_preferredLeft = ReadInt(L"PreferredLeft", 0, 0);
  m_preferredTop = ReadInt(L"PreferredTop", 0, 0);
  const DialogPlace place = PlaceDialog(m_preferredHeight, m_preferredWidth, m_preferredLeft, m_preferredTop);
  RECT window{}, client{};
  m_dialog->GetWindowRect(&window);
  m_dialog->GetClientRect(&client);
  const int frame = (window.bottom - window.top) - (client.bottom - client.top);
  const int x = place.move ? m_preferredLeft : window.left;
  const int y = place.move ? m_preferredTop : window.top;
  // Only the height counts the frame: 300 outside and 270 inside give 30, so a control 250 high
  // needs 290 and keeps 5 free above and below.
  m_dialog->MoveWindow(x, y, place.width + 10, place.height + frame + 10, FALSE);
  m_controlWindow->MoveWindow(5, 5, place.width, place.height, FALSE);
  m_dialog->ShowWindow(SW_SHOW);
  return S_OK;
}
