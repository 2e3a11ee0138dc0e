/*
 * Builds a bar from a dialog template inside a private frame window, so its controls exist before
 * the ribbon is first shown. WakeUp and Sleep show and hide it and maintain a shared list of awake
 * ribbons, which AwakeWith searches for a control id. A colour picked in the list goes to the
 * command target as a message, and button commands the bar does not handle itself go there through
 * OnCmdMsg.
 */
#include "verbframe/kalribbon.h"

#include <algorithm>
#include <cwchar>
#include <vector>

#include "afx/cmdui.h"
#include "verbframe/messages.h"
#include "verbframe/vexmsgtarget.h"

IMPLEMENT_DYNAMIC(KalRibbon, CDialogBar)

namespace {

constexpr int kColourList = 1302;

// The list holds bare pointers without references, so a ribbon must leave it before it is
// destroyed; the destructor and Sleep both call Forget for that.
std::vector<KalRibbon*>& AwakeRibbons() {
  static std::vector<KalRibbon*> ribbons;
  return ribbons;
}

void Forget(KalRibbon* ribbon) {
  auto& awake = AwakeRibbons();
  awake.erase(std::remove(awake.begin(), awake.end(), ribbon), awake.end());
}

}  // namespace

BEGIN_MESSAGE_MAP(KalRibbon, CDialogBar)
  ON_MESSAGE(KalStyleRibbonSelectSet, OnSelectSet)
  ON_CBN_SELCHANGE(kColourList, OnColourChosen)
END_MESSAGE_MAP()

KalRibbon::KalRibbon(IUnknown* document, CCmdTarget* command, UINT dialogId, HINSTANCE resources)
    : m_pDocument(document), m_pCommand(command), m_nDialogId(dialogId) {
  if (resources && m_frame.CreateEx(0, nullptr, L"Ribbon", WS_OVERLAPPEDWINDOW, 0, 0, 800, 40, nullptr, nullptr) &&
      Create(resources, &m_frame, dialogId, CBRS_TOP, dialogId)) {
    ShowWindow(SW_HIDE);
    if (GetDlgItem(kColourList) && m_colours.SubclassDlgItem(kColourList, this)) m_colours.Fill();
  }
}

// The colour list is unsubclassed while its window still exists, and the bar goes before the frame
// that is its parent.
KalRibbon::~KalRibbon() {
  Forget(this);
  m_pSelectSet.reset();
  if (m_colours.m_hWnd) m_colours.UnsubclassWindow();
  if (m_hWnd) DestroyWindow();
  if (m_frame.m_hWnd) m_frame.DestroyWindow();
}

HRESULT KalRibbon::WakeUp(LONG flags) {
  if (!IsBuilt()) return S_FALSE;
  m_bAwake = true;
  // Removing the ribbon first keeps it in the list once and moves it to the end when it is woken
  // again, which AwakeWith relies on.
  Forget(this);
  AwakeRibbons().push_back(this);
  ShowWindow(SW_SHOW);
  return S_OK;
}

HRESULT KalRibbon::Sleep(LONG flags) {
  if (!IsBuilt()) return S_FALSE;
  m_bAwake = false;
  Forget(this);
  ShowWindow(SW_HIDE);
  return S_OK;
}

LRESULT KalRibbon::OnSelectSet(WPARAM, LPARAM lParam) {
  m_pSelectSet = com::Ref<IVexSelectSet>(reinterpret_cast<IVexSelectSet*>(lParam));
  return 0;
}

void KalRibbon::OnColourChosen() {
  const COLORREF colour = m_colours.GetCurrentColor();
  if (colour == VexColorComboBox::kNoColor || !m_pCommand) return;
  // The command may end (and release this ribbon) while it handles the colour.
  InternalAddRef();
  m_pCommand->ExternalAddRef();
  LRESULT result = 0;
  if (auto* command = DYNAMIC_DOWNCAST(VexMsgTarget, m_pCommand))
    command->WindowProc(nullptr, nullptr, KalStyleRibbonColorChosen, 0, static_cast<LPARAM>(colour), &result);
  m_pCommand->ExternalRelease();
  InternalRelease();
}

BOOL KalRibbon::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
  // Past the bar's own handlers only CN_COMMAND goes on; button states are asked of the command
  // directly in UpdateButtons.
  if (CDialogBar::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  if (nCode != CN_COMMAND || !m_pCommand) return FALSE;
  return m_pCommand->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void KalRibbon::UpdateButtons() {
  if (!IsBuilt() || !m_pCommand) return;
  for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    wchar_t kind[16] = {};
    ::GetClassName(child, kind, 16);
    const auto id = static_cast<UINT>(::GetDlgCtrlID(child));
    // Group boxes share the window class "Button", so the style has to tell them apart from
    // buttons that can be pressed.
    const bool frame = (static_cast<DWORD>(::GetWindowLongPtr(child, GWL_STYLE)) & BS_TYPEMASK) == BS_GROUPBOX;
    if (::wcscasecmp(kind, L"Button") != 0 || frame || id == 0 || id == 0xFFFF) continue;
    CCmdUI state;
    state.m_nID = id;
    state.m_pOther = CWnd::FromHandle(child);
    // TRUE disables a button for which the command has no handler.
    state.DoUpdate(m_pCommand, TRUE);
  }
}

KalRibbon* KalRibbon::AwakeWith(UINT id) {
  const auto& awake = AwakeRibbons();
  // Searched from the back, so the ribbon woken last wins when several have a control with this
  // id.
  for (auto it = awake.rbegin(); it != awake.rend(); ++it)
    if ((*it)->GetDlgItem(static_cast<int>(id))) return *it;
  return nullptr;
}
