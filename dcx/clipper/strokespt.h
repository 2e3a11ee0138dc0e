// What the trim commands share about strokes and located arrays.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "planar/records.h"
#include "verbframe/kaltrimmsgtarget.h"
#include "win/api.h"

// Releases each element of an array from the general heap and frees it.
template <class T>
void ReleaseLocatedArray(T**& array, ULONG& count) {
  for (ULONG i = 0; i < count; ++i) array[i]->Release();
  std::free(array);
  array = nullptr;
  count = 0;
}

// The elements a stroke may cross: at most kStrokeCandidates of those answering iid whose range
// meets the stroke's range (the array from the general heap, each element counted).
HRESULT LocateStrokeCandidates(KalTrimMsgTarget* command, REFIID iid, IUnknown*** candidates, ULONG* count);

// One crossing of the stroke: where, and how far along the stroke.
struct StrokeCrossing {
  tagGPosition2d at;
  double param;
};
// Where the stroke crosses element: its crossings with the first of the element's curves that
// it crosses (kinds AcceptCurveKind refuses are passed over), in stroke order; none for an
// element without curves.
HRESULT StrokeCrossings(const G2dBspline& stroke, IUnknown* element, std::vector<StrokeCrossing>* crossings);

// The user holds Escape to stop a stroke's remaining work.
inline bool EscapeDown() { return (GetAsyncKeyState(VK_ESCAPE) & 0x8000) != 0; }

// At most this many candidates of a stroke are examined.
constexpr ULONG kStrokeCandidates = 100;
