#include "skchrmap.h"

#include <string>

#include "cmdframe/cmdreport.h"
#include "cmdframe/kalcommandimpl.h"
#include "scribeids.h"

IMPLEMENT_KAL_COMMAND(KalCharMapCmd, VexMsgTarget, CLSID_KalCharMapCmd, kCharMapProgId)

namespace {
// The program is named by its full path in the system folder, never searched for: a file
// of that name in the current or the application's folder would run instead.
constexpr char kCharMapProgram[] = "\\charmap.exe";
constexpr DWORD kCharMapStartFlags = STARTF_USESHOWWINDOW | STARTF_USEPOSITION | STARTF_FORCEOFFFEEDBACK;
constexpr DWORD kCharMapStartInfoSize = 68;
}  // namespace

KalCharMapCmd::~KalCharMapCmd() = default;

HRESULT KalCharMapCmd::WakeUp(LONG flags) {
  HRESULT hr = VexMsgTarget::WakeUp(flags);
  if (FAILED(hr)) return REPORT(hr);
  StartCharacterMap();
  return hr;
}

// The program's window opens with its corner at the centre of the view's window.
void KalCharMapCmd::StartCharacterMap() {
  HWND window = nullptr;
  RECT view{};
  if (!m_pView || FAILED(m_pView->GetWindow(&window)) || !window || !GetWindowRect(window, &view)) return;
  STARTUPINFO start{};
  start.cb = kCharMapStartInfoSize;
  start.dwX = static_cast<DWORD>((view.left + view.right) / 2);
  start.dwY = static_cast<DWORD>((view.top + view.bottom) / 2);
  start.dwFlags = kCharMapStartFlags;
  start.wShowWindow = SW_SHOW;
  char folder[MAX_PATH] = {};
  const UINT length = GetSystemDirectoryA(folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return;
  const std::string program = std::string(folder, length) + kCharMapProgram;
  char commandLine[] = "charmap.exe ";
  if (CreateProcessA(program.c_str(), commandLine, nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS, nullptr, nullptr,
                     &start, &m_process) != 1) {
    (void)GetLastError();  // the reason is not shown
    return;
  }
  CloseHandle(m_process.hProcess);
  CloseHandle(m_process.hThread);
  m_process.hProcess = m_process.hThread = nullptr;
}
