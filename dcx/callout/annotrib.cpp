#include "annotrib.h"

#include <algorithm>

#include "calloutids.h"
#include "cmdframe/cmdreport.h"
#include "win/api.h"

#define VEX_SOURCE_PATH "dcx\\callout\\ANNOTRIB"

namespace {

constexpr UINT kAnnotateBalloonTabFields[] = {IDC_BALLOON_TEXT, IDC_BALLOON_STYLE, IDC_BALLOON_SIDES,
                                              IDC_BALLOON_SIDES_SPIN, IDC_BALLOON_HEIGHT};

}  // namespace

IMPLEMENT_DYNAMIC(AnnotateRibbon, VexRibbon)

AnnotateRibbon::AnnotateRibbon(IUnknown* document, CCmdTarget* command, UINT dialogId, HINSTANCE resources,
                               CWnd* hostBar)
    : VexRibbon(document, command, dialogId, resources, hostBar), m_command(command), m_dialogId(dialogId) {}

BOOL AnnotateRibbon::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
  if (VexRibbon::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  if (nCode == CN_COMMAND || nCode == CN_UPDATE_COMMAND_UI || !m_command) return FALSE;
  return m_command->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

bool AnnotateRibbon::MovesFocusOnTab(UINT fieldId) const {
  if (m_dialogId == IDD_BALLOON_RIBBON) return std::ranges::find(kAnnotateBalloonTabFields, fieldId) != std::end(kAnnotateBalloonTabFields);
  if (m_dialogId == IDD_LEADER_RIBBON) return fieldId == IDC_LEADER_STYLE;
  return false;
}

BOOL AnnotateRibbon::PreTranslateMessage(MSG* message) {
  if (message && message->message == WM_KEYDOWN && (message->wParam == VK_TAB || message->wParam == VK_RETURN) &&
      MovesFocusOnTab(FocusField())) {
    NextFocus();
    return TRUE;
  }
  return VexRibbon::PreTranslateMessage(message);
}

HRESULT AnnotateRibbon::WakeUp() {
  m_sleeping = false;
  HRESULT hr = VexRibbon::WakeUp(kVexWakeAgain);
  return FAILED(hr) ? REPORT(hr) : hr;
}

HRESULT AnnotateRibbon::Sleep() {
  m_sleeping = true;
  HRESULT hr = VexRibbon::Sleep(kVexSleepForNow);
  return FAILED(hr) ? REPORT(hr) : hr;
}
