// What the URL monikers ask before they install downloaded code: the window for questions,
// and what to do about a problem. Every problem refuses the installation: code that failed
// a check is never installed, let alone run.
#pragma once

#include "com/counted.h"
#include "urlmon/urlmon.h"

class CodeInstallHandler : public com::Counted<ICodeInstall> {
 public:
  explicit CodeInstallHandler(HWND window) : m_window(window) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
  HRESULT STDMETHODCALLTYPE GetWindow(REFGUID reason, HWND* window) override;
  HRESULT STDMETHODCALLTYPE OnCodeInstallProblem(ULONG statusCode, LPCWSTR destination, LPCWSTR source,
                                                 DWORD reserved) override;

 private:
  HWND m_window;
};
