// Ellipse and arc arithmetic shared by the ellipse, arc and curve functions.
#pragma once

#include "planar/records.h"
#include "vec.h"

namespace planar {

// Finite with non-parallel, non-zero axes (what the queries need).
bool UsableEllipse(const G2dEllipse& e);
bool CheckEllipse(const G2dEllipse* e, int* status);
// UsableEllipse and a range with 0 < end − start ≤ 1.
bool UsableArc(const G2dArc& a);
bool CheckArc(const G2dArc* a, int* status);

bool CounterClockwise(const G2dEllipse& e);  // the sense flag
P2 EllipsePoint(const G2dEllipse& e, double theta);
P2 EllipseDerivative(const G2dEllipse& e, double theta);
P2 EllipseSecondDerivative(const G2dEllipse& e, double theta);
// Parametric angle θ in [0, 2π) of the point of the curve in the direction d from the centre.
double ThetaOfDirection(const G2dEllipse& e, P2 d);
double ThetaOfPolar(const G2dEllipse& e, double polar);
double PolarOfTheta(const G2dEllipse& e, double theta);  // in [0, 2π)
double MaxRadius(const G2dEllipse& e);
double MinRadius(const G2dEllipse& e);

double ArcThetaStart(const G2dArc& a);
double ArcThetaEnd(const G2dArc& a);     // ArcThetaStart + parametric sweep
double ArcLength1(const G2dArc& a);      // end − start, in (0, 1]
bool ArcIsFull(const G2dArc& a);
// Does the arc hold the point of parametric angle θ (slack in radians)?
bool ArcHoldsTheta(const G2dArc& a, double theta, double slack);
// Puts start in [0, 1) keeping the length.
void NormalizeArcRange(G2dArc* a);

// Circle from its centre and a point, counter-clockwise, major axis toward the point.
G2dEllipse CircleThrough(P2 centre, P2 point);
G2dEllipse FlipSense(const G2dEllipse& e);

}  // namespace planar
