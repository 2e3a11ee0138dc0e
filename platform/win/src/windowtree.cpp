// Creating and destroying windows, their relations and their data.
#include <algorithm>
#include <cstring>

#include "lasterror.h"
#include "text.h"
#include "windowops.h"

using namespace win::detail;

namespace {
constexpr int kDefaultWidth = 640;
constexpr int kDefaultHeight = 480;

// Owners are top-level windows: a popup created with a button as its parent is owned by the window
// the button sits in.
HWND TopLevelOf(HWND hwnd) {
  Window* window = WindowOf(hwnd);
  while (window && window->parent) window = WindowOf(window->parent);
  return window ? window->handle : nullptr;
}

// CW_USEDEFAULT in x also replaces y, and in width also replaces height. Negative sizes become
// zero: a default x with width 100 and height -5 gives {0,0,100,0}.
RECT InitialRect(int x, int y, int width, int height) {
  if (x == CW_USEDEFAULT) x = y = 0;
  if (width == CW_USEDEFAULT) {
    width = kDefaultWidth;
    height = kDefaultHeight;
  }
  return RECT{x, y, x + std::max(width, 0), y + std::max(height, 0)};
}

// WM_DESTROY goes to the window before its children, while they all still exist.
void SendDestroy(HWND hwnd) {
  Window* window = WindowOf(hwnd);
  if (!window) return;
  // Set before any message, so a handler that calls DestroyWindow on the same window gets TRUE at
  // once instead of starting over.
  window->destroying = true;
  auto& windows = Session().windows;
  // Focus and capture are dropped silently, without WM_KILLFOCUS or WM_CAPTURECHANGED.
  if (windows.focus == hwnd) windows.focus = nullptr;
  if (windows.capture == hwnd) windows.capture = nullptr;
  Send(hwnd, WM_DESTROY);
  // The handler may have removed the window, so the pointer is fetched again. The children are
  // copied for the loop because their handlers may change the list.
  if ((window = WindowOf(hwnd)) == nullptr) return;
  for (HWND child : std::vector<HWND>(window->children)) SendDestroy(child);
}

// WM_NCDESTROY goes from the leaves up, and each window is gone right after it.
void Release(HWND hwnd) {
  Window* window = WindowOf(hwnd);
  if (!window) return;
  // The copy is needed: releasing a child takes it out of this very list.
  for (HWND child : std::vector<HWND>(window->children)) Release(child);
  Send(hwnd, WM_NCDESTROY);
  // Follows WM_NCDESTROY so that a timer started by that handler ends too.
  Session().timers.KillAll(hwnd);
  Session().windows.Remove(hwnd);
}

// The cbWndExtra bytes at index, or null when the slot does not lie within them.
BYTE* ExtraSlot(Window& window, int index) {
  // The whole LONG_PTR must fit. With 12 extra bytes and an 8-byte LONG_PTR, index 4 is the last
  // valid one; index 5 would need 13 bytes.
  if (index < 0 || static_cast<size_t>(index) + sizeof(LONG_PTR) > window.extra.size()) return nullptr;
  return window.extra.data() + index;
}
}  // namespace

ATOM RegisterClass(const WNDCLASS* wc) {
  if (!wc) return Fail(ERROR_INVALID_PARAMETER, ATOM{0});
  return Session().windows.RegisterClass(*wc);
}

BOOL UnregisterClass(LPCWSTR className, HINSTANCE instance) {
  return Session().windows.UnregisterClass(className, instance);
}

// Checks class and parent first, then stores and links the window before sending it messages, so
// its handlers can already find it by handle and among its siblings. Any of those handlers may
// destroy it, hence the repeated lookups by handle below.
HWND CreateWindowEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  WindowTable& windows = Session().windows;
  auto cls = windows.FindClass(className, instance);
  if (!cls) return Fail(ERROR_CANNOT_FIND_WND_CLASS, HWND{});
  // A message-only window is kept as an ordinary top-level window without an owner.
  if (parent == HWND_MESSAGE) parent = nullptr;
  if (parent && !windows.Find(parent)) return Fail(ERROR_INVALID_WINDOW_HANDLE, HWND{});
  const bool child = (style & WS_CHILD) != 0;
  if (child && !parent) return Fail(ERROR_TLW_WITH_WSCHILD, HWND{});

  auto created = std::make_unique<Window>();
  created->windowClass = cls;
  // Each window has its own copy of the procedure, so SetWindowLongPtr can replace it for one
  // window without touching the class.
  created->proc = cls->wc.lpfnWndProc;
  created->style = style;
  created->exStyle = exStyle;
  created->instance = instance;
  // The extra bytes start at zero. RegisterClass refuses a negative cbWndExtra, which this cast
  // would turn into a huge size.
  created->extra.assign(static_cast<size_t>(cls->wc.cbWndExtra), 0);
  created->rect = InitialRect(x, y, width, height);
  if (windowName && !IS_INTRESOURCE(windowName)) created->text = windowName;
  // For a child the menu argument carries the control id. Other windows treat the parent argument
  // as their owner and are linked at the top level.
  if (child) created->id = reinterpret_cast<LONG_PTR>(menu);
  else created->owner = TopLevelOf(parent);
  Window& window = windows.Add(std::move(created));
  const HWND hwnd = window.handle;
  windows.Link(window, child ? parent : nullptr);

  CREATESTRUCT cs{param, instance, menu, parent, height, width, y, x, static_cast<LONG>(style), windowName,
                  className, exStyle};
  // Zero from WM_NCCREATE or -1 from WM_CREATE refuses the window. WM_CREATE is skipped when the
  // first handler has already destroyed it; the lookup below then ends the call.
  if (!Send(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)) ||
      (WindowOf(hwnd) && Send(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1)) {
    // The refused window still gets WM_DESTROY and WM_NCDESTROY, so its procedure can free what it
    // has set up.
    DestroyWindow(hwnd);
    return Fail(ERROR_INVALID_PARAMETER, HWND{});
  }
  Window* made = WindowOf(hwnd);
  if (!made) return Fail(ERROR_INVALID_WINDOW_HANDLE, HWND{});
  // Read from the window, as WM_CREATE may have moved it, and copied because the WM_MOVE handler
  // may destroy it before WM_SIZE is built.
  const RECT rect = made->rect;
  Send(hwnd, WM_MOVE, 0, MAKELPARAM(rect.left, rect.top));
  Send(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(rect.right - rect.left, rect.bottom - rect.top));
  return IsWindow(hwnd) ? hwnd : nullptr;
}

// Owned windows go first, each with its own full teardown. Then two passes run over the window's
// tree: SendDestroy from the top down while all still exist, Release from the leaves up.
BOOL DestroyWindow(HWND hwnd) {
  Window* window = CheckedWindow(hwnd);
  if (!window) return FALSE;
  if (window->destroying) return TRUE;
  for (HWND owned : Session().windows.OwnedBy(hwnd)) DestroyWindow(owned);
  SendDestroy(hwnd);
  Release(hwnd);
  return TRUE;
}

BOOL IsWindow(HWND hwnd) { return WindowOf(hwnd) != nullptr; }

// The owner is reported only for WS_POPUP windows; another top-level window gives null even when
// it has an owner.
HWND GetParent(HWND hwnd) {
  Window* window = CheckedWindow(hwnd);
  if (!window) return nullptr;
  if (window->parent) return window->parent;
  return (window->style & WS_POPUP) ? window->owner : nullptr;
}

// The new parent may be neither the window itself nor one of its descendants, since that would
// close a loop that the walks up the parents could not leave. A null newParent puts the window in
// front of the top level. Null is also the result for a window that had no parent before.
HWND SetParent(HWND child, HWND newParent) {
  WindowTable& windows = Session().windows;
  Window* window = CheckedWindow(child);
  if (!window || (newParent && (!windows.Find(newParent) || newParent == child || windows.IsAncestor(child, newParent))))
    return Fail(ERROR_INVALID_PARAMETER, HWND{});
  const HWND old = window->parent;
  // Unlink has to come first: Link overwrites the parent, by which the old list is found.
  windows.Unlink(*window);
  windows.Link(*window, newParent);
  return old;
}

HWND GetWindow(HWND hwnd, UINT relation) {
  WindowTable& windows = Session().windows;
  Window* window = CheckedWindow(hwnd);
  if (!window) return nullptr;
  if (relation == GW_CHILD) return window->children.empty() ? nullptr : window->children.front();
  if (relation == GW_OWNER) return window->owner;
  const auto& siblings = windows.Siblings(*window);
  // A live window is in its sibling list, so at is valid and the list not empty. The list runs
  // from top to bottom, which makes the next window the one below.
  const auto at = std::find(siblings.begin(), siblings.end(), hwnd);
  switch (relation) {
    case GW_HWNDFIRST: return siblings.front();
    case GW_HWNDLAST: return siblings.back();
    case GW_HWNDNEXT: return at + 1 == siblings.end() ? nullptr : *(at + 1);
    case GW_HWNDPREV: return at == siblings.begin() ? nullptr : *(at - 1);
    default: return Fail(ERROR_INVALID_GW_COMMAND, HWND{});
  }
}

// Looks at direct children only, in sibling order; of several with the same id the first is
// returned.
HWND GetDlgItem(HWND dialog, int id) {
  Window* window = CheckedWindow(dialog);
  if (!window) return nullptr;
  for (HWND child : window->children)
    if (static_cast<int>(WindowOf(child)->id) == id) return child;  // as GetDlgCtrlID reads it
  return Fail(ERROR_CONTROL_ID_NOT_FOUND, HWND{});
}

// A top-level window gives 0, as creation sets an id only for children.
int GetDlgCtrlID(HWND hwnd) {
  Window* window = CheckedWindow(hwnd);
  return window && window->parent ? static_cast<int>(window->id) : 0;
}

// The named indices are handled first and any other index is an offset into the extra bytes. A
// result of 0 can be a stored zero as well as a failure.
LONG_PTR GetWindowLongPtr(HWND hwnd, int index) {
  Window* window = CheckedWindow(hwnd);
  if (!window) return 0;
  switch (index) {
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(window->proc);
    case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(window->instance);
    case GWLP_HWNDPARENT: return reinterpret_cast<LONG_PTR>(window->parent ? window->parent : window->owner);
    case GWLP_ID: return window->id;
    case GWL_STYLE: return static_cast<LONG_PTR>(window->style);
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(window->exStyle);
    case GWLP_USERDATA: return window->userData;
  }
  const BYTE* slot = ExtraSlot(*window, index);
  if (!slot) return Fail(ERROR_INVALID_INDEX, LONG_PTR{0});
  LONG_PTR value;
  // Copied bytewise because the offset may be any number and need not be aligned for a LONG_PTR.
  std::memcpy(&value, slot, sizeof value);
  return value;
}

LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value) {
  Window* window = CheckedWindow(hwnd);
  if (!window) return 0;
  // Read before the change, through the same index rules, so that the caller can put the old value
  // back later.
  const LONG_PTR old = GetWindowLongPtr(hwnd, index);
  switch (index) {
    case GWLP_WNDPROC:
      // Send calls the procedure without a null check, so a null one must not be stored.
      if (!value) return Fail(ERROR_INVALID_PARAMETER, LONG_PTR{0});
      window->proc = reinterpret_cast<WNDPROC>(value);
      return old;
    case GWLP_HINSTANCE: window->instance = reinterpret_cast<HINSTANCE>(value); return old;
    case GWLP_HWNDPARENT:
      // Changes the owner of a top-level window only; children change their parent through
      // SetParent.
      if (!window->parent) window->owner = reinterpret_cast<HWND>(value);
      return old;
    case GWLP_ID: window->id = value; return old;
    // Stores the bits as they are, without the messages and focus changes of ShowWindow and
    // EnableWindow.
    case GWL_STYLE: window->style = static_cast<DWORD>(value); return old;
    case GWL_EXSTYLE: window->exStyle = static_cast<DWORD>(value); return old;
    case GWLP_USERDATA: window->userData = value; return old;
  }
  BYTE* slot = ExtraSlot(*window, index);
  if (!slot) return Fail(ERROR_INVALID_INDEX, LONG_PTR{0});
  std::memcpy(slot, &value, sizeof value);
  return old;
}

// Calls the given procedure, not the window's current one, so a replacement procedure can pass
// messages on to the one it replaced without calling itself.
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return proc ? proc(hwnd, message, wParam, lParam) : 0;
}

// Gives the name as it was spelled at registration, not the folded key.
int GetClassName(HWND hwnd, LPWSTR buffer, int maxCount) {
  Window* window = CheckedWindow(hwnd);
  if (!window) return 0;
  return CopyOut(window->windowClass->name, buffer, maxCount);
}
