// Sending, posting, retrieving and dispatching messages; registered messages; timers.
#include "lasterror.h"
#include "text.h"
#include "windowops.h"

using namespace win::detail;

namespace {
// Time and cursor position are those of the moment the message is made, not of its retrieval.
MSG MakeMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  win::Host& host = win::Host::Current();
  return MSG{hwnd, message, wParam, lParam, host.Now(), host.Input().cursor};
}

// The character a key makes with the shift, caps lock and control state (0: none).
wchar_t CharacterOf(int vk) {
  const bool shift = GetKeyState(VK_SHIFT) < 0;
  const bool control = GetKeyState(VK_CONTROL) < 0;
  if (vk >= 'A' && vk <= 'Z') {
    // Control with a letter gives the codes 1 to 26: Ctrl+C is 3.
    if (control) return static_cast<wchar_t>(vk - 'A' + 1);
    // Shift and Caps Lock cancel each other out. The lowest bit of a key state is its toggle, the
    // sign its being held down.
    const bool upper = shift != ((GetKeyState(VK_CAPITAL) & 1) != 0);
    return static_cast<wchar_t>(upper ? vk : vk - 'A' + 'a');
  }
  // Beyond the letters, a held Ctrl makes no character, not even for Enter or Tab.
  if (control) return 0;
  // The digit is the index into the shifted characters: 0 gives a closing parenthesis, 1 an
  // exclamation mark.
  if (vk >= '0' && vk <= '9') return shift ? L")!@#$%^&*("[vk - '0'] : static_cast<wchar_t>(vk);
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return static_cast<wchar_t>(L'0' + vk - VK_NUMPAD0);
  switch (vk) {
    case VK_SPACE: return L' ';
    case VK_RETURN: return L'\r';
    case VK_BACK: return L'\b';
    case VK_TAB: return L'\t';
    case VK_ESCAPE: return 0x1B;
    case VK_MULTIPLY: return L'*';
    case VK_ADD: return L'+';
    case VK_SUBTRACT: return L'-';
    case VK_DECIMAL: return L'.';
    case VK_DIVIDE: return L'/';
    case VK_OEM_PLUS: return shift ? L'+' : L'=';
    case VK_OEM_COMMA: return shift ? L'<' : L',';
    case VK_OEM_MINUS: return shift ? L'_' : L'-';
    case VK_OEM_PERIOD: return shift ? L'>' : L'.';
    default: return 0;
  }
}
}  // namespace

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (hwnd == HWND_BROADCAST) {
    // Walks a copy of the list, because a window procedure may create or destroy top-level windows
    // while it handles the message.
    for (HWND top : std::vector<HWND>(Session().windows.TopLevel())) Send(top, message, wParam, lParam);
    return 0;
  }
  if (!CheckedWindow(hwnd)) return 0;
  return Send(hwnd, message, wParam, lParam);
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (hwnd == HWND_BROADCAST) {
    for (HWND top : Session().windows.TopLevel()) Session().queue.Post(MakeMessage(top, message, wParam, lParam));
    return TRUE;
  }
  // A null window is allowed. DispatchMessage later drops such a message unless it is a timer with
  // a callback.
  if (hwnd && !CheckedWindow(hwnd)) return FALSE;
  Session().queue.Post(MakeMessage(hwnd, message, wParam, lParam));
  return TRUE;
}

void PostQuitMessage(int exitCode) { Session().queue.PostQuit(exitCode); }

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
  if (!msg) return FALSE;
  WindowTable& windows = Session().windows;
  // Accepts the filter window itself and its descendants; a message without a window matches only
  // a null filter here.
  const auto isWindowOrChild = [&](HWND h) { return h == hwnd || (h && windows.IsAncestor(hwnd, h)); };
  return Session().queue.Take(*msg, hwnd, filterMin, filterMax, (removeFlags & PM_REMOVE) != 0, isWindowOrChild);
}

BOOL GetMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax) {
  if (!msg) return Fail(ERROR_INVALID_PARAMETER, -1);
  // The value -1 is a filter and not a window, so it skips the window check.
  if (hwnd && hwnd != reinterpret_cast<HWND>(std::intptr_t{-1}) && !CheckedWindow(hwnd)) return -1;
  if (!PeekMessage(msg, hwnd, filterMin, filterMax, PM_REMOVE)) return -1;
  // 0 is kept for WM_QUIT and -1 for failure, so a message loop should test for a result above 0.
  return msg->message == WM_QUIT ? 0 : 1;
}

// TRUE tells that a key-down message was seen, even when the key makes no character. The character
// is posted as a message of its own, and the key message stays as it is.
BOOL TranslateMessage(const MSG* msg) {
  if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
  if (const wchar_t c = CharacterOf(static_cast<int>(msg->wParam)))
    PostMessage(msg->hwnd, msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR, c, msg->lParam);
  return TRUE;
}

LRESULT DispatchMessage(const MSG* msg) {
  if (!msg) return 0;
  // For a timer with a callback lParam holds the function, which is called directly in place of
  // the window procedure, even when the timer has no window.
  if (msg->message == WM_TIMER && msg->lParam) {
    reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
    return 0;
  }
  return msg->hwnd ? SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam) : 0;
}

UINT RegisterWindowMessage(LPCWSTR name) { return Session().atoms.Register(View(name)); }

LONG GetMessageTime() { return static_cast<LONG>(win::Host::Current().Now()); }

DWORD GetMessagePos() {
  const POINT cursor = win::Host::Current().Input().cursor;
  // x goes into the low word and y into the high word: (10, 20) gives 0x0014000A.
  return MAKELONG(cursor.x, cursor.y);
}

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
  if (hwnd && !CheckedWindow(hwnd)) return 0;
  return Session().timers.Set(hwnd, id, elapse, proc, win::Host::Current().Now());
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
  return Session().timers.Kill(hwnd, id) ? TRUE : Fail(ERROR_INVALID_PARAMETER, FALSE);
}

// The same clock stamps the messages and is handed to SetTimer's table, so these times can be
// compared.
DWORD GetTickCount() { return win::Host::Current().Now(); }
