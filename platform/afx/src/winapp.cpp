/*
 * Enters the application object in the module state current at its construction, and on
 * destruction clears that entry only if it still names this object.
 */
#include "afx/winapp.h"

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

CWinApp::CWinApp(LPCTSTR appName) : m_pszAppName(appName), moduleState_(AfxGetModuleState()) {
  moduleState_->m_pCurrentWinApp = this;
}

CWinApp::~CWinApp() {
  if (moduleState_->m_pCurrentWinApp == this) moduleState_->m_pCurrentWinApp = nullptr;
}

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::ExitInstance() { return 0; }
