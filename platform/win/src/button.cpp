// The built-in "BUTTON" class: push buttons, check boxes, radio buttons and group boxes.
#include <algorithm>

#include "windowops.h"

namespace win::detail {

namespace {
DWORD TypeOf(const Window& button) { return button.style & BS_TYPEMASK; }

// The types that keep a check state. For the others BM_GETCHECK answers unchecked and BM_SETCHECK
// does nothing.
bool HasCheck(DWORD type) {
  return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON ||
         type == BS_3STATE || type == BS_AUTO3STATE;
}

bool IsThreeState(DWORD type) { return type == BS_3STATE || type == BS_AUTO3STATE; }

// The other automatic radio buttons of the button's group: the siblings from the last one
// marked WS_GROUP up to (not including) the next one so marked.
void UncheckGroupOf(const Window& button) {
  const auto& siblings = Session().windows.Siblings(button);
  auto self = std::find(siblings.begin(), siblings.end(), button.handle);
  auto first = self;
  while (first != siblings.begin() && !(WindowOf(*first)->style & WS_GROUP)) --first;
  for (auto at = first; at != siblings.end(); ++at) {
    Window* other = WindowOf(*at);
    // The button the group starts with may bear WS_GROUP itself, so only a later one ends the
    // group.
    if (at != first && (other->style & WS_GROUP)) break;
    // The low style bits mean other things in other classes, so the class is compared before the
    // type counts.
    if (other != &button && other->windowClass == button.windowClass && TypeOf(*other) == BS_AUTORADIOBUTTON)
      other->check = BST_UNCHECKED;
  }
}

// Changes the check state first and tells the parent last, so a handler that asks for the state
// sees the new one. The handler may also destroy the button, so the pointer is not used after the
// notification. Types not listed in the switch keep their check state and just notify.
void Click(HWND hwnd) {
  Window* button = WindowOf(hwnd);
  if (!button || (button->style & WS_DISABLED)) return;
  switch (TypeOf(*button)) {
    case BS_AUTOCHECKBOX: button->check = button->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED; break;
    // Runs 0, 1, 2 and back to 0: unchecked, checked, indeterminate.
    case BS_AUTO3STATE: button->check = (button->check + 1) % 3; break;
    case BS_AUTORADIOBUTTON:
      button->check = BST_CHECKED;
      UncheckGroupOf(*button);
      break;
  }
  NotifyParent(hwnd, BN_CLICKED);
}

// The coordinates are signed, so a point left of or above the button, possible while the mouse is
// captured, is negative and counts as outside. The far edges are excluded: a width of 80 accepts x
// from 0 to 79.
bool InClient(const Window& window, LPARAM point) {
  const int x = GET_X_LPARAM(point), y = GET_Y_LPARAM(point);
  return x >= 0 && y >= 0 && x < window.rect.right - window.rect.left && y < window.rect.bottom - window.rect.top;
}
}  // namespace

LRESULT ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* button = WindowOf(hwnd);
  if (!button) return 0;
  const DWORD type = TypeOf(*button);
  switch (message) {
    case BM_GETCHECK: return HasCheck(type) ? button->check : BST_UNCHECKED;
    case BM_SETCHECK:
      // A three-state button takes values up to BST_INDETERMINATE and cuts larger ones down to it;
      // for the two-state types, anything but 0 means checked.
      if (HasCheck(type))
        button->check = IsThreeState(type) ? std::min<UINT>(static_cast<UINT>(wParam), BST_INDETERMINATE)
                                           : (wParam ? BST_CHECKED : BST_UNCHECKED);
      return 0;
    case BM_GETSTATE:
      // The check value sits in the low two bits with the flags above it: checked (1) with the
      // focus (8) gives 9.
      return button->check | (button->pushed ? BST_PUSHED : 0) | (GetFocus() == hwnd ? BST_FOCUS : 0);
    case BM_SETSTATE: button->pushed = wParam != 0; return 0;
    // Just the low word, which holds the button's own styles, is replaced; window styles such as
    // WS_DISABLED and WS_GROUP stay.
    case BM_SETSTYLE: button->style = (button->style & ~0xFFFFu) | LOWORD(wParam); return 0;
    case BM_CLICK: Click(hwnd); return 0;
    case WM_LBUTTONDOWN:
      button->pushed = true;
      // With the capture, the release reaches this button even when the mouse has left it, so
      // pushed cannot stay set.
      SetCapture(hwnd);
      return 0;
    case WM_LBUTTONUP:
      // A release whose press was not on this button is no click.
      if (!button->pushed) return 0;
      button->pushed = false;
      if (GetCapture() == hwnd) ReleaseCapture();
      // Comes last, after pushed and the capture are cleared, because the parent may destroy the
      // button while handling the click. Releasing outside the button cancels the click.
      if (InClient(*button, lParam)) Click(hwnd);
      return 0;
    case WM_KEYUP:
      if (static_cast<int>(wParam) == VK_SPACE) Click(hwnd);
      return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

LRESULT StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace win::detail
