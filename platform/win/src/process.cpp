// Process starts, shell execution and help requests: recorded in the event log, never run.
#include <cstring>
#include <set>
#include <string>
#include <system_error>
#include <filesystem>

#include "lasterror.h"
#include "text.h"
#include "win/api.h"
#include "win/host.h"

using namespace win::detail;

namespace {
constexpr UINT kWinExecSuccess = 33;       // above 31 means the program started
constexpr std::intptr_t kShellExecuteSuccess = 42;  // above 32 means the file was opened

void Record(win::Event event) { win::Host::Current().Events().Append(std::move(event)); }

// Made-up process and thread handles, so that CloseHandle can tell them.
std::set<HANDLE>& ProcessHandles() {
  // Created on first use, so calls made during static initialisation find it ready.
  static std::set<HANDLE> handles;
  return handles;
}

HANDLE NewHandle() {
  static std::uintptr_t next = 0x70000;
  // The first handle is 0x70004, the next 0x70008. Values are not reused, so a closed handle stays
  // unknown to CloseHandle.
  next += 4;
  HANDLE handle = reinterpret_cast<HANDLE>(next);
  ProcessHandles().insert(handle);
  return handle;
}

std::wstring Quoted(std::wstring_view file) {
  if (file.find(L' ') == std::wstring_view::npos) return std::wstring(file);
  return L"\"" + std::wstring(file) + L"\"";
}

DWORD CopyPath(const std::filesystem::path& path, DWORD size, LPWSTR buffer) {
  const std::wstring text = FromUtf8(path.string());
  // Two meanings of the result: the length without the terminator when the text was copied, or the
  // size needed with it when it was not. For /tmp/, a size of 5 answers 6 and leaves the buffer
  // alone; a size of 6 copies and answers 5.
  if (!buffer || size <= text.size()) return static_cast<DWORD>(text.size() + 1);
  CopyOut(text, buffer, static_cast<int>(size));
  return static_cast<DWORD>(text.size());
}

// Why a start fails before anything runs: nothing named to run, or the failure the session set
// for the next start; 0 when the process starts.
DWORD StartError(bool named) { return named ? win::Host::Current().TakeProcessStartError() : ERROR_INVALID_PARAMETER; }

// The handles and ids of a started process, the ids counted on from nextId.
void GiveStartedProcess(PROCESS_INFORMATION* information, DWORD& nextId) {
  // A caller that passes no structure gets no handles, so it has none to close.
  if (!information) return;
  information->hProcess = NewHandle();
  information->hThread = NewHandle();
  information->dwProcessId = nextId++;
  information->dwThreadId = nextId++;
}
}  // namespace

BOOL CreateProcess(LPCWSTR applicationName, LPWSTR commandLine, SECURITY_ATTRIBUTES* processAttributes,
                   SECURITY_ATTRIBUTES* threadAttributes, BOOL inheritHandles, DWORD creationFlags,
                   LPVOID environment, LPCWSTR currentDirectory, STARTUPINFO* startupInfo,
                   PROCESS_INFORMATION* processInformation) {
  // A failed start is not recorded. A call that names nothing to run fails before the session's
  // prepared failure is taken, which leaves that failure for a later start.
  if (DWORD error = StartError(applicationName || commandLine)) return Fail(error, FALSE);
  win::Event start;
  start.type = "process";
  // The command line wins when both are given. StartError has refused the case where both are
  // null, so the other pointer can be read here.
  start.text = commandLine ? std::wstring(commandLine) : std::wstring(applicationName);
  start.caption = View(applicationName);
  start.source = ToUtf8(View(currentDirectory));
  start.flags = creationFlags;
  start.inheritHandles = inheritHandles != FALSE;
  if (startupInfo) {
    start.startFlags = startupInfo->dwFlags;
    start.show = startupInfo->wShowWindow;
  }
  start.answer = inheritHandles ? 1 : 0;
  Record(std::move(start));
  // The first start gets process id 1000 and thread id 1001, the next 1002 and 1003.
  // CreateProcessA counts separately from 5000.
  static DWORD nextId = 1000;
  GiveStartedProcess(processInformation, nextId);
  return TRUE;
}

BOOL CreateProcessA(LPCSTR applicationName, LPSTR commandLine, SECURITY_ATTRIBUTES* processAttributes,
                    SECURITY_ATTRIBUTES* threadAttributes, BOOL inheritHandles, DWORD creationFlags,
                    LPVOID environment, LPCSTR currentDirectory, STARTUPINFO* startupInfo,
                    PROCESS_INFORMATION* processInformation) {
  if (DWORD error = StartError(applicationName || commandLine)) return Fail(error, FALSE);
  win::Event start;
  start.type = "process";
  start.text = FromUtf8(commandLine ? commandLine : applicationName);
  start.caption = applicationName ? FromUtf8(applicationName) : std::wstring();
  start.flags = creationFlags;
  if (startupInfo) {
    // The narrow form also records the requested window position, which the wide form leaves out.
    start.x = static_cast<long>(startupInfo->dwX);
    start.y = static_cast<long>(startupInfo->dwY);
    start.startFlags = startupInfo->dwFlags;
    start.show = startupInfo->wShowWindow;
  }
  Record(std::move(start));
  static DWORD nextNarrowId = 5000;
  GiveStartedProcess(processInformation, nextNarrowId);
  return TRUE;
}

// Each start that fills in a PROCESS_INFORMATION adds two, and each successful CloseHandle takes
// one away.
size_t OpenProcessHandles() { return ProcessHandles().size(); }

UINT GetSystemDirectoryA(LPSTR buffer, UINT size) {
  static constexpr char kSystemFolder[] = "C:\\Windows\\System32";
  constexpr UINT length = sizeof(kSystemFolder) - 1;
  // The folder has 19 characters. A size of 19 is too small and answers 20, the room needed with
  // the terminator; a size of 20 copies and answers 19.
  if (!buffer || size <= length) return length + 1;
  std::memcpy(buffer, kSystemFolder, length + 1);
  return length;
}

BOOL CloseHandle(HANDLE handle) {
  // Closing the same handle twice fails the second time, because the first call removed it from
  // the set.
  return ProcessHandles().erase(handle) ? TRUE : Fail(ERROR_INVALID_HANDLE, FALSE);
}

UINT WinExec(LPCSTR commandLine, UINT show) {
  // Takes no prepared start failure, so one set by the session remains for CreateProcess or
  // CreateProcessA.
  if (!commandLine) return 0;
  win::Event start;
  start.type = "process";
  start.text = FromUtf8(commandLine);
  start.flags = show;
  Record(std::move(start));
  return kWinExecSuccess;
}

HINSTANCE ShellExecute(HWND owner, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR directory, int show) {
  // Errors come back as small numbers in the handle's place. ERROR_FILE_NOT_FOUND is 2, below the
  // success threshold, and nothing is recorded.
  if (!file || !*file) return reinterpret_cast<HINSTANCE>(std::intptr_t{ERROR_FILE_NOT_FOUND});
  win::Event execute;
  execute.type = "shellExecute";
  // The file is quoted only when parameters follow, where a space would blur the boundary: a b.txt
  // with /p becomes "a b.txt" /p, but alone it stays unquoted.
  execute.text = parameters && *parameters ? Quoted(file) + L" " + parameters : std::wstring(file);
  execute.caption = View(verb);
  execute.source = ToUtf8(View(directory));
  execute.flags = static_cast<UINT>(show);
  // The session may prepare an answer, a failure included; without one it is 42. Either way the
  // request is recorded together with its answer.
  const std::intptr_t answer = win::Host::Current().TakeShellExecuteAnswer().value_or(kShellExecuteSuccess);
  execute.answer = static_cast<int>(answer);
  Record(std::move(execute));
  return reinterpret_cast<HINSTANCE>(answer);
}

BOOL WinHelp(HWND owner, LPCWSTR helpFile, UINT command, DWORD_PTR data) {
  win::Event help;
  help.type = "help";
  help.text = View(helpFile);
  help.flags = command;
  // For the two keyword commands data is a pointer to text; for the others it is recorded as a
  // number. Mixing them up would read a number as an address.
  if (command == HELP_KEY || command == HELP_PARTIALKEY) help.caption = View(reinterpret_cast<LPCWSTR>(data));
  else help.textId = static_cast<long>(data);
  Record(std::move(help));
  return TRUE;
}

HWND HtmlHelp(HWND owner, LPCWSTR helpFile, UINT command, DWORD_PTR data) {
  win::Event help;
  help.type = "help";
  help.text = View(helpFile);
  help.flags = command;
  // Only the topic command is taken to carry a text pointer in data.
  if (command == HH_DISPLAY_TOPIC) help.caption = View(reinterpret_cast<LPCWSTR>(data));
  else help.textId = static_cast<long>(data);
  Record(std::move(help));
  // No help window is created, so there is no handle to answer.
  return nullptr;
}

DWORD GetTempPath(DWORD size, LPWSTR buffer) {
  std::error_code ec;
  std::filesystem::path folder = std::filesystem::temp_directory_path(ec);
  if (ec) folder = "/tmp";
  // Appending an empty part adds the closing separator, so /tmp becomes /tmp/ and callers can
  // append a file name directly.
  return CopyPath(folder / "", size, buffer);
}

DWORD GetCurrentDirectory(DWORD size, LPWSTR buffer) {
  std::error_code ec;
  const std::filesystem::path folder = std::filesystem::current_path(ec);
  // A failure answers 0, which differs from a buffer that is too small: that answers the size
  // needed.
  return ec ? Fail(ERROR_PATH_NOT_FOUND, DWORD{0}) : CopyPath(folder, size, buffer);
}
