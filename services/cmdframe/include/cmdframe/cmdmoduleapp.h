// The application object of a command module: its start-up attaches the module's
// localized resource library by name and refuses to load the module without it; its
// shut-down frees the library. A module defines its one object:
//   CCmdModuleApp theApp(L"2D.DRX");
#pragma once

#include "afx/winapp.h"

class CCmdModuleApp : public CWinApp {
 public:
  explicit CCmdModuleApp(const wchar_t* resourceLibrary);

  BOOL InitInstance() override;
  int ExitInstance() override;

 private:
  const wchar_t* m_resourceLibrary;
};
