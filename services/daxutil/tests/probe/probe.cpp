// A module that compiles the shared helpers in, for the tests: it moves a graphic with its
// own copy of the helpers and tells where that copy lies.
#include "daxutil/UGRAPH2D.h"
#include "win/types.h"

extern "C" VEX_DLLEXPORT HRESULT DaxutilProbeMove(IUnknown* graphic, double dx, double dy) {
  return MoveGraphic(graphic, 0.0, 0.0, dx, dy);
}

extern "C" VEX_DLLEXPORT void* DaxutilProbeHelperAddress() { return reinterpret_cast<void*>(&MoveGraphic); }
