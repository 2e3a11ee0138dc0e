#include "testapp.h"

#include "testids.h"
#include "win/api.h"

namespace {
HINSTANCE resources = nullptr;
}

CAfxTestApp theApp;

BOOL CAfxTestApp::InitInstance() {
  if (!CWinApp::InitInstance()) return FALSE;
  resources = LoadLibrary(kAfxTestResources);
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
