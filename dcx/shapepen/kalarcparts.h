// What the arc commands share of the arc they place: the key points they tie, and the
// sweeps that make no arc.
#pragma once

#include <cmath>

#include "win/types.h"

// Key points of an arc: its centre and its ends.
constexpr LONG kArcKeyCentre = 0;
constexpr LONG kArcKeyStart = 1;
constexpr LONG kArcKeyEnd = 2;

// A sweep this close to a full turn, either way, makes no arc.
inline bool SweepNearFullTurn(double sweep) {
  const double size = std::fabs(sweep);
  return size > 6.283185307169586 && size < 6.283185307189586;
}
