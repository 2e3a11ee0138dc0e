// The numbers that place an element's geometry, for the relationship solver: it reads
// them, tries other values and reads the key points those values would give, then writes
// its solution back as one recorded, announced change.
//
//   drawcore::Parametric* p = drawcore::Parametric::Of(element);   // null: not a shape
//   std::vector<double> v = p->Parameters();                      // e.g. line: x0 y0 x1 y1
//   drawcore::KeyPoint k; p->KeyPointWith(v, 1, k);               // key point 1 for v
//   p->SetParameters(v);                                          // undoable
//
// Parameters per kind (names from ParameterName):
//   line x0 y0 x1 y1 | point x y | circle cx cy r | arc cx cy r start sweep
//   ellipse cx cy ax ay ratio | elliptical arc cx cy ax ay ratio start sweep
//   rectangle x y width height angle | B-spline x1 y1 ... xn yn (its poles)
// Angles are radians; sweeps signed (positive counter-clockwise); (ax, ay) is the major
// half-axis vector and ratio the minor half axis over the major one. What the numbers do
// not hold (a circle's parameter origin, a B-spline's order, knots and weights) stays.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "drawcore/element.h"

namespace drawcore {

class Shape;

// The side of a shape (drawcore/elements/shape.h) the solver reads and writes: its calls reach
// the shape's members of the same names, so that it costs a shape no pointer of its own.
class Parametric {
 public:
  // The parametric side of an element; null when it has none (no reference is taken).
  static Parametric* Of(IUnknown* object);

  std::vector<double> Parameters() const;
  // Parameters() into values, in the room values has: a solve reads every element it holds
  // at each step of a drag.
  void ParametersInto(std::vector<double>& values) const;
  // How many numbers Parameters() gives.
  size_t ParameterCount() const;
  std::string ParameterName(size_t index) const;
  // Key point index of the element as it would be with values; false for an index it
  // lacks or values that make no geometry.
  bool KeyPointWith(const std::vector<double>& values, LONG index, KeyPoint& point) const;
  // Makes values the geometry (recorded for undo, announced). E_INVALIDARG for a wrong
  // count or values that make no valid geometry; nothing changes then.
  HRESULT SetParameters(const std::vector<double>& values);

 protected:
  Parametric() = default;
  ~Parametric() = default;

 private:
  const Shape& OwnShape() const;
  Shape& OwnShape();
};

}  // namespace drawcore
