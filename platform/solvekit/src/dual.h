// A number that carries its derivatives with respect to up to kDualInputs inputs (forward
// automatic differentiation): equations are written once as plain arithmetic and give
// their gradients exactly.
#pragma once

#include <array>
#include <cmath>

namespace solvekit {

inline constexpr int kDualInputs = 8;

struct Dual {
  double v = 0.0;
  std::array<double, kDualInputs> d{};

  static Dual Constant(double value) { return Dual{value, {}}; }
  static Dual Input(double value, int index) {
    Dual x{value, {}};
    x.d[index] = 1.0;
    return x;
  }
};

inline Dual operator+(Dual a, const Dual& b) {
  a.v += b.v;
  for (int i = 0; i < kDualInputs; ++i) a.d[i] += b.d[i];
  return a;
}

inline Dual operator-(Dual a, const Dual& b) {
  a.v -= b.v;
  for (int i = 0; i < kDualInputs; ++i) a.d[i] -= b.d[i];
  return a;
}

inline Dual operator-(Dual a) {
  a.v = -a.v;
  for (double& d : a.d) d = -d;
  return a;
}

inline Dual operator*(const Dual& a, const Dual& b) {
  Dual r{a.v * b.v, {}};
  for (int i = 0; i < kDualInputs; ++i) r.d[i] = a.d[i] * b.v + a.v * b.d[i];
  return r;
}

inline Dual operator*(Dual a, double k) {
  a.v *= k;
  for (double& d : a.d) d *= k;
  return a;
}

inline Dual operator/(const Dual& a, const Dual& b) {
  Dual r{a.v / b.v, {}};
  const double inverse = 1.0 / (b.v * b.v);
  for (int i = 0; i < kDualInputs; ++i) r.d[i] = (a.d[i] * b.v - a.v * b.d[i]) * inverse;
  return r;
}

// f(a) with f' = slope at a.
inline Dual Chain(const Dual& a, double value, double slope) {
  Dual r{value, {}};
  for (int i = 0; i < kDualInputs; ++i) r.d[i] = a.d[i] * slope;
  return r;
}

inline Dual Sqrt(const Dual& a) {
  const double s = std::sqrt(a.v);
  return Chain(a, s, 0.5 / s);
}

inline Dual Sin(const Dual& a) { return Chain(a, std::sin(a.v), std::cos(a.v)); }
inline Dual Cos(const Dual& a) { return Chain(a, std::cos(a.v), -std::sin(a.v)); }

inline Dual Atan2(const Dual& y, const Dual& x) {
  const double q = x.v * x.v + y.v * y.v;
  Dual r{std::atan2(y.v, x.v), {}};
  for (int i = 0; i < kDualInputs; ++i) r.d[i] = (x.v * y.d[i] - y.v * x.d[i]) / q;
  return r;
}

// The angle a brought into (-pi, pi]; the derivatives stay.
inline Dual WrapAngle(Dual a) {
  a.v = std::remainder(a.v, 2.0 * M_PI);
  return a;
}

}  // namespace solvekit
