// The curve kernel: one evaluator over every kind, point projection and curve-curve intersection.
//
// Internal parameters: line t (record parameter), ellipse and arc θ (the record's own angle), rectangle
// s in [0, 4] (side index plus fraction, from the origin along the width first), B-spline u (knot
// parameter). External parameters (what the G2d functions hand out) are the same except for ellipses
// and arcs, whose external parameter is the polar angle about the centre in [0, 2π).
#pragma once

#include <vector>

#include "bspline_math.h"
#include "planar/records.h"
#include "vec.h"

namespace planar {

class CurveEval {
 public:
  // G2D_OK, or the status for a missing/malformed record or an unknown kind. Element codes 'u' and 'v'
  // are read as arc and ellipse.
  static int Make(const G2dCurveRef& ref, CurveEval* out);
  static CurveEval FromEllipse(const G2dEllipse& e);
  static CurveEval FromLine(const G2dLine& l);

  unsigned char Kind() const { return kind_; }
  const G2dLine& LineRecord() const { return line_; }
  const G2dEllipse& EllipseRecord() const { return ellipse_; }
  bool Periodic() const { return periodic_; }
  double Lo() const { return lo_; }
  double Hi() const { return hi_; }
  // Makes the curve unbounded where it can be: an arc becomes its full ellipse, a line runs over
  // [lo, hi] (set by the caller to cover what it meets).
  void Extend();
  void SetLineRange(double lo, double hi);

  P2 Point(double t) const;
  void Evaluate(double t, P2* p, P2* d1, P2* d2) const;
  double ToExternal(double t) const;
  double FromExternal(double s) const;
  // Range box of the curve over its domain (a slightly generous hull for conics and B-splines).
  void Bounds(P2* low, P2* high) const;
  double Size() const;  // diagonal of Bounds

  // Pieces with a chord and a bound of the curve's distance from it.
  struct Piece {
    double t0, t1;
    P2 a, b;
    double deviation;
  };
  std::vector<Piece> Flatten() const;

  // Keeps t in the domain (wraps periodic ones).
  double Fold(double t) const;

 private:
  unsigned char kind_ = 0;
  bool periodic_ = false;
  double lo_ = 0.0, hi_ = 0.0;
  G2dLine line_{};
  G2dEllipse ellipse_{};
  G2dRect rect_{};
  BsplineData spline_;
  BsplineData bezier_;  // the B-spline in Bezier pieces, for flattening
  P2 RectCorner(int i) const;
};

struct Projection {
  P2 point{};
  double t = 0.0;  // internal parameter
  double distance = 0.0;
};
Projection ProjectOnCurve(const CurveEval& curve, P2 p);
Projection ProjectOnEllipse(const G2dEllipse& e, P2 p);  // t is θ

struct CurveHit {
  P2 point{};
  double ta = 0.0;  // internal parameters
  double tb = 0.0;
  bool tangent = false;
};
// Intersections of two curves over their domains (extend them first for the unbounded form). Tangent
// contacts count once; an overlap is reported by the end points of the common stretch.
int IntersectCurves(const CurveEval& a, const CurveEval& b, std::vector<CurveHit>* hits);
// The full ellipses' meeting points (θ parameters).
int IntersectConics(const G2dEllipse& a, const G2dEllipse& b, std::vector<CurveHit>* hits);
bool ConicsCoincide(const G2dEllipse& a, const G2dEllipse& b);

}  // namespace planar
