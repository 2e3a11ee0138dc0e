// The planar curve of an element, read through the element's curve interface (line, arc,
// circle, ellipse, elliptical arc, rectangle, B-spline), for the locate and sensing
// geometry: nearest points, tangents and intersections.
//
//   VexElementCurve curve(element);
//   if (curve.IsCurve()) curve.Nearest(point, &nearest, &distance);
#pragma once

#include "com/unknown.h"
#include "planar/records.h"

class VexElementCurve {
 public:
  explicit VexElementCurve(IUnknown* element);
  ~VexElementCurve();
  VexElementCurve(const VexElementCurve&) = delete;
  VexElementCurve& operator=(const VexElementCurve&) = delete;

  bool IsCurve() const { return kind_ != 0; }
  unsigned char Kind() const { return kind_; }
  const tagGCurve2d& Record() const { return record_; }
  G2dCurveRef Ref() const { return {const_cast<tagGCurve2d*>(&record_), kind_}; }

  // The point of the curve nearest to point and its distance; false without a curve.
  bool Nearest(const tagGPosition2d& point, tagGPosition2d* nearest, double* distance) const;
  // Unit tangent of the curve at its point nearest to point; false where it has none.
  bool TangentNear(const tagGPosition2d& point, tagGPosition2d* tangent) const;

 private:
  bool Read(IUnknown* element);

  tagGCurve2d record_{};
  unsigned char kind_ = 0;
};
