#include "classalias.h"

#include <set>
#include <string>

#include "afx/wnd.h"
#include "win/api.h"

namespace {

// The window procedure of the system class, read from a control of it (a control needs a
// parent window).
WNDPROC SystemProcedure(LPCWSTR systemClass) {
  CWnd host;
  if (!host.CreateEx(0, nullptr, L"", 0, 0, 0, 0, 0, nullptr, nullptr)) return nullptr;
  HWND probe = CreateWindowEx(0, systemClass, L"", WS_CHILD, 0, 0, 0, 0, host.m_hWnd, nullptr, nullptr, nullptr);
  auto procedure = probe ? reinterpret_cast<WNDPROC>(GetWindowLongPtr(probe, GWLP_WNDPROC)) : nullptr;
  host.DestroyWindow();
  return procedure;
}

}  // namespace

BOOL CtlRegisterClassAlias(LPCWSTR name, LPCWSTR systemClass) {
  static std::set<std::wstring> registered;
  if (registered.count(name)) return TRUE;
  WNDPROC procedure = SystemProcedure(systemClass);
  if (!procedure) return FALSE;
  WNDCLASS alias{};
  alias.lpfnWndProc = procedure;
  alias.lpszClassName = name;
  if (!RegisterClass(&alias)) return FALSE;
  registered.insert(name);
  return TRUE;
}
