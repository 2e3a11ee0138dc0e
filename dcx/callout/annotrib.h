// The ribbon bar of the leader and balloon commands: a value ribbon that moves the focus to
// the next field on Tab and Return in its typing fields (the style combo box of the leader
// ribbon; the style, height, text and sides fields of the balloon ribbon), passes the
// notifications of its controls (a style chosen or typed, a text changed, a shape picked)
// on to its command, and knows whether it sleeps.
#pragma once

#include "afx/targetref.h"
#include "verbframe/vexsleepribbon.h"

class VexMsgTarget;

class AnnotateRibbon : public VexSleepRibbon {
  DECLARE_DYNAMIC(AnnotateRibbon)

 public:
  AnnotateRibbon(IUnknown* document, CCmdTarget* command, UINT dialogId, HINSTANCE resources, CWnd* hostBar);
  // A ribbon of its own for command, from the dialog template of the command's resources.
  static afx::TargetRef<AnnotateRibbon> Make(IUnknown* document, VexMsgTarget* command, UINT dialogId);

  BOOL PreTranslateMessage(MSG* message) override;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;

 private:
  bool MovesFocusOnTab(UINT fieldId) const;

  CCmdTarget* m_command;  // not counted: the command owns the ribbon
};
