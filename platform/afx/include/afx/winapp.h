// The application object of a module: one per module, a static object whose InitInstance
// runs when the module loads (0 refuses the load) and ExitInstance when it unloads.
#pragma once

#include "afx/cmdtarget.h"
#include "afx/modstate.h"

using LPCTSTR = const wchar_t*;

class CWinApp : public CCmdTarget {
  DECLARE_DYNAMIC(CWinApp)

 public:
  // Becomes the application of the module state current at construction (the module's
  // own during its static initialisation).
  explicit CWinApp(LPCTSTR appName = nullptr);
  ~CWinApp() override;

  virtual BOOL InitInstance();
  virtual int ExitInstance();

  HINSTANCE m_hInstance = nullptr;
  LPCTSTR m_pszAppName = nullptr;

 private:
  AFX_MODULE_STATE* moduleState_;
};
