// Macro choice and the three ways to run: the command's argument text resolved through the
// macro runtime at the engine's properties question, the macro chosen (or confirmed) at the
// first wake-up, then run as a hosted command control, an automation object or a program.
#include <cwchar>
#include <vector>

#include "basicids.h"
#include "basicmodule.h"
#include "cmdsite.h"
#include "com/runtime.h"
#include "drawcore/app_interfaces.h"
#include "drawcore/eng.h"
#include "drawcore/mainframe.h"
#include "scriptrun/scriptrun.h"
#include "verbframe/vexdialogbar.h"
#include "win/api.h"
#include "win/windows.h"

namespace {

constexpr LONG kChooseMode = 4;
constexpr LONG kChooseOption = 1;
constexpr LONG kCodebaseSize = 1000;
constexpr HRESULT kAsynchronous = 0x401E8;  // MK_S_ASYNCHRONOUS
constexpr DWORD kReadAccess = 0x20019;

CLSID ApplicationClass() {
  CLSID application{};
  if (FAILED(EngGetApplicationClsid(&application))) application = GUID_NULL;
  return application;
}

}  // namespace

// The lookup runs once, even if it fails, since m_propertiesResolved is set either way; empty text
// or text over 2047 characters skips it. Any failure, a null pointer included, ends the run. With
// m_properties at 0x1 and a run that ends on a document change, *second is 0x81.
HRESULT VexCommandSite::ResolveMacro(LONG* first, LONG* second) {
  HRESULT hr = S_OK;
  if (!m_propertiesResolved) {
    if (!m_argumentText.empty() && m_argumentText.size() <= 2047) {
      const CLSID application = ApplicationClass();
      LONG cancelled = 0, flags = 0, size = kCodebaseSize;
      std::vector<wchar_t> path(scriptrun::kMacroPathSize);
      std::vector<char> codebase(kCodebaseSize);
      CLSID macroClass{};
      hr = ScrChooseMacro(BasicMainWindow(), &application, m_argumentText.c_str(), &cancelled, path.data(), &macroClass,
                          &flags, codebase.data(), &size, kChooseMode, kChooseOption);
      if (SUCCEEDED(hr) && codebase[0]) {
        m_codebase = codebase.data();
        // Cleared before the download starts, so that an arrival noted during the call is not
        // wiped out.
        m_objectArrived = false;
        hr = DownloadControl(m_codebase.c_str(), macroClass);
        if (hr == kAsynchronous) {
          m_downloadPending = true;
          hr = S_OK;
        }
      }
      if (SUCCEEDED(hr) && (flags & kMacroSetsProperty)) m_properties |= 0x1;
    }
    m_propertiesResolved = true;
  }
  if (SUCCEEDED(hr)) {
    if (!first || !second) {
      hr = E_POINTER;
    } else {
      *first = 3;
      *second = m_properties | (m_endOnDocumentChange ? 0x80 : 0);
    }
  }
  if (FAILED(hr)) EndRun(1, true);
  return hr;
}

// The preference stays 1 when the key or value is missing or the value is not four bytes long. A
// stored 0 keeps the engine's bar in view.
void VexCommandSite::ReadHidePreference() {
  m_hidePreference = 1;
  HKEY key = nullptr;
  if (OpenBasicSettingsKey(HKEY_LOCAL_MACHINE, L"PrefSets\\RibbonBar", kReadAccess, &key) != ERROR_SUCCESS) return;
  DWORD value = 0, type = REG_NONE, size = sizeof value;
  if (RegQueryValueEx(key, L"Hide", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) == ERROR_SUCCESS &&
      size == sizeof value)
    m_hidePreference = value;
  RegCloseKey(key);
}

// While a download is pending and its object has not arrived, this does nothing and answers S_OK,
// so it has to be called again later. The main window is refreshed before the chooser, which gets
// it as its first argument. A cancelled choice also returns without starting anything.
HRESULT VexCommandSite::StartMacro(CLSID* macroClass) {
  if (m_downloadPending && !m_objectArrived) return S_OK;
  ReadHidePreference();
  const CLSID application = ApplicationClass();
  com::Ref<IVexApplicationService> app;
  if (SUCCEEDED(EngGetApplication(IID_IVexApplicationService, app.put_void()))) {
    HWND window = nullptr;
    if (SUCCEEDED(app->GetMainWindow(&window)) && window) SetBasicMainWindow(window);
  }
  m_macroFlags = 0;
  LONG cancelled = 0;
  std::vector<wchar_t> path(scriptrun::kMacroPathSize);
  HRESULT hr = ScrChooseMacro(BasicMainWindow(), &application, m_macroText.c_str(), &cancelled, path.data(), macroClass,
                              &m_macroFlags, nullptr, nullptr, kChooseMode, kChooseOption);
  if (FAILED(hr) || cancelled) return hr;
  // From here on the text is the chosen path, which StartProgram runs. A class with the control
  // flag is hosted, a class without it is automated, and no class means a program.
  m_macroText = path.data();
  if (*macroClass != GUID_NULL && (m_macroFlags & kMacroIsControl)) return StartControl(*macroClass);
  if (*macroClass != GUID_NULL) return StartAutomation(*macroClass);
  return StartProgram();
}

// The bar flag picks the host. On failure the system's own message is tried first, and the site's
// general one appears only when there is none.
HRESULT VexCommandSite::StartControl(const CLSID& macroClass) {
  wchar_t helpFile[260] = {};
  ScrGetMacroInfo(0, &macroClass, &m_helpContext, helpFile, 0, nullptr, 0, 0, 0, 0);
  m_helpFile = helpFile;
  EnterControlCall(CursorKind::StartUp);
  HRESULT hr;
  if (m_macroFlags & kMacroInBar) {
    m_runMode = RunMode::ControlInBar;
    hr = HostInBar(macroClass);
  } else {
    m_runMode = RunMode::ControlInDialog;
    hr = HostInDialog(macroClass);
  }
  LeaveControlCall();
  if (FAILED(hr) && !ShowSystemMessage(hr)) ShowSiteMessage(IDS_MACRO_NOT_CREATED, hr);
  return hr;
}

// The engine's ribbon bar steps aside when the preference says so; the application's name
// is written for the automation object to find.
HRESULT VexCommandSite::StartAutomation(const CLSID& macroClass) {
  m_runMode = RunMode::Automation;
  VexDialogBar* engineBar = EngGetRibbonBar();
  VexMainFrame* frame = EngGetMainFrame();
  if (engineBar && frame) {
    // The bar's place and visibility are noted before it is hidden, as hiding would change them.
    // m_engineBarHiddenBySite tells a bar hidden here from one that was hidden already.
    m_engineBarFloatPoint = engineBar->GetFloatPoint();
    m_engineBarDockPoint = engineBar->GetDockPoint();
    m_engineBarDockBarId = engineBar->GetDockBarDlgCtrlID();
    m_engineBarVisible = engineBar->IsBarShown();
    m_engineBarFloating = frame->FloatingFrameOf(engineBar) != nullptr;
    if (m_hidePreference && m_engineBarVisible) {
      frame->ShowControlBar(engineBar, FALSE, FALSE);
      m_engineBarHiddenBySite = true;
    }
  }
  wchar_t helpFile[260] = {};
  ScrGetMacroInfo(0, &macroClass, &m_helpContext, helpFile, 0, nullptr, 0, 0, 0, 0);
  m_helpFile = helpFile;
  // Has to come before CoCreateInstance, since the object may look for the name while it is being
  // created.
  WriteCurrentMacro();
  EnterControlCall(CursorKind::StartUp);
  HRESULT hr = CoCreateInstance(macroClass, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, IID_IDispatch,
                                m_controlDispatch.put_void());
  LeaveControlCall();
  // The user is told of the failure here and the method still returns S_OK, so an empty
  // m_controlDispatch is the only sign of it.
  if (FAILED(hr)) {
    m_controlDispatch.reset();
    if (!ShowSystemMessage(hr)) ShowSiteMessage(IDS_MACRO_NOT_CREATED, hr);
  }
  if (m_controlDispatch) ReadHelpFileName();
  return S_OK;
}

void VexCommandSite::WriteCurrentMacro() {
  com::Ref<IVexApplicationInfo> info;
  if (FAILED(EngGetApplication(IID_IVexApplicationInfo, info.put_void())) || !info) return;
  const char* name = info->GetName();
  if (!name || !*name) return;
  std::wstring wide;
  // Each byte becomes one character. The step through unsigned char keeps 0xE9 at 0x00E9 instead
  // of extending its sign. The cut at 99 leaves room for the closing null within 100 characters,
  // and the size passed on counts that null.
  for (const char* c = name; *c && wide.size() < 99; ++c) wide += static_cast<wchar_t>(static_cast<unsigned char>(*c));
  RegSetValue(HKEY_CURRENT_USER, kCurrentMacroKey, REG_SZ, wide.c_str(),
              static_cast<DWORD>((wide.size() + 1) * sizeof(wchar_t)));
}

// The program is started by its path as the application's name, with the path alone as its
// argument list: a path with a blank can not start another program.
HRESULT VexCommandSite::StartProgram() {
  m_runMode = RunMode::Program;
  // Kept in a string of its own because CreateProcess may write to its argument buffer.
  std::wstring arguments = L"\"" + m_macroText + L"\"";
  STARTUPINFO startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (CreateProcess(m_macroText.c_str(), arguments.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                    &process)) {
    // Closing the handles does not stop the program; it runs on by itself, and the site does not
    // wait for it.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return S_OK;
  }
  // Read at once, before another call can replace it. The code is then packed into an HRESULT:
  // error 5 becomes 0x80070005.
  const DWORD error = GetLastError();
  const HRESULT hr = static_cast<HRESULT>(0x80070000u | (error & 0xFFFF));
  if (error == ERROR_FILE_NOT_FOUND) ShowSiteMessage(IDS_MACRO_PROGRAM_MISSING, m_macroText);
  else if (!ShowSystemMessage(hr)) ShowSiteMessage(IDS_MACRO_PROGRAM_FAILED, m_macroText);
  return hr;
}
