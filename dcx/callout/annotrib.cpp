/*
 * Steers the keys and control notifications of a command's ribbon bar. PreTranslateMessage takes
 * Tab and Return in the typing fields of the dialog shown and turns them into NextFocus; other
 * messages go on to the base ribbon. OnCmdMsg offers a message to the ribbon first and to the
 * command second, through an uncounted pointer, so the command has to outlive its ribbon.
 */
#include "annotrib.h"

#include <algorithm>

#include "calloutids.h"
#include "verbframe/vexmsgtarget.h"
#include "win/api.h"

namespace {

constexpr UINT kAnnotateBalloonTabFields[] = {IDC_BALLOON_TEXT, IDC_BALLOON_STYLE, IDC_BALLOON_SIDES,
                                              IDC_BALLOON_SIDES_SPIN, IDC_BALLOON_HEIGHT};

}  // namespace

IMPLEMENT_DYNAMIC(AnnotateRibbon, VexRibbon)

AnnotateRibbon::AnnotateRibbon(IUnknown* document, CCmdTarget* command, UINT dialogId, HINSTANCE resources,
                               CWnd* hostBar)
    : VexSleepRibbon(document, command, dialogId, resources, hostBar, true), m_command(command) {}

BOOL AnnotateRibbon::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
  if (VexRibbon::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  // What the ribbon left unhandled goes on unless it is CN_COMMAND or CN_UPDATE_COMMAND_UI: a
  // CBN_SELCHANGE of the style box, say, reaches the command's message map.
  if (nCode == CN_COMMAND || nCode == CN_UPDATE_COMMAND_UI || !m_command) return FALSE;
  return m_command->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

afx::TargetRef<AnnotateRibbon> AnnotateRibbon::Make(IUnknown* document, VexMsgTarget* command, UINT dialogId) {
  HINSTANCE resources = nullptr;
  command->GetResourceHandle(&resources);
  return afx::TargetRef<AnnotateRibbon>::Adopt(new AnnotateRibbon(document, command, dialogId, resources, nullptr));
}

bool AnnotateRibbon::MovesFocusOnTab(UINT fieldId) const {
  if (DialogId() == IDD_BALLOON_RIBBON) return std::ranges::find(kAnnotateBalloonTabFields, fieldId) != std::end(kAnnotateBalloonTabFields);
  if (DialogId() == IDD_LEADER_RIBBON) return fieldId == IDC_LEADER_STYLE;
  return false;
}

BOOL AnnotateRibbon::PreTranslateMessage(MSG* message) {
  if (message && message->message == WM_KEYDOWN && (message->wParam == VK_TAB || message->wParam == VK_RETURN) &&
      MovesFocusOnTab(FocusField())) {
    NextFocus();
    // TRUE ends the key here, so the dialog does not act on the Tab or Return as well.
    return TRUE;
  }
  return VexRibbon::PreTranslateMessage(message);
}

