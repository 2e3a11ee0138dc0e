// The user-interface state of one command (a control of a dialog or bar), updated by the
// command's CN_UPDATE_COMMAND_UI handler.
#pragma once

#include "win/types.h"

class CCmdTarget;
class CWnd;

class CCmdUI {
 public:
  virtual ~CCmdUI() = default;

  UINT m_nID = 0;
  UINT m_nIndex = 0;
  CWnd* m_pOther = nullptr;  // the control that shows the command

  virtual void Enable(BOOL on = TRUE);
  virtual void SetCheck(int check = 1);  // 0 unchecked, 1 checked, 2 indeterminate
  virtual void SetRadio(BOOL on = TRUE);
  virtual void SetText(const wchar_t* text);

  // Asks target's update handler; without one the command is enabled when target has a
  // command handler for it, else disabled when disableIfNoHandler. TRUE when handled.
  BOOL DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler);

 private:
  BOOL enableChanged_ = FALSE;
};
