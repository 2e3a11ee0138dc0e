// The test module's application object: attaches the module's resource library at start-up
// and refuses to load without it.
#pragma once

#include "afx/winapp.h"

class CAfxTestApp : public CWinApp {
 public:
  BOOL InitInstance() override;
  int ExitInstance() override;
};
