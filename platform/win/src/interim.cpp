// Interim bodies so that callers link while the layer is written.
#include "win/windows.h"
#include "resfile/resfile.h"

// An empty pair of braces gives the return type's zero value: 0 for numbers, FALSE for BOOL and
// null for handles and pointers. The arguments are not read, and nothing is stored between calls.
// Here the 0 is the atom that stands for a failed registration.
ATOM RegisterClass(const WNDCLASS* wc) { return {}; }
BOOL UnregisterClass(LPCWSTR className, HINSTANCE instance) { return {}; }
// Null is what a failed creation answers. No window procedure runs, so no creation message carries
// param to one.
HWND CreateWindowEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) { return {}; }
BOOL DestroyWindow(HWND hwnd) { return {}; }
// FALSE holds for any handle. GetDC asks this function, so with this body it gives a context only
// for a null window.
BOOL IsWindow(HWND hwnd) { return {}; }
HWND GetParent(HWND hwnd) { return {}; }
HWND SetParent(HWND child, HWND newParent) { return {}; }
HWND GetWindow(HWND hwnd, UINT relation) { return {}; }
HWND GetDlgItem(HWND dialog, int id) { return {}; }
int GetDlgCtrlID(HWND hwnd) { return {}; }
// In Win32 a 0 from here can mean failure or a previous value of 0, and callers part the two with
// GetLastError, which answers 0 below as well.
LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value) { return {}; }
LONG_PTR GetWindowLongPtr(HWND hwnd, int index) { return {}; }
// The procedure passed in is not called, so a message handed on by a subclass stops here with
// result 0.
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) { return {}; }
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) { return {}; }
// The rectangle is left as the caller had it, so its fields mean something only if they were set
// before the call. The same goes for GetWindowRect.
BOOL GetClientRect(HWND hwnd, RECT* rect) { return {}; }
BOOL GetWindowRect(HWND hwnd, RECT* rect) { return {}; }
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) { return {}; }
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) { return {}; }
// The point keeps its coordinates, here and in ScreenToClient; FALSE is the only sign that they
// were not converted.
BOOL ClientToScreen(HWND hwnd, POINT* point) { return {}; }
BOOL ScreenToClient(HWND hwnd, POINT* point) { return {}; }
BOOL SetWindowText(HWND hwnd, LPCWSTR text) { return {}; }
// The buffer gets no text and no closing null, so a caller that reads it whatever the count must
// have filled it first.
int GetWindowText(HWND hwnd, LPWSTR buffer, int maxCount) { return {}; }
int GetWindowTextLength(HWND hwnd) { return {}; }
BOOL EnableWindow(HWND hwnd, BOOL enable) { return {}; }
BOOL IsWindowEnabled(HWND hwnd) { return {}; }
BOOL ShowWindow(HWND hwnd, int command) { return {}; }
BOOL IsWindowVisible(HWND hwnd) { return {}; }
HWND SetFocus(HWND hwnd) { return {}; }
HWND GetFocus() { return {}; }
HWND SetCapture(HWND hwnd) { return {}; }
BOOL ReleaseCapture() { return {}; }
HWND GetCapture() { return {}; }
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) { return {}; }
BOOL UpdateWindow(HWND hwnd) { return {}; }
int GetClassName(HWND hwnd, LPWSTR buffer, int maxCount) { return {}; }
BOOL CheckDlgButton(HWND dialog, int id, UINT check) { return {}; }
// 0 is also the value of BST_UNCHECKED, so a button reads as not checked.
UINT IsDlgButtonChecked(HWND dialog, int id) { return {}; }
BOOL SetDlgItemText(HWND dialog, int id, LPCWSTR text) { return {}; }
UINT GetDlgItemText(HWND dialog, int id, LPWSTR buffer, int maxCount) { return {}; }
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) { return {}; }
// Neither result says more than 0: translated is not written, so a caller that passes it must give
// it a value beforehand.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) { return {}; }
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) { return {}; }
// No window procedure runs. In the session host, a timer that has a window but no procedure of its
// own is delivered through this call.
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) { return {}; }
// FALSE tells the caller that the message was not queued.
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) { return {}; }
// With no result to give, the body is empty; the exit code is not kept for GetMessage.
void PostQuitMessage(int exitCode) {  }
// FALSE means that no message is waiting, so a loop that drains the queue ends at once, with msg
// not filled in.
BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) { return {}; }
// 0 is the answer that stands for WM_QUIT, so the usual loop on GetMessage ends before its first
// pass.
BOOL GetMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax) { return {}; }
BOOL TranslateMessage(const MSG* msg) { return {}; }
LRESULT DispatchMessage(const MSG* msg) { return {}; }
UINT RegisterWindowMessage(LPCWSTR name) { return {}; }
LONG GetMessageTime() { return {}; }
DWORD GetMessagePos() { return {}; }
// 0 stands for a timer that was not made; the procedure is not kept and will not be called.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc) { return {}; }
BOOL KillTimer(HWND hwnd, UINT_PTR id) { return {}; }
// Two readings are equal, so the time between them comes out as 0.
DWORD GetTickCount() { return {}; }
SHORT GetAsyncKeyState(int vk) { return {}; }
SHORT GetKeyState(int vk) { return {}; }
BOOL GetCursorPos(POINT* point) { return {}; }
BOOL SetCursorPos(int x, int y) { return {}; }
int GetSystemMetrics(int index) { return {}; }
UINT GetDoubleClickTime() { return {}; }
HCURSOR SetCursor(HCURSOR cursor) { return {}; }
HCURSOR GetCursor() { return {}; }
HCURSOR LoadCursor(HINSTANCE instance, LPCWSTR name) { return {}; }
BOOL MessageBeep(UINT type) { return {}; }
// 0 is none of the button ids, IDOK being 1, so a test for a given button fails.
int MessageBox(HWND owner, LPCWSTR text, LPCWSTR caption, UINT flags) { return {}; }
// The registry calls return an error code, not a BOOL: 0 is ERROR_SUCCESS. The key is not written
// to result, so the code alone doesn't show that there is one.
LONG RegOpenKeyEx(HKEY key, LPCWSTR subKey, DWORD options, DWORD samDesired, HKEY* result) { return {}; }
LONG RegCreateKeyEx(HKEY key, LPCWSTR subKey, DWORD reserved, LPWSTR keyClass, DWORD options, DWORD samDesired, const SECURITY_ATTRIBUTES* security, HKEY* result, DWORD* disposition) { return {}; }
// Type, data and size stay as the caller set them, though the code returned is ERROR_SUCCESS.
LONG RegQueryValueEx(HKEY key, LPCWSTR valueName, DWORD* reserved, DWORD* type, BYTE* data, DWORD* dataSize) { return {}; }
LONG RegSetValueEx(HKEY key, LPCWSTR valueName, DWORD reserved, DWORD type, const BYTE* data, DWORD dataSize) { return {}; }
LONG RegDeleteValue(HKEY key, LPCWSTR valueName) { return {}; }
LONG RegDeleteKey(HKEY key, LPCWSTR subKey) { return {}; }
// Callers usually count index up until ERROR_NO_MORE_ITEMS; the 0 here, as in RegEnumValue, is a
// different code and doesn't end such a loop.
LONG RegEnumKeyEx(HKEY key, DWORD index, LPWSTR name, DWORD* nameLength, DWORD* reserved, LPWSTR keyClass, DWORD* classLength, FILETIME* lastWriteTime) { return {}; }
LONG RegEnumValue(HKEY key, DWORD index, LPWSTR name, DWORD* nameLength, DWORD* reserved, DWORD* type, BYTE* data, DWORD* dataSize) { return {}; }
LONG RegCloseKey(HKEY key) { return {}; }
LONG RegSetValue(HKEY key, LPCWSTR subKey, DWORD type, LPCWSTR data, DWORD dataSize) { return {}; }
LONG RegQueryValue(HKEY key, LPCWSTR subKey, LPWSTR data, LONG* dataSize) { return {}; }
UINT RegisterClipboardFormat(LPCWSTR name) { return {}; }
BOOL OpenClipboard(HWND owner) { return {}; }
BOOL EmptyClipboard() { return {}; }
HANDLE SetClipboardData(UINT format, HANDLE block) { return {}; }
HANDLE GetClipboardData(UINT format) { return {}; }
BOOL IsClipboardFormatAvailable(UINT format) { return {}; }
int CountClipboardFormats() { return {}; }
// 0 is the end of the enumeration, which fits the count of 0 from CountClipboardFormats.
UINT EnumClipboardFormats(UINT format) { return {}; }
BOOL CloseClipboard() { return {}; }
// Null stands for an allocation that failed, so a caller has to test it before GlobalLock.
HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) { return {}; }
LPVOID GlobalLock(HGLOBAL block) { return {}; }
BOOL GlobalUnlock(HGLOBAL block) { return {}; }
SIZE_T GlobalSize(HGLOBAL block) { return {}; }
// Here null means success: Win32 gives the block's own handle back when freeing fails.
HGLOBAL GlobalFree(HGLOBAL block) { return {}; }
HMODULE LoadLibrary(LPCWSTR fileName) { return {}; }
HMODULE LoadLibraryEx(LPCWSTR fileName, HANDLE reserved, DWORD flags) { return {}; }
FARPROC GetProcAddress(HMODULE module, LPCSTR procName) { return {}; }
BOOL FreeLibrary(HMODULE module) { return {}; }
HMODULE GetModuleHandle(LPCWSTR moduleName) { return {}; }
DWORD GetModuleFileName(HMODULE module, LPWSTR buffer, DWORD size) { return {}; }
DWORD GetLastError() { return {}; }
// The code passed in is not kept, and GetLastError answers 0 whatever was set.
void SetLastError(DWORD error) {  }
int LoadString(HINSTANCE instance, UINT id, LPWSTR buffer, int maxCount) { return {}; }
HBITMAP LoadBitmap(HINSTANCE instance, LPCWSTR name) { return {}; }
int GetObject(HGDIOBJ object, int size, LPVOID buffer) { return {}; }
BOOL DeleteObject(HGDIOBJ object) { return {}; }
BOOL CreateProcess(LPCWSTR applicationName, LPWSTR commandLine, SECURITY_ATTRIBUTES* processAttributes, SECURITY_ATTRIBUTES* threadAttributes, BOOL inheritHandles, DWORD creationFlags, LPVOID environment, LPCWSTR currentDirectory, STARTUPINFO* startupInfo, PROCESS_INFORMATION* processInformation) { return {}; }
BOOL CloseHandle(HANDLE handle) { return {}; }
// WinExec reports success with a value above 31 and ShellExecute with one above 32, so 0 counts as
// failure in both.
UINT WinExec(LPCSTR commandLine, UINT show) { return {}; }
HINSTANCE ShellExecute(HWND owner, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR directory, int show) { return {}; }
BOOL WinHelp(HWND owner, LPCWSTR helpFile, UINT command, DWORD_PTR data) { return {}; }
HWND HtmlHelp(HWND owner, LPCWSTR helpFile, UINT command, DWORD_PTR data) { return {}; }
// 0 is the failure answer, not a length, and the buffer is not written. GetCurrentDirectory is the
// same.
DWORD GetTempPath(DWORD size, LPWSTR buffer) { return {}; }
DWORD GetCurrentDirectory(DWORD size, LPWSTR buffer) { return {}; }
namespace win {
int MessageBoxWithId(HWND owner, long textId, LPCWSTR text, LPCWSTR caption, UINT flags) { return {}; }
// The lookups from here to ImageOf answer null, which callers must test before they read through
// the pointer.
const resfile::ResourceTable* ResourcesOf(HINSTANCE instance) { return {}; }
const resfile::Dialog* FindDialogTemplate(HINSTANCE instance, int id) { return {}; }
const resfile::Menu* FindMenu(HINSTANCE instance, int id) { return {}; }
const resfile::AcceleratorTable* FindAccelerators(HINSTANCE instance, int id) { return {}; }
const resfile::Image* FindBitmap(HINSTANCE instance, LPCWSTR name) { return {}; }
// LoadCursor turns this null into ERROR_RESOURCE_NAME_NOT_FOUND.
const resfile::Image* FindCursor(HINSTANCE instance, LPCWSTR name) { return {}; }
// ImageList_AddMasked answers -1 when it gets null from here.
const resfile::Image* ImageOf(HGDIOBJ object) { return {}; }
// For a class type the braces build an empty string, not a null.
std::string LastLoadError() { return {}; }
bool GetInvalidRect(HWND hwnd, RECT* rect) { return {}; }
int PaintCount(HWND hwnd) { return {}; }
}  // namespace win
