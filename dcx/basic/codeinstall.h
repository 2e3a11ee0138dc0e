// What the URL monikers ask before they install downloaded code: the window for questions,
// and what to do about a problem. Every problem refuses the installation: code that failed
// a check is never installed, let alone run.
#pragma once

#include "urlmon/urlmon.h"

class CodeInstallHandler : public ICodeInstall {
 public:
  explicit CodeInstallHandler(HWND window) : m_window(window) {}
  virtual ~CodeInstallHandler() = default;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE GetWindow(REFGUID reason, HWND* window) override;
  HRESULT STDMETHODCALLTYPE OnCodeInstallProblem(ULONG statusCode, LPCWSTR destination, LPCWSTR source,
                                                 DWORD reserved) override;

 private:
  ULONG m_refs = 1;
  HWND m_window;
};
