// Ellipse-record helpers shared by the circle, arc, ellipse and elliptical-arc kinds
// (planar's G2dEllipse and G2dArc): sense, validity, parameter angles, ranges, exact
// affine images and the dump/SVG forms that do not depend on the record's sense.
#pragma once

#include "drawcore/extent.h"
#include "numerics/numerics.h"
#include "planar/records.h"

namespace drawcore::conic {

constexpr double kTurn = 6.283185307179586;

bool CounterClockwise(const G2dEllipse& e);
bool IsValid(const G2dEllipse& e);
bool IsValid(const G2dArc& arc);
bool IsCircular(const G2dEllipse& e);  // equal half axes (relative tolerance)
double MajorRadius(const G2dEllipse& e);
double MinorRadius(const G2dEllipse& e);
// The perimeter of an ellipse of half axes a and b (Ramanujan's second approximation,
// exact for a circle, within 0.005 % however flat the ellipse).
double Perimeter(double a, double b);
// centre + cos θ·major + sin θ·minor.
tagGPosition2d PointAt(const G2dEllipse& e, double theta);
// The parameter angle θ (in the record's sense) of the point of the ellipse seen from its
// centre in the direction of p (p on the centre gives 0).
double ParameterOf(const G2dEllipse& e, const tagGPosition2d& p);
// The minor half axis of length minor on the side of major that sense gives.
tagGPosition2d MinorFor(const tagGPosition2d& major, double minor, bool counterClockwise);
// Range of the part θ in [from, to] (to − from at most a turn) of the ellipse.
Extent2d Range(const G2dEllipse& e, double from, double to);
// Range of the arc: its part of its ellipse.
Extent2d Range(const G2dArc& arc);
// The image of e under m: T(P(θ)) = P'(θ − shift); P' has perpendicular half axes, the
// longer as major unless m keeps the axes perpendicular (then the axes are just mapped).
G2dEllipse Transformed(const G2dEllipse& e, const tagGMatrix2d& m, double* shift);
// The image of the arc under m: its ellipse's image, with its parameter range moved back by
// that image's shift so that it covers the image of the same points.
G2dArc Transformed(const G2dArc& arc, const tagGMatrix2d& m);
// The ellipse e carried by the turn and scale about its centre that takes from onto to;
// false when either lies on the centre.
bool Similar(const G2dEllipse& e, const tagGPosition2d& from, const tagGPosition2d& to, G2dEllipse* out);
// Start and signed sweep of an arc in the counter-clockwise frame (major, major turned
// +90° scaled by the ratio): the dump's "startAngle" and "sweep".
void CounterClockwiseRange(const G2dArc& arc, double* start, double* sweep);
// The arc record for that start and signed sweep on ellipse e (e's own sense is replaced
// by the sweep's sign).
G2dArc ArcFromCounterClockwiseRange(const G2dEllipse& e, double start, double sweep);

}  // namespace drawcore::conic
