// The operating-system calls of the headless platform: windows and messages, timers on the
// session's virtual clock, input state, message boxes, the registry, the clipboard, module
// loading and recorded process starts.
//
// Strings are wide (wchar_t). Every call has the usual argument order and meaning of the
// platform it stands in for; where the headless form differs, the comment says so.
// All calls belong to the one user-interface thread of the session (Host::Current()).
#pragma once

#include <cstddef>
#include <string>

#include "win/no_copy.h"
#include "win/types.h"

namespace resfile {
struct ResourceTable;
struct Dialog;
struct Menu;
struct AcceleratorTable;
struct Image;
}  // namespace resfile

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using TIMERPROC = void (*)(HWND, UINT message, UINT_PTR id, DWORD time);
// Cast to the export's own type; this one converts to any function type without warnings.
using FARPROC = void (*)();
using SIZE_T = std::size_t;

struct WNDCLASS {
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCWSTR lpszMenuName;
  LPCWSTR lpszClassName;
};

// lParam of WM_NCCREATE and WM_CREATE.
struct CREATESTRUCT {
  LPVOID lpCreateParams;
  HINSTANCE hInstance;
  HMENU hMenu;
  HWND hwndParent;
  int cy;
  int cx;
  int y;
  int x;
  LONG style;
  LPCWSTR lpszName;
  LPCWSTR lpszClass;
  DWORD dwExStyle;
};

struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
};

struct BITMAP {
  LONG bmType;
  LONG bmWidth;
  LONG bmHeight;
  LONG bmWidthBytes;
  WORD bmPlanes;
  WORD bmBitsPixel;
  LPVOID bmBits;
};

struct FILETIME {
  DWORD dwLowDateTime;
  DWORD dwHighDateTime;
};

struct SECURITY_ATTRIBUTES {
  DWORD nLength;
  LPVOID lpSecurityDescriptor;
  BOOL bInheritHandle;
};

struct STARTUPINFO {
  DWORD cb;
  LPWSTR lpReserved;
  LPWSTR lpDesktop;
  LPWSTR lpTitle;
  DWORD dwX;
  DWORD dwY;
  DWORD dwXSize;
  DWORD dwYSize;
  DWORD dwXCountChars;
  DWORD dwYCountChars;
  DWORD dwFillAttribute;
  DWORD dwFlags;
  WORD wShowWindow;
  WORD cbReserved2;
  BYTE* lpReserved2;
  HANDLE hStdInput;
  HANDLE hStdOutput;
  HANDLE hStdError;
};

struct PROCESS_INFORMATION {
  HANDLE hProcess;
  HANDLE hThread;
  DWORD dwProcessId;
  DWORD dwThreadId;
};

// ---- Windows ---------------------------------------------------------------------------
// Built-in classes: "BUTTON", "EDIT", "STATIC", "COMBOBOX", "LISTBOX" (names are
// case-insensitive). Windows have no frame: the client area is the whole window.
ATOM RegisterClass(const WNDCLASS* wc);
BOOL UnregisterClass(LPCWSTR className, HINSTANCE instance);
// Sends WM_NCCREATE and WM_CREATE (CREATESTRUCT in lParam), then WM_MOVE and WM_SIZE.
// hMenu is the control id of a child window.
HWND CreateWindowEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
// Destroys owned and child windows too: WM_DESTROY goes to the window and then down the tree
// (children still exist while it is handled), WM_NCDESTROY from the leaves up; then the
// handles are gone.
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);
HWND GetParent(HWND hwnd);
HWND SetParent(HWND child, HWND newParent);
HWND GetWindow(HWND hwnd, UINT relation);
HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND hwnd);
LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value);
LONG_PTR GetWindowLongPtr(HWND hwnd, int index);
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL GetClientRect(HWND hwnd, RECT* rect);
BOOL GetWindowRect(HWND hwnd, RECT* rect);
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL ClientToScreen(HWND hwnd, POINT* point);
BOOL ScreenToClient(HWND hwnd, POINT* point);
BOOL SetWindowText(HWND hwnd, LPCWSTR text);
int GetWindowText(HWND hwnd, LPWSTR buffer, int maxCount);
int GetWindowTextLength(HWND hwnd);
BOOL EnableWindow(HWND hwnd, BOOL enable);
BOOL IsWindowEnabled(HWND hwnd);
BOOL ShowWindow(HWND hwnd, int command);
BOOL IsWindowVisible(HWND hwnd);
HWND SetFocus(HWND hwnd);
HWND GetFocus();
HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
HWND GetCapture();
// The window keeps its invalid rectangle; UpdateWindow sends WM_PAINT when it is not empty
// and then validates it (win::PaintCount, win::GetInvalidRect read the record).
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
BOOL UpdateWindow(HWND hwnd);
int GetClassName(HWND hwnd, LPWSTR buffer, int maxCount);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
BOOL SetDlgItemText(HWND dialog, int id, LPCWSTR text);
UINT GetDlgItemText(HWND dialog, int id, LPWSTR buffer, int maxCount);
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
// The next (previous) child after control in z-order that is a visible, enabled tab stop,
// wrapping around; control itself when no other is.
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
// The child whose window holds point (parent's client coordinates), else parent; null when
// the point lies outside the parent's client area.
HWND ChildWindowFromPoint(HWND parent, POINT point);

// ---- Messages --------------------------------------------------------------------------
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// hwnd null posts a thread message.
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags);
// 0 on WM_QUIT. Never waits: with nothing queued it answers -1, so headless loops end.
BOOL GetMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax);
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
// Same name (case-insensitive) -> same number, in 0xC000..0xFFFF.
UINT RegisterWindowMessage(LPCWSTR name);
// The virtual clock and the cursor position now (messages are sent synchronously headless).
LONG GetMessageTime();
DWORD GetMessagePos();

// ---- Timers on the virtual clock -----------------------------------------------------
// Timers fire only inside Host::Advance, in order of their due time, with the clock set to
// that time. Same window and id replace the timer; a null window gets a fresh id.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc);
BOOL KillTimer(HWND hwnd, UINT_PTR id);
DWORD GetTickCount();

// ---- Input state (Host::Current().Input()) ------------------------------------------
// InputState::keyDown holds the logical keys and buttons. GetAsyncKeyState reads the
// physical mouse buttons, so with swapped buttons VK_LBUTTON reports the logical right one.
SHORT GetAsyncKeyState(int vk);
SHORT GetKeyState(int vk);
BOOL GetCursorPos(POINT* point);
BOOL SetCursorPos(int x, int y);
int GetSystemMetrics(int index);
UINT GetDoubleClickTime();
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
// A null instance gives the system cursors (IDC_ARROW, ...); else a cursor of the module's
// resource library. The same cursor gives the same handle.
HCURSOR LoadCursor(HINSTANCE instance, LPCWSTR name);

// ---- Message boxes and beeps (recorded in the event log) -------------------------------
// Appends Event{"beep", flags = type}.
BOOL MessageBeep(UINT type);
// Appends Event{"messageBox", text, caption, flags, answer}; answers the scripted user's
// next message box answer, or by default the default button, or IDCANCEL when the box has
// a Cancel button.
int MessageBox(HWND owner, LPCWSTR text, LPCWSTR caption, UINT flags);

// ---- Registry --------------------------------------------------------------------------
// HKEY_CLASSES_ROOT is HKEY_LOCAL_MACHINE\Software\Classes. Persisted in the file
// "registry.json" of HostOptions::registryFolder as win/registry_file.h says.
LONG RegOpenKeyEx(HKEY key, LPCWSTR subKey, DWORD options, DWORD samDesired, HKEY* result);
LONG RegCreateKeyEx(HKEY key, LPCWSTR subKey, DWORD reserved, LPWSTR keyClass, DWORD options,
                    DWORD samDesired, const SECURITY_ATTRIBUTES* security, HKEY* result,
                    DWORD* disposition);
LONG RegQueryValueEx(HKEY key, LPCWSTR valueName, DWORD* reserved, DWORD* type, BYTE* data,
                     DWORD* dataSize);
LONG RegSetValueEx(HKEY key, LPCWSTR valueName, DWORD reserved, DWORD type, const BYTE* data,
                   DWORD dataSize);
LONG RegDeleteValue(HKEY key, LPCWSTR valueName);
// Fails with ERROR_ACCESS_DENIED on a key that has subkeys.
LONG RegDeleteKey(HKEY key, LPCWSTR subKey);
LONG RegEnumKeyEx(HKEY key, DWORD index, LPWSTR name, DWORD* nameLength, DWORD* reserved,
                  LPWSTR keyClass, DWORD* classLength, FILETIME* lastWriteTime);
LONG RegEnumValue(HKEY key, DWORD index, LPWSTR name, DWORD* nameLength, DWORD* reserved,
                  DWORD* type, BYTE* data, DWORD* dataSize);
LONG RegCloseKey(HKEY key);
// The default (unnamed) string value of subKey, which RegSetValue creates when missing.
LONG RegSetValue(HKEY key, LPCWSTR subKey, DWORD type, LPCWSTR data, DWORD dataSize);
LONG RegQueryValue(HKEY key, LPCWSTR subKey, LPWSTR data, LONG* dataSize);

// ---- Clipboard and global memory blocks --------------------------------------------
// Registered formats share the numbers of RegisterWindowMessage (same name, same number).
UINT RegisterClipboardFormat(LPCWSTR name);
// The narrow form (UTF-8): the same names table as the wide form.
UINT RegisterClipboardFormatA(LPCSTR name);
BOOL OpenClipboard(HWND owner);
BOOL EmptyClipboard();
// The clipboard owns the block from then on (EmptyClipboard or a new block frees it).
HANDLE SetClipboardData(UINT format, HANDLE block);
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
int CountClipboardFormats();
UINT EnumClipboardFormats(UINT format);
BOOL CloseClipboard();
// A number that changes whenever the clipboard's contents change.
DWORD GetClipboardSequenceNumber();
HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
LPVOID GlobalLock(HGLOBAL block);
BOOL GlobalUnlock(HGLOBAL block);
SIZE_T GlobalSize(HGLOBAL block);
// Resizes the block in place (the handle stays); a locked block cannot grow. New bytes are zero.
HGLOBAL GlobalReAlloc(HGLOBAL block, SIZE_T bytes, UINT flags);
// Null on success; the block itself when it cannot be freed (unknown, or the clipboard's).
HGLOBAL GlobalFree(HGLOBAL block);

// ---- Modules -----------------------------------------------------------------------
// A file name without a folder is looked up in HostOptions::modulesFolder, and so is a
// relative path; names match case-insensitively. Code modules (any extension) are opened
// with dlopen and get DllMain(instance, DLL_PROCESS_ATTACH, nullptr) when they export it;
// files ending ".drx" are resource libraries (data modules without code). A DllMain that
// answers FALSE fails the load: it then gets DLL_PROCESS_DETACH and the module is closed.
HMODULE LoadLibrary(LPCWSTR fileName);
// The narrow form: the name's bytes are its characters.
HMODULE LoadLibraryA(LPCSTR fileName);
// Flags are accepted and change nothing.
HMODULE LoadLibraryEx(LPCWSTR fileName, HANDLE reserved, DWORD flags);
HMODULE LoadLibraryExA(LPCSTR fileName, HANDLE reserved, DWORD flags);
// Only the module's own exports (not those of the libraries it uses). A name given as
// MAKEINTRESOURCEA(n) asks for the export of ordinal n, which the module declares with
// VEX_EXPORT_ORDINAL.
FARPROC GetProcAddress(HMODULE module, LPCSTR procName);
// Gives function (an exported function of the module) the fixed ordinal n, so that callers
// that import it by number find it.
#define VEX_EXPORT_ORDINAL(n, function) \
  extern "C" VEX_DLLEXPORT void* VexExportOrdinal##n() { return reinterpret_cast<void*>(&function); }
// A module imports functions of other modules by ordinal as its import table would: it
// names them in one VEX_IMPORT_ORDINALS list, and the loader loads each named module (from
// the modules folder) and fills each slot before the importing module's DllMain runs. A
// module that is missing or lacks the ordinal fails the load (ERROR_PROC_NOT_FOUND or
// ERROR_MOD_NOT_FOUND; LastLoadError names the module and ordinal). The imported modules
// stay loaded while the importing one is.
//   FARPROC g_invokeDialog = nullptr;
//   VEX_IMPORT_ORDINALS({L"TIERGROUPS.DCX", 4, &g_invokeDialog})
struct VexOrdinalImport {
  const wchar_t* module;
  unsigned ordinal;
  FARPROC* slot;
};
#define VEX_IMPORT_ORDINALS(...)                                                         \
  extern "C" VEX_DLLEXPORT const VexOrdinalImport* VexOrdinalImports(std::size_t* count) { \
    static const VexOrdinalImport imports[] = {__VA_ARGS__};                               \
    *count = sizeof imports / sizeof imports[0];                                           \
    return imports;                                                                        \
  }
BOOL FreeLibrary(HMODULE module);
// A loaded module by file name (case-insensitive; with or without folder and extension);
// null gives the executable.
HMODULE GetModuleHandle(LPCWSTR moduleName);
DWORD GetModuleFileName(HMODULE module, LPWSTR buffer, DWORD size);
DWORD GetLastError();
void SetLastError(DWORD error);

// ---- Resources of resource libraries -----------------------------------------------
int LoadString(HINSTANCE instance, UINT id, LPWSTR buffer, int maxCount);
HBITMAP LoadBitmap(HINSTANCE instance, LPCWSTR name);
// Bitmaps answer BITMAP (bmWidth, bmHeight, 32 bits a pixel); so do cursors.
int GetObject(HGDIOBJ object, int size, LPVOID buffer);
BOOL DeleteObject(HGDIOBJ object);

// ---- Processes, shell execution and help (recorded, nothing is launched) ------------
// Event{"process", text = commandLine (or applicationName when commandLine is null),
// caption = applicationName, source = currentDirectory (UTF-8), flags = creationFlags,
// answer = inheritHandles, inheritHandles, startFlags and show of the start-up information}.
// Answers TRUE with made-up handles and ids, or FALSE with the error the session queued
// (answer process, Host::FailNextProcessStart).
BOOL CreateProcess(LPCWSTR applicationName, LPWSTR commandLine, SECURITY_ATTRIBUTES* processAttributes,
                   SECURITY_ATTRIBUTES* threadAttributes, BOOL inheritHandles, DWORD creationFlags,
                   LPVOID environment, LPCWSTR currentDirectory, STARTUPINFO* startupInfo,
                   PROCESS_INFORMATION* processInformation);
// The narrow form: the same event, with the start-up position (x, y), the start-up flags
// and the show flag kept as well.
BOOL CreateProcessA(LPCSTR applicationName, LPSTR commandLine, SECURITY_ATTRIBUTES* processAttributes,
                    SECURITY_ATTRIBUTES* threadAttributes, BOOL inheritHandles, DWORD creationFlags,
                    LPVOID environment, LPCSTR currentDirectory, STARTUPINFO* startupInfo,
                    PROCESS_INFORMATION* processInformation);
// Closes the made-up handles of CreateProcess.
BOOL CloseHandle(HANDLE handle);
// How many made-up process and thread handles are still open.
size_t OpenProcessHandles();
// The stand-in's system folder ("C:\\Windows\\System32"); the length copied, or the size
// needed (with its terminator) when the buffer is too small.
UINT GetSystemDirectoryA(LPSTR buffer, UINT size);
// Event{"process", text = commandLine (UTF-8 here, as the original takes narrow text),
// flags = show}. Answers 33.
UINT WinExec(LPCSTR commandLine, UINT show);
// Event{"shellExecute", text = file, or file + " " + parameters when there are parameters,
// the file quoted when it holds a space; caption = verb (empty for the default verb);
// source = directory in UTF-8; flags = show; answer = the answer}. Answers 42, or what the
// script queued (answer shellexecute N).
HINSTANCE ShellExecute(HWND owner, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR directory,
                       int show);
// Event{"help", text = help file, flags = command, textId = data (a context id);
// caption = the key or topic for HELP_KEY, HELP_PARTIALKEY and HH_DISPLAY_TOPIC}.
BOOL WinHelp(HWND owner, LPCWSTR helpFile, UINT command, DWORD_PTR data);
// Answers null: no help window exists headless.
HWND HtmlHelp(HWND owner, LPCWSTR helpFile, UINT command, DWORD_PTR data);

DWORD GetTempPath(DWORD size, LPWSTR buffer);

// ---- Profile (INI) files: real files, "[section]" lines and "key=value" lines -----------
// The path's Windows separators are the file system's; a relative path is taken from the
// process's current folder. Sections and keys match without regard to case.
// The key's value (spaces around it trimmed), else the default (null: ""), cut to fit
// size characters with the end; the characters copied.
DWORD GetPrivateProfileString(LPCWSTR section, LPCWSTR key, LPCWSTR fallback, LPWSTR buffer, DWORD size,
                              LPCWSTR file);
// The key's value read as a whole number (its leading digits), else the default.
UINT GetPrivateProfileInt(LPCWSTR section, LPCWSTR key, INT fallback, LPCWSTR file);
// Writes the key (a null value deletes it, a null key the whole section), making the file
// and the section when missing; FALSE (last error set) when the file cannot be written.
BOOL WritePrivateProfileString(LPCWSTR section, LPCWSTR key, LPCWSTR value, LPCWSTR file);

// ---- Drives -----------------------------------------------------------------------------
constexpr UINT DRIVE_UNKNOWN = 0;
constexpr UINT DRIVE_NO_ROOT_DIR = 1;
constexpr UINT DRIVE_REMOVABLE = 2;
constexpr UINT DRIVE_FIXED = 3;
constexpr UINT DRIVE_REMOTE = 4;
constexpr UINT DRIVE_CDROM = 5;
// The type of the drive a path starts on: the session's table of path prefixes (the
// longest prefix that matches, without regard to case), DRIVE_FIXED for any other path.
UINT GetDriveType(LPCWSTR root);
// The path unchanged (this file system has no short names); the length copied, or the
// size needed (with its end) when the buffer is too small; 0 for a null path.
DWORD GetShortPathName(LPCWSTR path, LPWSTR buffer, DWORD size);
DWORD GetCurrentDirectory(DWORD size, LPWSTR buffer);

// ---- Headless extras ---------------------------------------------------------------
namespace win {

// MessageBox that also records the resource id of its text in Event::textId.
int MessageBoxWithId(HWND owner, long textId, LPCWSTR text, LPCWSTR caption, UINT flags);

// The resource table of a resource library; null for code modules and bad handles.
const resfile::ResourceTable* ResourcesOf(HINSTANCE instance);
const resfile::Dialog* FindDialogTemplate(HINSTANCE instance, int id);
const resfile::Menu* FindMenu(HINSTANCE instance, int id);
const resfile::AcceleratorTable* FindAccelerators(HINSTANCE instance, int id);
// name: a resource name, or MAKEINTRESOURCE(id).
const resfile::Image* FindBitmap(HINSTANCE instance, LPCWSTR name);
const resfile::Image* FindCursor(HINSTANCE instance, LPCWSTR name);
// The image behind a handle of LoadBitmap or LoadCursor (system cursors have no pixels).
const resfile::Image* ImageOf(HGDIOBJ object);

// Inside its lifetime registry changes are written once, when the outermost batch ends
// (for bulk writers such as class registration); outside any batch they wait for the next
// timed write (win/registry_file.h). A session that ends meanwhile writes what is pending.
class RegistryBatch : private win::NoCopy {
 public:
  RegistryBatch();
  ~RegistryBatch();
};

// The dynamic loader's message for the last LoadLibrary that failed to open a code module.
std::string LastLoadError();

// The session's drive table (GetDriveType): paths starting with prefix are on a drive of
// that type. Reset with the session.
void SetDriveType(const std::wstring& prefix, UINT type);

// The record of InvalidateRect and UpdateWindow: false when nothing is invalid.
bool GetInvalidRect(HWND hwnd, RECT* rect);
int PaintCount(HWND hwnd);

}  // namespace win
