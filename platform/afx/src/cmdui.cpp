/*
 * Applies state changes to a control, if there is one, and asks a command target for them.
 */
#include "afx/cmdui.h"

#include "afx/wnd.h"

void CCmdUI::Enable(BOOL on) {
  enableChanged_ = TRUE;
  if (m_pOther) m_pOther->EnableWindow(on);
}

void CCmdUI::SetCheck(int check) {
  if (m_pOther) m_pOther->SendMessage(BM_SETCHECK, static_cast<WPARAM>(check));
}

void CCmdUI::SetRadio(BOOL on) { SetCheck(on ? 1 : 0); }

void CCmdUI::SetText(const wchar_t* text) {
  if (m_pOther) m_pOther->SetWindowText(text);
}

BOOL CCmdUI::DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler) {
  enableChanged_ = FALSE;
  if (!target) return FALSE;
  BOOL handled = target->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this, nullptr);
  // A handler may call Enable and still return FALSE; its choice then stands. Otherwise the
  // control is enabled only if a command handler exists.
  if (!handled && disableIfNoHandler && !enableChanged_) {
    int query = 0;  // only asks whether a command handler exists
    Enable(target->OnCmdMsg(m_nID, CN_COMMAND, this, &query));
  }
  return handled;
}
