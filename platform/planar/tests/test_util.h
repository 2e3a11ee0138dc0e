// Helpers shared by the planar tests.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>

#include "planar/planar.h"

namespace planar_test {

// Gives the planar tests short names, distance checks and builders that turn a few points into
// valid curve records, reporting a test failure if construction fails.
constexpr double kPi = std::numbers::pi;
using P = tagGPosition2d;

// A NaN coordinate makes the comparison false, so it never counts as near.
inline bool Near(P a, P b, double tol = 1e-9) { return std::hypot(a.x - b.x, a.y - b.y) <= tol; }
inline double Distance(P a, P b) { return std::hypot(a.x - b.x, a.y - b.y); }

inline G2dCurveRef Ref(tagGCurve2d* curve, unsigned char kind) { return {curve, kind}; }

// Wraps a record into an 88-byte curve buffer.
template <typename R>
tagGCurve2d Buffer(const R& record) {
  tagGCurve2d c{};
  static_assert(sizeof(R) <= sizeof(tagGCurve2d));
  // Copies bytes only: arrays behind pointers in the record stay shared and must be freed once.
  std::memcpy(&c, &record, sizeof(R));
  return c;
}

inline G2dLine Line(P a, P b) {
  G2dLine l{};
  int st = -1;
  G2dLineFromPoints(&l, &a, &b, &st);
  EXPECT_EQ(st, 0);
  return l;
}

inline G2dEllipse Circle(P c, double r) {
  G2dEllipse e{};
  int st = -1;
  // The constructor takes full axis lengths, hence twice the radius.
  G2dEllipseFromCenterAxes(&c, 2 * r, 2 * r, 0.0, &e, &st);
  EXPECT_EQ(st, 0);
  return e;
}

inline G2dArc ArcCSE(P c, P s, P e) {
  G2dArc a{};
  int st = -1;
  G2dArcFromCenterStartEnd(&c, &s, &e, &a, &st);
  EXPECT_EQ(st, 0);
  return a;
}

}  // namespace planar_test
