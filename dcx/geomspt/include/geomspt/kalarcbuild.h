// How the arc commands build an arc from what the user has given: two ends and a radius, a
// tangent line, a side point. Each answers S_OK with the arc, E_INVALIDARG when the input
// allows no arc (coincident or collinear points, a pointer on the tangent line: nothing is
// shown, no failure), E_FAIL when a planar call failed.
#pragma once

#include "win/types.h"
#include "planar/records.h"

// The arc from start through `through` to end.
HRESULT ArcThroughPoints(const tagGPosition2d& start, const tagGPosition2d& end, const tagGPosition2d& through,
                         G2dArc* arc);
// The arc of the radius from start to end, never more than half a turn (the arc about the
// other centre when the short way is clockwise). A chord of a diameter or more is pulled in
// along itself to one diameter from the start: the half circle about its middle,
// counter-clockwise.
HRESULT ArcOfRadiusFromEnds(const tagGPosition2d& start, const tagGPosition2d& end, double radius, G2dArc* arc);
// The arc of the radius from start to end on the side of `side`: counter-clockwise, unless
// the side point lies on the other part of the circle. Ends a diameter apart make the half
// circle about their middle.
HRESULT ArcOfRadiusOnSide(const tagGPosition2d& start, const tagGPosition2d& end, double radius,
                          const tagGPosition2d& side, G2dArc* arc);
// The arc touching the tangent line at start and ending at the pointer; it leaves along the
// line's direction, or the other way when the pointer lies behind the start.
HRESULT ArcTangentToLineToward(const G2dLine& tangent, const tagGPosition2d& start, const tagGPosition2d& pointer,
                               G2dArc* arc);
// The arc of the radius touching the tangent line at start, bending toward the pointer's side
// and ending on the ray from its centre to the pointer; it leaves toward the pointer along
// the line.
HRESULT ArcTangentOfRadius(const G2dLine& tangent, const tagGPosition2d& start, const tagGPosition2d& pointer,
                           double radius, G2dArc* arc);
// The circular arc about centre of the radius that starts at startAngle (radians from +x)
// and sweeps `sweep` counter-clockwise.
HRESULT ArcAboutCentre(const tagGPosition2d& centre, double radius, double startAngle, double sweep, G2dArc* arc);
