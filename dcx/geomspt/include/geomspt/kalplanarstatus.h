// What a planar construction's status means to a command: a status that says no curve
// satisfies well-formed input (coincident or collinear points, a chord longer than the
// diameter) means "no curve here", which is not an error; any other failure is.
#pragma once

#include "planar/records.h"
#include "win/types.h"

inline bool PlanarNoSuchCurve(int status) { return status == G2D_DEGENERATE || status == G2D_NO_SUCH_CURVE; }

// S_OK, E_INVALIDARG where there is no such curve, E_FAIL for a failed planar call.
inline HRESULT PlanarStatusResult(int status) {
  if (status == G2D_OK) return S_OK;
  return PlanarNoSuchCurve(status) ? E_INVALIDARG : E_FAIL;
}
