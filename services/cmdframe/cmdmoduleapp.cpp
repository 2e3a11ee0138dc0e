#include "cmdframe/cmdmoduleapp.h"

#include "basekit/localeres.h"
#include "cmdframe/cmdframe.h"
#include "win/api.h"

CCmdModuleApp::CCmdModuleApp(const wchar_t* resourceLibrary) : m_resourceLibrary(resourceLibrary) {}

BOOL CCmdModuleApp::InitInstance() {
  BOOL started = CWinApp::InitInstance();
  if (!started) return started;
  HINSTANCE resources = AttachLocaleResDLL(m_hInstance, m_resourceLibrary, 3, 0, 1);
  CmdFrameSetResourceHandle(resources);
  if (!resources) return FALSE;
  AfxSetResourceHandle(resources);
  return started;
}

int CCmdModuleApp::ExitInstance() {
  HINSTANCE resources = nullptr;
  if (CmdFrameGetResourceHandle(&resources)) {
    FreeLibrary(resources);
    CmdFrameSetResourceHandle(nullptr);
    AfxSetResourceHandle(m_hInstance);
  }
  return CWinApp::ExitInstance();
}
