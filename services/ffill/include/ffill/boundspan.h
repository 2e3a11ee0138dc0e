// The spans (segments and elliptical arcs) a boundary is made of and the closed-form questions
// the boundary search asks of them.
//
// Policy:
// - Every curve the search reads is a run of pieces: straight segments and arcs of ellipses
//   (circles included). Lines, line strings and rectangles give segments; circles, ellipses
//   and their arcs give one arc each. Nothing is approximated by polygons: crossings,
//   distances, areas and orientation are computed on the pieces as they are.
// - A segment runs from a to b. An arc is c + cos θ·u + sin θ·v for θ from th0 to th1
//   (th0 < th1 ≤ th0 + 2π): it runs the way θ grows, counter-clockwise when v is u turned
//   +90°, clockwise when turned −90°. A piece is walked by a fraction f in [0, 1], linear in
//   the segment's length or in the arc's θ.
// - Two points are one when closer than BoundTolerance() (NumZeroTolerance, 1e-8 model
//   units). Pieces that come within it of each other without crossing touch: the contact
//   counts once. Pieces that share a stretch overlap: their crossings are the stretch's ends.
// - Segment–segment, segment–arc and circle–circle meetings are solved in closed form; an
//   arc of a true ellipse against another arc is the root of a trigonometric polynomial of
//   degree 2, bracketed on a fixed grid and refined by bisection to rounding.
// - Tangent pieces leaving one point in the same direction are told apart by their signed
//   curvature there: the one that bends to the left lies counter-clockwise of the other.
#pragma once

#include <vector>

#include "numerics/numerics.h"

struct BoundSpan {
  bool arc = false;
  tagGPosition2d a{}, b{};           // segment
  tagGPosition2d c{}, u{}, v{};      // arc
  double th0 = 0.0, th1 = 0.0;
};

// Where two pieces meet: fractions on each and the point.
struct BoundHit {
  double fa = 0.0;
  double fb = 0.0;
  tagGPosition2d point{};
};

double BoundTolerance();

BoundSpan BoundSegment(const tagGPosition2d& a, const tagGPosition2d& b);
BoundSpan BoundArc(const tagGPosition2d& c, const tagGPosition2d& u, const tagGPosition2d& v, double th0,
                    double th1);
// The part of a piece between two fractions (f0 < f1), as a piece of its own.
BoundSpan BoundRestrict(const BoundSpan& piece, double f0, double f1);
// The same points walked the other way.
BoundSpan BoundReverse(const BoundSpan& piece);

tagGPosition2d BoundPoint(const BoundSpan& piece, double f);
// The unit direction of travel at f.
tagGPosition2d BoundDirection(const BoundSpan& piece, double f);
// Signed curvature at f along the direction of travel (positive: bends to the left).
double BoundCurvature(const BoundSpan& piece, double f);
// The length of the piece (exact for segments and circular arcs).
double BoundLength(const BoundSpan& piece);
// The piece's box: exact (the extreme points of an arc are taken where they lie on it).
tagGBox2d BoundBox(const BoundSpan& piece);

// Every point where a and b meet, sorted along a; shared stretches give their two ends.
void BoundIntersect(const BoundSpan& a, const BoundSpan& b, std::vector<BoundHit>* hits);
// The distance from point to the piece and the fraction of the nearest point.
double BoundDistance(const BoundSpan& piece, const tagGPosition2d& point, double* fraction);
// The integral of (x dy − y dx) / 2 along the piece: summed over a closed run of pieces, the
// signed area it encloses (positive counter-clockwise). Closed form for both kinds.
double BoundSignedArea(const BoundSpan& piece);
// Where the piece crosses the ray from origin along direction (unit): the sum of +1 for
// each crossing from its right to its left and −1 for the other way. False when the ray
// passes within BoundTolerance of an end of the piece or touches it, so that the caller
// can choose another ray.
bool BoundRayCrossings(const BoundSpan& piece, const tagGPosition2d& origin, const tagGPosition2d& direction,
                       int* winding);

// Where a closed run of pieces leaves point: 1 inside, 0 outside, 2 on the run (within
// BoundTolerance).
int BoundPointInRun(const std::vector<BoundSpan>& run, const tagGPosition2d& point);
