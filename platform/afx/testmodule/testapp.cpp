/*
 * Makes the attached resource library the module's current resource handle for as long as the
 * application runs. If the library cannot be attached InitInstance fails, and ExitInstance frees
 * it and points the handle back to the module.
 */
#include "testapp.h"

#include "basekit/localeres.h"
#include "testids.h"
#include "win/api.h"

namespace {
HINSTANCE resources = nullptr;
}

CAfxTestApp theApp;

BOOL CAfxTestApp::InitInstance() {
  if (!CWinApp::InitInstance()) return FALSE;
  resources = AttachLocaleResDLL(m_hInstance, kAfxTestResources, 3, 0, 1);
  if (!resources) return FALSE;
  AfxSetResourceHandle(resources);
  return TRUE;
}

int CAfxTestApp::ExitInstance() {
  if (resources) {
    FreeLibrary(resources);
    resources = nullptr;
    AfxSetResourceHandle(m_hInstance);
  }
  return CWinApp::ExitInstance();
}
