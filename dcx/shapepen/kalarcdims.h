// The driving dimensions the arc commands give a placed arc for a locked radius and a
// locked sweep: each places itself in the container it is handed.
#pragma once

#include <functional>

#include "picturex/picturex.h"
#include "win/types.h"

using KalDimensionPlacer = std::function<HRESULT(IUnknown* container, IUnknown** dimension)>;

inline KalDimensionPlacer ArcRadiusDimension(IUnknown* arc) {
  return [arc](IUnknown* container, IUnknown** dimension) {
    return PixPlaceRadiusDimension(container, arc, 0, 0, 0, 0, dimension);
  };
}

inline KalDimensionPlacer ArcSweepDimension(IUnknown* arc) {
  return [arc](IUnknown* container, IUnknown** dimension) {
    return PixPlaceSweepDimension(container, arc, 0, 0, 0, 0, dimension, 0);
  };
}
