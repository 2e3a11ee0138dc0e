// Key points of sketch entities as functions of their parameters: each coordinate comes
// with its partial derivatives with respect to the parameters it is made of.
#pragma once

#include <functional>

#include <boost/container/small_vector.hpp>

#include "solvekit/sketch.h"

namespace solvekit {

// A value that is a function of sketch parameters, with its gradient over them. Most
// values are made of a few parameters and keep their terms in place; a custom shape's
// point may be made of any number.
struct Tracked {
  struct Term {
    int param;
    double coefficient;
  };
  double value = 0.0;
  boost::container::small_vector<Term, 4> terms;

  static Tracked Param(const double* params, int index) {
    Tracked t;
    t.value = params[index];
    t.Add(index, 1.0);
    return t;
  }
  void Add(int index, double c) { terms.push_back({index, c}); }
  // The value of one parameter, index.
  void SetParam(double v, int index) {
    value = v;
    if (terms.size() == 1) terms[0] = {index, 1.0};
    else MakeOnlyTerm(index);
  }
  // Parameter index as the only term; out of line, as the loops that load values take the
  // path above.
  [[gnu::noinline]] void MakeOnlyTerm(int index);
  // The value with no terms yet, keeping the room of the terms it had.
  void Reset(double v) {
    value = v;
    terms.clear();
  }
};

struct TrackedPoint {
  Tracked x;
  Tracked y;
};

// The key point as tracked values; false when the entity has no such key point.
inline bool IsCircular(EntityKind kind) { return kind == EntityKind::Circle || kind == EntityKind::Arc; }
inline bool IsElliptic(EntityKind kind) { return kind == EntityKind::Ellipse || kind == EntityKind::EllipticalArc; }

bool TrackKeyPoint(EntityKind kind, int first, int count, const double* params, int keyPoint, TrackedPoint& out);
// The first of the two parameters that key point is, in that order, relative to the
// entity's first; -1 when it is computed (a line's middle, an arc's end, a custom shape's).
int DirectKeyPoint(EntityKind kind, int count, int keyPoint);
// Any entity's key point, custom ones included.
bool TrackKeyPoint(const Sketch& sketch, PointRef point, TrackedPoint& out);
// A custom entity's measure of that equation kind.
bool TrackMeasure(const Sketch& sketch, EntityId entity, EquationKind measure, Tracked& out);
// Number of key points an entity has.
int KeyPointCount(EntityKind kind, int count);

// Whether a tangent can touch curve: an ellipse, an elliptical arc (its ellipse) or a custom
// shape with a curve.
bool IsTouchableCurve(const Sketch& sketch, EntityId curve);
// The curve's point at the parameter that Parameter entity parameter holds, and its
// direction of travel there (an ellipse's derivative, a custom curve's unit tangent), with
// their gradients over the curve's parameters and the parameter.
bool TrackCurvePoint(const Sketch& sketch, EntityId curve, EntityId parameter, TrackedPoint& at, TrackedPoint& direction);
// The curve parameter whose point makes gap(x, y) least (an ellipse's angle in [-pi, pi], a
// custom curve's parameter in its span); false when the curve has no points.
bool NearestCurveParameter(const Sketch& sketch, EntityId curve, const std::function<double(double, double)>& gap,
                           double* t);

}  // namespace solvekit
