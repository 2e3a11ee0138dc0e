// A B-spline curve as boundary spans: circular arcs (segments where it runs straight) through
// points of the curve, each within a tolerance of the curve.
//
// Policy:
// - Each knot span is fitted on its own, so that a corner at a repeated knot is kept. A span
//   is cut in halves until the arc through its ends and its middle lies within the tolerance
//   of the curve at six more points between them (at 1/8 … 7/8 of its parameter range).
// - The tolerance is 1e-7 of the diagonal of the poles' box, and never below 100 ×
//   BoundTolerance: crossings, areas and lengths of regions bounded by the curve are those of
//   the arcs, within that distance of the curve's own.
// - Cutting stops at 24 halvings or where a piece would be shorter than 1000 × BoundTolerance;
//   such a piece is the segment between its ends.
#pragma once

#include <vector>

#include "ffill/boundspan.h"
#include "planar/records.h"

// False for a curve that cannot be evaluated (see G2dBsplineIsValid).
bool BoundSpansOfBspline(const G2dBspline& curve, std::vector<BoundSpan>* pieces);
// The tolerance the arcs keep to the curve (model units).
double BoundSplineTolerance(const G2dBspline& curve);
