#include "codeinstall.h"

#include <cstdio>
#include <string>

#include "debugline.h"

HRESULT CodeInstallHandler::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_INVALIDARG;
  *out = nullptr;
  if (iid != IID_IUnknown && iid != IID_ICodeInstall) return E_NOINTERFACE;
  *out = static_cast<ICodeInstall*>(this);
  AddRef();
  return S_OK;
}

HRESULT CodeInstallHandler::GetWindow(REFGUID, HWND* window) {
  if (window && m_window) *window = m_window;
  return S_OK;
}

HRESULT CodeInstallHandler::OnCodeInstallProblem(ULONG statusCode, LPCWSTR destination, LPCWSTR source, DWORD) {
  WriteDebugLine(std::wstring(L"Destination ") + (destination ? destination : L""));
  WriteDebugLine(std::wstring(L"Source ") + (source ? source : L""));
  wchar_t line[64] = {};
  std::swprintf(line, 64, L"Status Code %lu\n", static_cast<unsigned long>(statusCode));
  WriteDebugLine(line);
  return E_ABORT;
}
