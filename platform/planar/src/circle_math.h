// Circle constructions shared by the arc and circle functions.
#pragma once

#include "vec.h"

namespace planar {

// Centre of the circle through three points: G2D_OK, G2D_DEGENERATE for coincident points,
// G2D_NO_SUCH_CURVE for collinear points (or a circle too large to represent).
int Circumcentre(P2 p0, P2 p1, P2 p2, P2* centre);

// The two centres of the circles of radius r through p0 and p1: [0] left of p0→p1, [1] right.
int CentresFromChord(P2 p0, P2 p1, double r, P2 centres[2]);

// The arc of radius r from p0 to p1 nearest to reference (see G2dArcFromStartRadiusEnd).
struct ChordArc {
  P2 centre;
  bool counterClockwise;
};
int ArcThroughNearest(P2 p0, P2 p1, double r, P2 reference, ChordArc* arc);

// Travel angle in [0, 2π) from direction a to direction b about a centre, in the given sense.
double TravelAngle(P2 a, P2 b, bool counterClockwise);

}  // namespace planar
