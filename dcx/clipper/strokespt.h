// What the trim commands share about strokes and located arrays.
#pragma once

#include <algorithm>
#include <cstdlib>

#include "planar/records.h"
#include "win/api.h"

// Releases each element of an array from the general heap and frees it.
template <class T>
void ReleaseLocatedArray(T**& array, ULONG& count) {
  for (ULONG i = 0; i < count; ++i) array[i]->Release();
  std::free(array);
  array = nullptr;
  count = 0;
}

// The range of a stroke's polyline (its poles), z = 0.
inline tagGBox StrokeBox(const G2dBspline& stroke) {
  tagGBox box{{stroke.poles[0].x, stroke.poles[0].y, 0}, {stroke.poles[0].x, stroke.poles[0].y, 0}};
  for (int i = 1; i < stroke.poleCount; ++i) {
    box.low.x = std::min(box.low.x, stroke.poles[i].x);
    box.low.y = std::min(box.low.y, stroke.poles[i].y);
    box.high.x = std::max(box.high.x, stroke.poles[i].x);
    box.high.y = std::max(box.high.y, stroke.poles[i].y);
  }
  return box;
}

// The user holds Escape to stop a stroke's remaining work.
inline bool EscapeDown() { return (GetAsyncKeyState(VK_ESCAPE) & 0x8000) != 0; }

// At most this many candidates of a stroke are examined.
constexpr ULONG kStrokeCandidates = 100;
