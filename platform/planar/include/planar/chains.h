// planar: chains of curves and their offsets.
//
// A chain is a curve list (G2dCurveList, 16 bytes: the array of curve references, the
// count, the capacity in slots) whose records are planar memory; the list owns them and
// their arrays, and G2dChainFree frees them all. The kinds read are those of curves.h and
// the polyline 'h'; element codes 'u' and 'v' are read as 't' and 's'.
//
// Chain rules:
// - Two pieces join where an end of one lies within NumDistanceTolerance of an end of the
//   other. A curve whose own ends coincide, a full ellipse, a rectangle and a closed
//   polyline are closed curves; they have no ends to join.
// - A chain is usable when it is one closed curve alone, or pieces that join end to end
//   into one path (open) or one loop (closed), every end meeting at most one other end. A
//   single open curve is usable. Branches (three ends at a point), pieces that do not
//   reach one another, and a closed curve with any other piece are not.
// - A list keeps the order it was given. G2dChainOrder walks it: an open chain from the
//   free end of its lowest-positioned end piece, a closed one from the start of its first
//   piece. The direction of travel along that walk gives the chain its left side: a signed
//   distance is positive to the left of it.
//
// Offset rules (G2dOffsetCurveList):
// - Every piece is offset by the distance to the side of the chain the side point lies on.
//   A line offsets to a line; a circular arc or a circle to one of the same centre; a
//   rectangle to a rectangle (sides moved out or in, corners kept square); a polyline to a
//   polyline (its segments moved, the vertices mitred). An ellipse, an elliptical arc and a
//   B-spline offset to a cubic B-spline that lies within NumLengthTolerance of the true
//   offset: planar never calls the offset of an ellipse an ellipse.
// - Consecutive pieces are joined on the offset side: where the offsets of two pieces
//   meet tangentially their ends are made one; where they open a gap (the outside of a
//   corner) planar adds a circular arc about the shared source point with the distance as
//   radius, whose source index is -1; where they overlap (the inside of a corner) both are
//   cut back to the point where they cross. A closed chain is joined last to first too.
// - An offset that would collapse a piece (an arc, circle or rectangle side shrinking
//   below NumDistanceTolerance, a curve offset beyond its radius of curvature on the
//   inside, a polyline segment or a cut piece reversing) fails with status 5 and makes
//   nothing. A distance at or below NumZeroTolerance fails with status 1.
// - The result list is in chain order; sourceIndex[i] is the position in the given list of
//   the piece result i came from (-1 for a corner arc). sourceIndex must hold 2 x count + 2
//   ints (a result has at most one corner piece per piece).
#pragma once

#include "planar/records.h"

// Copies of count curves (records and arrays deep-copied into planar memory, kinds
// normalised) as a new list in the given order; connected 1 when they all reach one another
// through joined ends (one curve: 1), else 0. The list's previous content is overwritten.
// A malformed curve: its status, nothing made.
void G2dChainFromCurves(int count, const G2dCurveRef* curves, int* connected, G2dCurveList* list, int* status);
// A deep copy of a curve list (a complex string's members, or another chain) as a new list.
void G2dChainFromComposite(const G2dCurveList* source, G2dCurveList* list, int* status);
// First preparation of a list for its offset: kinds normalised and pieces shorter than
// NumDistanceTolerance removed (freed); status 1 when nothing is left.
void G2dChainPrepare(G2dCurveList* list, int* status);
// Second preparation: the list put into chain order (G2dChainOrder), every piece kept as it
// runs. A list that is not a usable chain is left as it is (status 0).
void G2dChainPrepare2(G2dCurveList* list, int* status);
// state 0 when the list is not a usable chain (empty, apart, branching, a closed curve with
// others), 1 a usable open chain, 2 a usable closed chain (a closed curve alone or a loop).
void G2dChainIsClosed(const G2dCurveList* list, int* state, int* status);
// The chain order of count curves (each array holds count entries): chainCount the number of
// separate chains found; chainStart[c] the walk position where chain c begins; order[k] the
// list position of the k-th piece of the walk; reversed[k] 1 when that piece runs against
// the walk; joined[k] 1 when it joins the next piece of its chain (the last piece of a
// loop: the first). A branch ends a chain.
void G2dChainOrder(int count, const G2dCurveRef* curves, int* chainCount, int* chainStart, int* order, int* reversed,
                   int* joined, int* status);
// The point of the chain nearest point (foot), the unit normal there pointing to the chain's
// left, and the signed distance of point from the chain (positive on the left, 0 on it).
// A list that is not a usable chain: status 2.
void G2dChainOffset(const G2dCurveList* list, const tagGPosition2d* point, tagGPosition2d* foot,
                    tagGPosition2d* normal, double* signedDistance, int* status);
// The offset of a usable chain by |*distance| toward sidePoint (rules above); closed 1 when
// the result is a closed chain. result receives a new list; nothing is made on a failure.
void G2dOffsetCurveList(const G2dCurveList* list, const tagGPosition2d* sidePoint, const double* distance, int* closed,
                        G2dCurveList* result, int* sourceIndex, int* status);
// Frees every record of the list (with its arrays) and the array; the list is emptied.
void G2dChainFree(G2dCurveList* list, int* status);

