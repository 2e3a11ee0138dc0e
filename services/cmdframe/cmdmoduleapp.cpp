/*
 * Ties the resource library to a count of start-ups, sharing its handle through cmdframe and
 * pointing MFC's resource lookup at it.
 */
#include "cmdframe/cmdmoduleapp.h"

#include "basekit/localeres.h"
#include "cmdframe/cmdframe.h"
#include "win/api.h"

CCmdModuleApp::CCmdModuleApp(const wchar_t* resourceLibrary, bool resourcesOptional)
    : m_resourceLibrary(resourceLibrary), m_resourcesOptional(resourcesOptional) {}

BOOL CCmdModuleApp::InitInstance() {
  BOOL started = CWinApp::InitInstance();
  if (!started) return started;
  ++m_startUps;
  HINSTANCE resources = nullptr;
  // A stored library is reused; while none is stored, a later start-up tries to attach again.
  if (CmdFrameGetResourceHandle(&resources)) return started;
  resources = AttachLocaleResDLL(m_hInstance, m_resourceLibrary, 3, 0, 1);
  CmdFrameSetResourceHandle(resources);
  if (!resources) return m_resourcesOptional ? started : FALSE;
  AfxSetResourceHandle(resources);
  return started;
}

int CCmdModuleApp::ExitInstance() {
  if (m_startUps > 0) --m_startUps;
  HINSTANCE resources = nullptr;
  // After two start-ups the first exit leaves 1 and keeps the library; the second reaches 0 and
  // frees it.
  if (m_startUps == 0 && CmdFrameGetResourceHandle(&resources)) {
    FreeLibrary(resources);
    CmdFrameSetResourceHandle(nullptr);
    AfxSetResourceHandle(m_hInstance);
  }
  return CWinApp::ExitInstance();
}
