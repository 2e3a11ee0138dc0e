/*
 * Narrows a stroke down to the elements it really crosses, in two steps. A cheap search by range
 * gives the candidates, then each candidate's curves are intersected with the stroke, giving
 * points and stroke parameters by which the commands order their work.
 */
#include "strokespt.h"

#include "com/ref.h"
#include "drawcore/geometry_interfaces.h"
#include "planar/curves.h"
#include "planar/memory.h"

// The module's curve-kind filter and curve array release (garray/garray.h).
#include "garray/garray.h"

// Range alone lets in too much: a stroke from (0, 0) to (10, 10) also gathers an element near (9,
// 1), for which StrokeCrossings then finds nothing.
HRESULT LocateStrokeCandidates(KalTrimMsgTarget* command, REFIID iid, IUnknown*** candidates, ULONG* count) {
  double range[4] = {};
  int status = 0;
  G2dCurveToBspline(&command->RecordedStroke(), range, &status);
  if (status != 0) return E_FAIL;
  tagGBox box{{range[0], range[1], 0}, {range[2], range[3], 0}};
  return command->TrimTopLocateElements(&box, iid, 1, kStrokeCandidates, 1, candidates, count);
}

HRESULT StrokeCrossings(const G2dBspline& stroke, IUnknown* element, std::vector<StrokeCrossing>* crossings) {
  crossings->clear();
  com::Ref<IVexGeometry2d> geometry = COM_QUERY_AS(IVexGeometry2d, element);
  if (!geometry) return S_OK;
  ULONG count = 0;
  G2dCurveRef* curves = nullptr;
  HRESULT hr = geometry->GetCurves(4, 0, &count, &curves);
  if (FAILED(hr)) return hr;
  tagGCurve2d strokeRecord{};
  strokeRecord.bspline = stroke;
  G2dCurveRef strokeRef{&strokeRecord, G2D_KIND_BSPLINE};
  // Stops at the first curve that yields crossings, so later curves of the same element add none.
  for (ULONG c = 0; c < count && crossings->empty() && SUCCEEDED(hr); ++c) {
    G2dCurveRef accepted{};
    int status = 0, found = 0, overlaps = 0;
    if (!AcceptCurveKind(&curves[c], &accepted, &status)) continue;
    tagGPosition2d* points = nullptr;
    double *onStroke = nullptr, *onCurve = nullptr;
    G2dCurveIntersectParams(&strokeRef, &accepted, &found, &points, &onStroke, &onCurve, &overlaps, &status);
    if (status != 0) hr = E_FAIL;
    for (int i = 0; i < found && SUCCEEDED(hr); ++i) crossings->push_back({points[i], onStroke[i]});
    // Freed before the loop can end, also when the intersection failed.
    G2dFree(points), G2dFree(onStroke), G2dFree(onCurve);
  }
  FreeCurveRefArray(count, curves);
  return hr;
}
