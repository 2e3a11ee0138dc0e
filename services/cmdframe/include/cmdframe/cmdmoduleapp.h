// The application object of a command module: its start-up attaches the module's
// localized resource library by name and refuses to load the module without it; its
// shut-down frees the library. A module defines its one object:
//   CCmdModuleApp theApp(L"2D.DRX");
// A module whose commands work without their texts and cursors loads without it:
//   CCmdModuleApp theApp(L"2d.drx", CCmdModuleApp::kResourcesOptional);
// Start-ups are counted: the library is attached by the first and freed by the last
// shut-down.
#pragma once

#include "afx/winapp.h"

class CCmdModuleApp : public CWinApp {
 public:
  static constexpr bool kResourcesOptional = true;
  explicit CCmdModuleApp(const wchar_t* resourceLibrary, bool resourcesOptional = false);

  BOOL InitInstance() override;
  int ExitInstance() override;

 private:
  const wchar_t* m_resourceLibrary;
  bool m_resourcesOptional;
  int m_startUps = 0;
};
