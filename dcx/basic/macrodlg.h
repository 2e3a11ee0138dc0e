// The modeless dialog a command control is hosted in when it does not sit in a bar; its
// close box ends the run as done.
#pragma once

#include "afx/dialog.h"

class VexCommandSite;

class CMacroDialog : public CDialog {
 public:
  VexCommandSite* m_site = nullptr;

 protected:
  void OnClose();
  DECLARE_MESSAGE_MAP()
};
