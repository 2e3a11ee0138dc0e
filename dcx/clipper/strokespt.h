// What the trim commands share about strokes and located arrays.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "planar/records.h"
#include "verbframe/kaltrimmsgtarget.h"
#include "verbframe/vexkeys.h"
#include "win/api.h"

// The elements a locate hands over: an array from the general heap, each element counted.
// Owned here: every element is released and the array freed when it goes, or at put (which
// receives the next array) or Clear.
template <class T>
class LocatedArray {
 public:
  LocatedArray() = default;
  ~LocatedArray() { Clear(); }
  LocatedArray(const LocatedArray&) = delete;
  LocatedArray& operator=(const LocatedArray&) = delete;

  // For a locate's out parameters: the array (put first, it lets go of what it held) and
  // its count.
  T*** put() {
    Clear();
    return &m_array;
  }
  ULONG* put_count() { return &m_count; }

  T** get() const { return m_array; }
  ULONG size() const { return m_count; }
  T* operator[](ULONG index) const { return m_array[index]; }

  void Clear() {
    for (ULONG i = 0; i < m_count; ++i) m_array[i]->Release();
    std::free(m_array);
    m_array = nullptr;
    m_count = 0;
  }

 private:
  T** m_array = nullptr;
  ULONG m_count = 0;
};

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

// At most this many candidates of a stroke are examined.
constexpr ULONG kStrokeCandidates = 100;
