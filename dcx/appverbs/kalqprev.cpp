#include <string>

#include "afx/cstring.h"
#include "appcmds.h"
#include "appverbsids.h"
#include "basekit/errors.h"
#include "com/runtime.h"
#include "drawcore/eng.h"
#include "drawcore/helppath.h"
#include "win/api.h"

IMPLEMENT_KAL_COMMAND_IN_CALLER_STATE(KalQuickPreview, VexMsgTarget, CLSID_KalQuickPreview, kKalQuickPreviewProgId)

namespace {

constexpr UINT IDS_TITLE = 57344;
constexpr UINT IDS_LANGUAGE = 38;
constexpr UINT IDS_PREVIEW_FAILED = 61485;
constexpr UINT IDS_NO_MEMORY = 14, IDS_BAD_FUNCTION = 15, IDS_NO_PLAYER = 16, IDS_NO_FOLDER = 17, IDS_NOT_RUN = 18;
constexpr DWORD kSeparateVirtualMachine = 0x800;
constexpr DWORD kNotEnoughMemory = 8;
constexpr wchar_t kPresentation[] = L"preview.qpv";

// The folder of a path: the text before its last separator; "." when it has none.
std::wstring FolderOf(const std::wstring& path) {
  const size_t last = path.find_last_of(L"\\/");
  return last == std::wstring::npos ? L"." : path.substr(0, last);
}

// The root of the drive a path is on: "X:\" for a drive letter, else the path's first
// character.
std::wstring DriveOf(const std::wstring& path) {
  if (path.size() >= 2 && path[1] == L':') return path.substr(0, 2) + L"\\";
  return path.substr(0, 1);
}

UINT MessageOfStartError(DWORD error, UINT driveType) {
  if (error == kNotEnoughMemory) return IDS_NO_MEMORY;
  if (driveType == DRIVE_CDROM) return IDS_PREVIEW_FAILED;
  switch (error) {
    case ERROR_INVALID_FUNCTION: return IDS_BAD_FUNCTION;
    case ERROR_FILE_NOT_FOUND: return IDS_NO_PLAYER;
    case ERROR_PATH_NOT_FOUND: return IDS_NO_FOLDER;
    default: return IDS_NOT_RUN;
  }
}

}  // namespace

KalQuickPreview::~KalQuickPreview() = default;

// The player starts with its own path as the program and an argument list of its path and
// the presentation, in its own folder, inheriting none of the application's handles.
HRESULT KalQuickPreview::Run() {
  HINSTANCE resources = nullptr;
  GetResourceHandle(&resources);
  CString title, language;
  title.LoadString(resources, IDS_TITLE);
  language.LoadString(resources, IDS_LANGUAGE);
  CLSID application{};
  EngGetApplicationClsid(&application);
  LPOLESTR programId = nullptr;
  ProgIDFromCLSID(application, &programId);
  wchar_t player[MAX_PATH] = {};
  HRESULT hr = UGetLocalizedHelpPathFile(title, programId ? programId : L"", L"QuickPreview", L"present", L"exe",
                                         language, player, 1, 0, 0);
  if (programId) CoTaskMemFree(programId);
  if (hr == E_ABORT) return S_OK;
  if (FAILED(hr)) {
    AppCommandMessage(IDS_PREVIEW_FAILED);
    return hr;
  }
  std::wstring arguments = std::wstring(L"\"") + player + L"\" " + kPresentation;
  const std::wstring folder = FolderOf(player);
  STARTUPINFO startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWNORMAL;
  PROCESS_INFORMATION process{};
  if (!CreateProcess(player, arguments.data(), nullptr, nullptr, FALSE, kSeparateVirtualMachine, nullptr,
                     folder.c_str(), &startup, &process)) {
    TellStartFailure(player, GetLastError());
    return hr;
  }
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  return hr;
}

void KalQuickPreview::TellStartFailure(const std::wstring& player, DWORD error) const {
  if (error == 0) return;
  AppCommandMessage(MessageOfStartError(error, GetDriveType(DriveOf(player).c_str())));
}
