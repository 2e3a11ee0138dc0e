// The geometry of relationship sensing at one point: among the candidate elements (found
// by the caller through the view's spatial index), what lies within the tolerance of the
// point, nearest first. Each finder fills a relationship (members not counted) whose
// position is the snapped point.
#pragma once

#include <vector>

#include "verbframe/vexsmhelper2d.h"

class VexSensor {
 public:
  VexSensor(std::vector<IUnknown*> candidates, const tagGPosition2d& point, double tolerance);

  // The nearest key point (end, centre or on-curve key point) within the tolerance.
  bool KeyPoint(VexSensedRelationship* found) const;
  // The nearest middle of a line, circular or elliptical arc (half its sweep).
  bool Midpoint(VexSensedRelationship* found) const;
  // The nearest point where two candidates meet.
  bool Intersection(VexSensedRelationship* found) const;
  // The nearest point of the nearest candidate.
  bool OnElement(VexSensedRelationship* found) const;
  // The nearest point of a circle or circular arc where a line from `from` touches it.
  bool Tangent(const tagGPosition2d& from, VexSensedRelationship* found) const;
  // The spot nearest in y (horizontal) or in x (vertical) within the tolerance.
  bool Aligned(const std::vector<VexAlignmentSpot>& spots, bool horizontal, VexSensedRelationship* found) const;

 private:
  bool Within(const tagGPosition2d& at, double* distance) const;

  std::vector<IUnknown*> candidates_;
  tagGPosition2d point_;
  double tolerance_;
};
