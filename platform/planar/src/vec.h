// Small vector arithmetic and status helpers shared by the planar sources.
#pragma once

#include <cmath>
#include <initializer_list>
#include <numbers>

#include "numerics/numerics.h"
#include "planar/records.h"

namespace planar {

using P2 = tagGPosition2d;

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

inline P2 operator+(P2 a, P2 b) { return {a.x + b.x, a.y + b.y}; }
inline P2 operator-(P2 a, P2 b) { return {a.x - b.x, a.y - b.y}; }
inline P2 operator-(P2 a) { return {-a.x, -a.y}; }
inline P2 operator*(double s, P2 a) { return {s * a.x, s * a.y}; }
inline double Dot(P2 a, P2 b) { return a.x * b.x + a.y * b.y; }
inline double Cross(P2 a, P2 b) { return a.x * b.y - a.y * b.x; }
inline double Len(P2 a) { return std::hypot(a.x, a.y); }
inline double Dist(P2 a, P2 b) { return std::hypot(a.x - b.x, a.y - b.y); }
inline P2 Perp(P2 a) { return {-a.y, a.x}; }  // quarter turn counter-clockwise
// Usable numbers: finite and below 1e100 in magnitude, so that products of two never overflow
// (drawings span 1e-3 to 1e3 units; anything beyond is a corrupt value).
constexpr double kLargest = 1e100;
inline bool Finite(double v) { return std::isfinite(v) && std::fabs(v) < kLargest; }
inline bool Finite(P2 a) { return Finite(a.x) && Finite(a.y); }
// A point argument that is given and finite.
inline bool PointOk(const P2* p) { return p && Finite(*p); }
inline P2 Lerp(P2 a, P2 b, double t) { return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)}; }

// The tolerances of numerics, read once.
inline double ZeroTol() { return NumZeroTolerance(); }
inline double DistTol() { return NumDistanceTolerance(); }

// Angle in [0, 2π).
inline double Wrap2Pi(double a) {
  double r = std::fmod(a, kTwoPi);
  if (r < 0) r += kTwoPi;
  if (r >= kTwoPi) r = 0.0;
  return r;
}
// Fraction in [0, 1).
inline double Wrap1(double f) {
  double r = f - std::floor(f);
  return r >= 1.0 ? 0.0 : r;
}

// The kind planar reads an element kind code as: 'u' as 't', 'v' as 's'.
inline unsigned char NormalKind(unsigned char kind) {
  if (kind == G2D_KIND_ELLIPTICAL_ARC) return G2D_KIND_ARC;
  if (kind == G2D_KIND_CIRCLE) return G2D_KIND_ELLIPSE;
  return kind;
}

// Status helpers: Fail writes the code and answers false so that callers can `return Fail(...)`.
inline void SetStatus(int* status, int code) {
  if (status) *status = code;
}
inline bool Fail(int* status, int code) {
  SetStatus(status, code);
  return false;
}
inline void Done(int* status) { SetStatus(status, G2D_OK); }

// Output guard: true when every computed value is finite; otherwise the input lay beyond what can be
// computed (status 2) and the caller writes nothing.
inline bool Guard(int* status, std::initializer_list<double> values) {
  for (double v : values)
    if (!std::isfinite(v)) return Fail(status, G2D_BAD_ARGUMENT);
  return true;
}

}  // namespace planar
