// The last pointer position a command handled, with the buttons and keys held then: a move
// that repeats it (same place, same flags) changes nothing and is passed over. Unknown until
// the pointer first moves over the view, and again once forgotten.
#pragma once

#include "win/types.h"

struct KalLastPointer {
  static constexpr int kUnknown = -500;

  int flags = -1;
  int x = kUnknown;
  int y = kUnknown;

  void Forget() { *this = KalLastPointer{}; }
  void ForgetPlace() { x = y = kUnknown; }
  bool Known() const { return x != kUnknown && y != kUnknown; }
  POINT Point() const { return POINT{x, y}; }
  void Remember(UINT pointerFlags, POINT point) {
    flags = static_cast<int>(pointerFlags);
    x = point.x;
    y = point.y;
  }
  bool Repeats(UINT pointerFlags, POINT point) const {
    return static_cast<int>(pointerFlags) == flags && point.x == x && point.y == y;
  }
  // True when the move repeats the last one; otherwise it becomes the last.
  bool RepeatsElseRemember(UINT pointerFlags, POINT point) {
    if (Repeats(pointerFlags, point)) return true;
    Remember(pointerFlags, point);
    return false;
  }
};
