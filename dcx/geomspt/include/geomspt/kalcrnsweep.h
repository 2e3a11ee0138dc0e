// Whether a chamfer line or a fillet arc still fits the two elements it joins after a change.
// Each answers 1 when the test passes, 0 otherwise, and writes a planar status: the failing planar
// call's status, 4 for a geometric rejection, 0 for a test that ran to its end.
#pragma once

#include "planar/records.h"

// Status of a rejected geometry (no single corner, no single contact).
constexpr int KAL_GEOMETRY_REJECTED = 4;

// How the chamfer's cut must lie against a corner line's segment: strictly inside (the modify
// commands) or with the segment's ends and the corner included (the fillet and chamfer commands).
enum class KalCornerBounds { Strict, Inclusive };

// p the chamfer line, q and r the lines meeting at the corner: the chamfer cuts each of them inside
// its segment, or between the segment and a corner that lies beyond the segment's end.
int IsValidCorner(const G2dLine* p, const G2dLine* q, const G2dLine* r, int* status,
                  KalCornerBounds bounds = KalCornerBounds::Strict);
// The arc touches the line exactly once, strictly inside the line's segment.
int IsIntersectionInSegment(const G2dArc* arc, const G2dLine* line, int* status);
// The point of the neighbour arc b that belongs to the fillet arc a's middle lies strictly inside
// b's sweep.
int IsPointInArcSweep(const G2dArc* a, const G2dArc* b, int* status);
// Whether a rebuilt fillet arc still meets its two neighbours (curve objects): a line
// neighbour must be touched once strictly inside its segment, an arc neighbour (circular or
// elliptical) must hold the fillet's corresponding point strictly inside its sweep; neighbours
// of other kinds are not tested. Non-zero when it meets both.
int IsFilletArcValid(const G2dArc* arc, const G2dCurveRef* a, const G2dCurveRef* b);
// The fillet command's form of the same test: the arc by value and the two curves that
// G2dCurveObjectsFromPair prepared from its picks; 1 when the arc fits both, else 0.
int IsFilletArcOnCurves(G2dArc arc, const G2dCurveRef* a, const G2dCurveRef* b);
