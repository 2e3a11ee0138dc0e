// Keyboard and mouse state, system metrics and cursors, read from the session's input.
#include <algorithm>
#include <string>

#include "lasterror.h"
#include "text.h"
#include "windowops.h"

using namespace win::detail;

namespace {
win::InputState& Input() { return win::Host::Current().Input(); }

bool ValidKey(int vk) { return vk >= 0 && vk < 256; }

// Two ranges of ids, both ends included; LoadCursor refuses an id outside them.
bool IsSystemCursor(WORD id) { return (id >= 32512 && id <= 32516) || (id >= 32640 && id <= 32651); }
}  // namespace

SHORT GetAsyncKeyState(int vk) {
  if (!ValidKey(vk)) return 0;
  // With the buttons swapped, a question about the left button reads the right one's state and the
  // other way round. This comes before the keyGoingDown test, which therefore compares the swapped
  // key.
  if (Input().swapButtons && (vk == VK_LBUTTON || vk == VK_RBUTTON)) vk = vk == VK_LBUTTON ? VK_RBUTTON : VK_LBUTTON;
  auto& going = Input().keyGoingDown;
  // Lets a key go down after a number of reads. With readsUp 2, two calls still see it up and the
  // third finds 0, marks it down and clears the plan. Reads of other keys don't count, as the
  // first test stops them.
  if (going.vk == vk && going.readsUp-- <= 0) {
    Input().keyDown[vk] = true;
    going = {};
  }
  return Input().keyDown[vk] ? static_cast<SHORT>(0x8000) : SHORT{0};
}

SHORT GetKeyState(int vk) {
  if (!ValidKey(vk)) return 0;
  // The high bit says down and the low bit toggled. Unlike GetAsyncKeyState, this neither swaps
  // the buttons nor counts as a read for keyGoingDown.
  return static_cast<SHORT>((Input().keyDown[vk] ? 0x8000 : 0) | (Input().keyToggled[vk] ? 1 : 0));
}

BOOL GetCursorPos(POINT* point) {
  if (!point) return FALSE;
  *point = Input().cursor;
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  win::InputState& input = Input();
  // A screen 800 wide allows x from 0 to 799. The inner max keeps the upper bound from falling
  // below 0, since std::clamp needs its bounds in order.
  input.cursor = POINT{std::clamp(x, 0, std::max(input.screenWidth - 1, 0)),
                       std::clamp(y, 0, std::max(input.screenHeight - 1, 0))};
  return TRUE;
}

int GetSystemMetrics(int index) {
  const win::InputState& input = Input();
  switch (index) {
    case SM_CXSCREEN: return input.screenWidth;
    case SM_CYSCREEN: return input.screenHeight;
    case SM_SWAPBUTTON: return input.swapButtons ? 1 : 0;
    case SM_CXDOUBLECLK: return input.doubleClickCx;
    case SM_CYDOUBLECLK: return input.doubleClickCy;
    case SM_CXDRAG: return input.dragCx;
    case SM_CYDRAG: return input.dragCy;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: return 32;
    // A metric that isn't listed answers 0, with no error set.
    default: return 0;
  }
}

UINT GetDoubleClickTime() { return Input().doubleClickTime; }

// The cursor is only recorded in the session's window state, null included, for GetCursor to
// answer.
HCURSOR SetCursor(HCURSOR cursor) {
  HCURSOR old = Session().windows.cursor;
  Session().windows.cursor = cursor;
  return old;
}

HCURSOR GetCursor() { return Session().windows.cursor; }

HCURSOR LoadCursor(HINSTANCE instance, LPCWSTR name) {
  if (!instance) {
    const WORD id = static_cast<WORD>(reinterpret_cast<std::uintptr_t>(name));
    // IS_INTRESOURCE tells an id from a pointer to a name; without it, the low 16 bits of a
    // pointer could pass for a cursor id.
    if (!IS_INTRESOURCE(name) || !IsSystemCursor(id)) return Fail(ERROR_RESOURCE_NAME_NOT_FOUND, HCURSOR{});
    return Session().gdi.SystemCursor(id);
  }
  const resfile::Image* image = win::FindCursor(instance, name);
  if (!image) return Fail(ERROR_RESOURCE_NAME_NOT_FOUND, HCURSOR{});
  // The key is the name stored with the image found, not the pointer the caller passed.
  return Session().gdi.Cursor(instance, image->name, *image);
}
