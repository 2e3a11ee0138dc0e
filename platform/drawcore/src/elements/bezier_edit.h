// Edits of a B-spline curve in piecewise-Bezier form (every interior knot of multiplicity
// order - 1, so each span is a Bezier curve of its own and node s is pole s·(order - 1)):
// splitting a span at a new node, merging the two spans at a node, dropping an end span
// and turning a closed curve's seam to another node. Rational curves are edited in
// homogeneous coordinates, so every edit but a merge keeps the curve's shape exactly.
#pragma once

#include <vector>

#include "drawcore/elements/bspline_curve.h"

namespace drawcore::bezier {

using Curve = BsplineCurve::Curve;

int Spans(const Curve& b);
// The distinct knot values: node parameters, first and last included.
std::vector<double> Breakpoints(const Curve& b);
// The knot vector of a Bezier form with those node parameters.
std::vector<double> KnotsFor(int order, const std::vector<double>& breakpoints);
// Span s split at its local fraction f (0 < f < 1) into two: one node more.
Curve Split(const Curve& b, int span, double f);
// The interior node (0 < node < Spans) removed: its two spans become one.
Curve Merge(const Curve& b, int node);
// The first (node 0) or last (node Spans) span removed; needs two spans or more.
Curve DropEnd(const Curve& b, int node);
// A closed curve started at node instead of node 0: the same closed shape.
Curve Rotate(const Curve& b, int node);
// The stretch of b from parameter from to parameter to (from < to), nodes added at both;
// on a closed curve to may pass the last node by up to a period, the stretch then runs
// over the seam.
Curve Part(const Curve& b, double from, double to);

}  // namespace drawcore::bezier
