// numerics: implementation (see include/numerics/numerics.h for the conventions).
#include "numerics/numerics.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Carries out the geometry on plain value records: vectors, 2D affine matrices, 3D transforms, 4x4
// homogeneous matrices and range boxes. No call leaves state behind, so results depend on the
// arguments alone. Compound builders such as a rotation about a centre are products of elementary
// matrices, and they rely on the left factor acting first. Finiteness and size tests run ahead of
// the divisions, and degenerate input falls back to zero, identity or, for boxes without a common
// part, the null box. Functions with an out pointer skip the write when it is null.
constexpr double kZeroTol = 1e-8;
constexpr double kDistanceTol = 1e-6;
constexpr double kLengthTol = 1e-6;
// Guards divisions only and lies far below kZeroTol: a vector of length 1e-9 is zero for
// NumVector2dIsZero, yet NumVector2dUnit still scales it to length 1.
constexpr double kTiny = 1e-300;
// Corner value of the null boxes. Real coordinates must stay below it in magnitude, or min and max
// would no longer let them replace it.
constexpr double kHuge = 1e30;

bool Finite(double v) { return std::isfinite(v); }
double Safe(double v) { return Finite(v) ? v : 0.0; }

}  // namespace

double NumZeroTolerance() { return kZeroTol; }
double NumDistanceTolerance() { return kDistanceTol; }
double NumLengthTolerance() { return kLengthTol; }

// ---- points and vectors ----

NumBool NumPoints2dEqual(const tagGPosition2d& a, const tagGPosition2d& b) {
  double d = std::hypot(b.x - a.x, b.y - a.y);  // NaN compares false: non-finite points are never equal
  // The limit is exclusive, so points exactly 1e-8 apart count as different.
  return d < kZeroTol ? 1 : 0;
}

double NumDistance2d(const tagGPosition2d& a, const tagGPosition2d& b) {
  // hypot avoids squaring overflow: a difference of (1e200, 0) gives 1e200, where the plain square
  // would be infinite.
  double d = std::hypot(b.x - a.x, b.y - a.y);
  // An answer of 0 can therefore also mean NaN or infinite input; NumPoints2dEqual tells
  // coinciding points apart from that case.
  return Finite(d) ? d : 0.0;
}

tagGPosition2d NumVector2dMake(double x, double y) { return {x, y}; }

tagGPosition2d NumVector2dBetween(const tagGPosition2d& a, const tagGPosition2d& b) {
  return {b.x - a.x, b.y - a.y};
}

tagGPosition2d NumPointBetween(double t, const tagGPosition2d& a, const tagGPosition2d& b) {
  // t is not clamped, so values outside 0 to 1 extrapolate along the line: t = 2 with (1, 2) and
  // (4, 6) gives (7, 10).
  return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
}

tagGPosition2d NumPointPlusVector(const tagGPosition2d& p, const tagGPosition2d& v) {
  return {p.x + v.x, p.y + v.y};
}

tagGPosition2d NumVector2dUnit(const tagGPosition2d& v) {
  double len = std::hypot(v.x, v.y);
  // Must come before the division, which would give NaN for a zero vector.
  if (!Finite(len) || len < kTiny) return {0.0, 0.0};
  return {v.x / len, v.y / len};
}

double NumVector2dLength(const tagGPosition2d& v) {
  double len = std::hypot(v.x, v.y);
  return Finite(len) ? len : 0.0;
}

double NumVector2dDot(const tagGPosition2d& a, const tagGPosition2d& b) { return a.x * b.x + a.y * b.y; }

double NumVector2dAngle(const tagGPosition2d& a, const tagGPosition2d& b) {
  // Cross and dot carry the same factor |a|·|b| on sine and cosine, so atan2 needs no normalised
  // vectors.
  double cross = a.x * b.y - a.y * b.x;
  double dot = a.x * b.x + a.y * b.y;
  if (!Finite(cross) || !Finite(dot)) return 0.0;
  // atan2 looks at the sign of zeros. For a = (0, 0) and b = (-1, -1) the cross is +0 and the dot
  // is -0, which would give π instead of 0.
  if (cross == 0.0 && dot == 0.0) return 0.0;
  double angle = std::atan2(cross, dot);
  // Opposite vectors can come out as -π when the cross is -0 or a tiny negative number; folding it
  // to π keeps the range half open.
  return angle == -std::numbers::pi ? std::numbers::pi : angle;
}

// A vector whose length is not finite also answers 1, because NumVector2dLength reports 0 for it.
NumBool NumVector2dIsZero(const tagGPosition2d& v) { return NumVector2dLength(v) < kZeroTol ? 1 : 0; }

NumBool NumVector2dPerpendicular(const tagGPosition2d& a, const tagGPosition2d& b) {
  // Unit vectors turn the dot product into a cosine, so the tolerance does not depend on the
  // lengths of a and b.
  tagGPosition2d ua = NumVector2dUnit(a);
  tagGPosition2d ub = NumVector2dUnit(b);
  // Without this test a zero vector would have dot product 0 and count as perpendicular to
  // everything.
  if ((ua.x == 0.0 && ua.y == 0.0) || (ub.x == 0.0 && ub.y == 0.0)) return 0;
  return std::fabs(NumVector2dDot(ua, ub)) < kZeroTol ? 1 : 0;
}

tagGPosition2d NumVector2dNormal(const tagGPosition2d& v) { return {-v.y, v.x}; }

tagGPosition2d NumVector2dScale(const tagGPosition2d& v, double factor) { return {v.x * factor, v.y * factor}; }

tagGPosition2d NumPoint2dTransformed(const tagGPosition2d& p, const tagGMatrix2d& m) {
  return {p.x * m.m[0][0] + p.y * m.m[1][0] + m.m[2][0], p.x * m.m[0][1] + p.y * m.m[1][1] + m.m[2][1]};
}

tagGPosition2d NumVector2dTransformed(const tagGPosition2d& v, const tagGMatrix2d& m) {
  return {v.x * m.m[0][0] + v.y * m.m[1][0], v.x * m.m[0][1] + v.y * m.m[1][1]};
}

tagGPosition NumPositionFrom2d(const tagGPosition2d& p, double z) { return {p.x, p.y, z}; }

tagGPosition2d NumPositionTo2d(const tagGPosition& p) { return {p.x, p.y}; }

tagGPosition NumPositionTransform4(const tagGPosition& p, const tagGMatrix4& m) {
  const double* a = m.m;
  double x = p.x * a[0] + p.y * a[4] + p.z * a[8] + a[12];
  double y = p.x * a[1] + p.y * a[5] + p.z * a[9] + a[13];
  double z = p.x * a[2] + p.y * a[6] + p.z * a[10] + a[14];
  double w = p.x * a[3] + p.y * a[7] + p.z * a[11] + a[15];
  // Dividing by 1 is skipped as needless, and a w that is tiny or not finite leaves the sums
  // undivided. With the identity but entry 15 set to 2, the point (2, 4, 6) gives w = 2 and the
  // result (1, 2, 3).
  if (Finite(w) && std::fabs(w) >= kTiny && w != 1.0) {
    x /= w;
    y /= w;
    z /= w;
  }
  // Each coordinate is checked on its own: one that overflowed becomes 0 while the others keep
  // their values.
  return {Safe(x), Safe(y), Safe(z)};
}

void NumPosition3dTransformed(tagGPosition* out, const tagGMatrix4& m, const tagGPosition& p) {
  if (out) *out = NumPositionTransform4(p, m);
}

void NumPosition3dTransformed(tagGPosition* out, const tagGTransform3d& m, const tagGPosition& p) {
  if (!out) return;
  const auto& a = m.m;
  // The result is complete before it is written, so out may point at p itself. Unlike the 4x4
  // form, NaN and infinity pass through here.
  tagGPosition r{p.x * a[0][0] + p.y * a[1][0] + p.z * a[2][0] + a[3][0],
                 p.x * a[0][1] + p.y * a[1][1] + p.z * a[2][1] + a[3][1],
                 p.x * a[0][2] + p.y * a[1][2] + p.z * a[2][2] + a[3][2]};
  *out = r;
}

// ---- 2D matrices ----

tagGMatrix2d NumMatrix2dIdentity() {
  tagGMatrix2d r{};
  r.m[0][0] = 1.0;
  r.m[1][1] = 1.0;
  return r;
}

tagGMatrix2d NumMatrix2dRotation(double angle) {
  tagGMatrix2d r{};
  // cos and sin of an infinite or NaN angle are NaN, so such an angle is treated as no rotation.
  if (!Finite(angle)) return NumMatrix2dIdentity();
  double c = std::cos(angle), s = std::sin(angle);
  r.m[0][0] = c;
  // Row 0 is the image of the x unit vector, (cos, sin). The minus sign therefore sits in row 1,
  // the transpose of the usual column-vector form.
  r.m[0][1] = s;
  r.m[1][0] = -s;
  r.m[1][1] = c;
  return r;
}

tagGMatrix2d NumMatrix2dTranslation(const tagGPosition2d& v) {
  tagGMatrix2d r = NumMatrix2dIdentity();
  r.m[2][0] = v.x;
  r.m[2][1] = v.y;
  return r;
}

tagGMatrix2d NumMatrix2dRotationAbout(double angle, const tagGPosition2d& c) {
  // Moves the centre to the origin, turns, and moves it back; with row vectors these steps read
  // from left to right.
  return NumMatrix2dMultiply(NumMatrix2dMultiply(NumMatrix2dTranslation({-c.x, -c.y}), NumMatrix2dRotation(angle)),
                             NumMatrix2dTranslation(c));
}

tagGMatrix2d NumMatrix2dScaling(double sx, double sy) {
  tagGMatrix2d r{};
  r.m[0][0] = sx;
  r.m[1][1] = sy;
  return r;
}

tagGMatrix2d NumMatrix2dScaling(double factor) { return NumMatrix2dScaling(factor, factor); }

tagGMatrix2d NumMatrix2dScalingAbout(double factor, const tagGPosition2d& c) {
  // The three factors reduce to a translation of c·(1 - factor): factor 2 about (1, 1) gives the
  // row (-1, -1), so (2, 2) goes to (3, 3) and the centre stays put.
  return NumMatrix2dMultiply(NumMatrix2dMultiply(NumMatrix2dTranslation({-c.x, -c.y}), NumMatrix2dScaling(factor)),
                             NumMatrix2dTranslation(c));
}

tagGMatrix2d NumMatrix2dReflection(const tagGPosition2d& axis) {
  tagGPosition2d u = NumVector2dUnit(axis);
  if (u.x == 0.0 && u.y == 0.0) return NumMatrix2dIdentity();
  // Reflection about a line along u: 2·u·uᵀ − I (symmetric, so row and column forms agree).
  tagGMatrix2d r{};
  // Only products of two components of u occur, so an axis and its opposite give the same matrix.
  // For axis (1, 1) the entries are 0, 1, 1, 0, which swaps x and y.
  r.m[0][0] = 2 * u.x * u.x - 1;
  r.m[0][1] = 2 * u.x * u.y;
  r.m[1][0] = 2 * u.x * u.y;
  r.m[1][1] = 2 * u.y * u.y - 1;
  return r;
}

tagGMatrix2d NumMatrix2dMirror(const tagGPosition2d& direction, const tagGPosition2d& point) {
  // With a zero direction the middle factor is identity and the two translations cancel, so the
  // whole product is identity as well.
  return NumMatrix2dMultiply(
      NumMatrix2dMultiply(NumMatrix2dTranslation({-point.x, -point.y}), NumMatrix2dReflection(direction)),
      NumMatrix2dTranslation(point));
}

tagGMatrix2d NumMatrix2dMultiply(const tagGMatrix2d& a, const tagGMatrix2d& b) {
  // Homogeneous 3x3 with last column (0, 0, 1): (A·B)[i][j] = Σk A[i][k]·B[k][j].
  tagGMatrix2d r{};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 2; ++j) {
      double v = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j];
      // Only the translation row has a 1 in the implied third column, so only that row picks up
      // the translation of b.
      if (i == 2) v += b.m[2][j];
      r.m[i][j] = v;
    }
  }
  return r;
}

void NumMatrix2dMultiply(tagGMatrix2d* out, const tagGMatrix2d& a, const tagGMatrix2d& b) {
  // The product is built in a separate value first, so out may be the address of a or b.
  if (out) *out = NumMatrix2dMultiply(a, b);
}

NumBool NumMatrix2dInverse(const tagGMatrix2d& m, tagGMatrix2d* out) {
  double a = m.m[0][0], b = m.m[0][1], c = m.m[1][0], d = m.m[1][1];
  double tx = m.m[2][0], ty = m.m[2][1];
  double det = a * d - b * c;
  // The determinant grows with the square of the entries, so it is compared with the squared
  // largest entry. A uniform scaling by 1e-9 has determinant 1e-18 and still inverts, while
  // scaling by 1 and 1e-15 counts as singular.
  double scale = std::max({std::fabs(a), std::fabs(b), std::fabs(c), std::fabs(d)});
  if (!Finite(det) || !Finite(tx) || !Finite(ty) || scale == 0.0 || std::fabs(det) <= 1e-14 * scale * scale) {
    return 0;
  }
  tagGMatrix2d r{};
  r.m[0][0] = d / det;
  r.m[0][1] = -b / det;
  r.m[1][0] = -c / det;
  r.m[1][1] = a / det;
  // Uses the linear part already inverted above, so it must follow those lines. Scaling by 2 with
  // translation (4, 6) inverts to scaling by 0.5 with translation (-2, -3).
  r.m[2][0] = -(tx * r.m[0][0] + ty * r.m[1][0]);
  r.m[2][1] = -(tx * r.m[0][1] + ty * r.m[1][1]);
  // With a null out the call still answers 1, so it can serve as a pure test for invertibility.
  if (out) *out = r;
  return 1;
}

tagGMatrix2d NumMatrix2dInverse(const tagGMatrix2d& m) {
  tagGMatrix2d r = NumMatrix2dIdentity();
  // The answer can be ignored: on failure r is left alone and remains the identity.
  NumMatrix2dInverse(m, &r);
  return r;
}

// ---- 3D transforms ----

tagGTransform3d NumMatrix3dIdentity() {
  tagGTransform3d r{};
  r.m[0][0] = r.m[1][1] = r.m[2][2] = 1.0;
  return r;
}

tagGTransform3d NumMatrix3dFrom2d(const tagGMatrix2d& m) {
  // Starting from identity supplies the row (0, 0, 1) and the zero z entries that leave z
  // unchanged.
  tagGTransform3d r = NumMatrix3dIdentity();
  r.m[0][0] = m.m[0][0];
  r.m[0][1] = m.m[0][1];
  r.m[1][0] = m.m[1][0];
  r.m[1][1] = m.m[1][1];
  r.m[3][0] = m.m[2][0];
  r.m[3][1] = m.m[2][1];
  return r;
}

tagGTransform3d NumMatrix3dTranslation(const tagGPosition& v) {
  tagGTransform3d r = NumMatrix3dIdentity();
  r.m[3][0] = v.x;
  r.m[3][1] = v.y;
  r.m[3][2] = v.z;
  return r;
}

tagGTransform3d NumMatrix3dTranslation(const tagGPosition& from, const tagGPosition& to) {
  return NumMatrix3dTranslation(tagGPosition{to.x - from.x, to.y - from.y, to.z - from.z});
}

tagGTransform3d NumMatrix3dScaling(double factor) {
  tagGTransform3d r{};
  r.m[0][0] = r.m[1][1] = r.m[2][2] = factor;
  return r;
}

tagGTransform3d NumMatrix3dMultiply(const tagGTransform3d& a, const tagGTransform3d& b) {
  tagGTransform3d r{};
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 3; ++j) {
      double v = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j];
      // As in the 2D product, only the translation row takes on the translation of b.
      if (i == 3) v += b.m[3][j];
      r.m[i][j] = v;
    }
  }
  return r;
}

void NumMatrix3dMultiply(tagGTransform3d* out, const tagGTransform3d& a, const tagGTransform3d& b) {
  if (out) *out = NumMatrix3dMultiply(a, b);
}

tagGMatrix3x3 NumMatrix3x3FromVectors(const tagGPosition& r0, const tagGPosition& r1, const tagGPosition& r2) {
  return {{{r0.x, r0.y, r0.z}, {r1.x, r1.y, r1.z}, {r2.x, r2.y, r2.z}}};
}

tagGTransform3d NumMatrix3dFromRotation(const tagGMatrix3x3& rot) {
  tagGTransform3d r{};
  // The nine entries are copied as they are; nothing checks that the rows are orthonormal.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r.m[i][j] = rot.m[i][j];
  return r;
}

// ---- 4x4 ----

tagGMatrix4 NumMatrix4Scaling(double factor) {
  tagGMatrix4 r{};
  r.m[0] = r.m[5] = r.m[10] = factor;
  // Entry 15 stays 1 whatever the factor. If it were scaled too, the division by w would cancel
  // the scaling.
  r.m[15] = 1.0;
  return r;
}

tagGMatrix4 NumMatrix4Translation(const tagGPosition& v) {
  tagGMatrix4 r = NumMatrix4Scaling(1.0);
  r.m[12] = v.x;
  r.m[13] = v.y;
  r.m[14] = v.z;
  return r;
}

tagGMatrix4 NumMatrix4Multiply(const tagGMatrix4& a, const tagGMatrix4& b) {
  tagGMatrix4 r{};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      double v = 0.0;
      // All four terms are summed, so projective columns combine as well, unlike in the affine
      // products above.
      for (int k = 0; k < 4; ++k) v += a.m[i * 4 + k] * b.m[k * 4 + j];
      r.m[i * 4 + j] = v;
    }
  return r;
}

tagGMatrix4 NumMatrix4RotationAbout(double angle, const tagGPosition& axis, const tagGPosition& point) {
  double len = std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
  // Protects the division by len below.
  if (!Finite(len) || len < kTiny || !Finite(angle)) return NumMatrix4Scaling(1.0);
  double x = axis.x / len, y = axis.y / len, z = axis.z / len;
  double c = std::cos(angle), s = std::sin(angle), t = 1.0 - c;
  // Column-vector rotation R (Rodrigues); for row vectors the matrix is Rᵀ.
  double R[3][3] = {{t * x * x + c, t * x * y - s * z, t * x * z + s * y},
                    {t * x * y + s * z, t * y * y + c, t * y * z - s * x},
                    {t * x * z - s * y, t * y * z + s * x, t * z * z + c}};
  tagGMatrix4 rot = NumMatrix4Scaling(1.0);
  // R is read with its indices swapped to get the transpose. For a quarter turn about z, R[1][0] =
  // 1 lands in entry 1, so (1, 0, 0) goes to (0, 1, 0).
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) rot.m[i * 4 + j] = R[j][i];
  return NumMatrix4Multiply(NumMatrix4Multiply(NumMatrix4Translation({-point.x, -point.y, -point.z}), rot),
                            NumMatrix4Translation(point));
}

tagGMatrix4 NumMatrix4From3d(const tagGTransform3d& m) {
  tagGMatrix4 r{};
  // The inner loop stops before column 3, so entries 3, 7 and 11 keep the zeros of an affine
  // matrix.
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 3; ++j) r.m[i * 4 + j] = m.m[i][j];
  r.m[15] = 1.0;
  return r;
}

NumBool NumMatrix4Convert(const tagGMatrix4& m, tagGTransform3d* out) {
  // Has to come first: a NaN compares false with the tolerance and would slip through the affine
  // test below.
  for (double v : m.m)
    if (!Finite(v)) return 0;
  if (std::fabs(m.m[3]) > kZeroTol || std::fabs(m.m[7]) > kZeroTol || std::fabs(m.m[11]) > kZeroTol ||
      std::fabs(m.m[15] - 1.0) > kZeroTol) {
    return 0;
  }
  // A null out answers 0 even for a convertible matrix, unlike the 2D inverse, which answers 1.
  if (!out) return 0;
  tagGTransform3d r{};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 3; ++j) r.m[i][j] = m.m[i * 4 + j];
  *out = r;
  return 1;
}

// ---- boxes ----

tagGBox2d NumBox2dMake(double x1, double y1, double x2, double y2) {
  return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

tagGBox2d NumBox2dNull() { return {kHuge, kHuge, -kHuge, -kHuge}; }

NumBool NumBox2dEqual(const tagGBox2d& a, const tagGBox2d& b) {
  // A NaN coordinate makes its comparison false, so such a box is not equal even to itself.
  return (std::fabs(a.x1 - b.x1) < kZeroTol && std::fabs(a.y1 - b.y1) < kZeroTol &&
          std::fabs(a.x2 - b.x2) < kZeroTol && std::fabs(a.y2 - b.y2) < kZeroTol)
             ? 1
             : 0;
}

void NumBox2dExtend(tagGBox2d* box, const tagGBox2d& by) {
  if (!box) return;
  // Extending by the null box changes nothing, because its low corner is huge and its high corner
  // hugely negative.
  box->x1 = std::min(box->x1, by.x1);
  box->y1 = std::min(box->y1, by.y1);
  box->x2 = std::max(box->x2, by.x2);
  box->y2 = std::max(box->y2, by.y2);
}

tagGBox2d NumBox2dUnion(const tagGBox2d& a, const tagGBox2d& b) {
  tagGBox2d r = a;
  NumBox2dExtend(&r, b);
  return r;
}

tagGBox2d NumBox2dIntersection(const tagGBox2d& a, const tagGBox2d& b) {
  tagGBox2d r{std::max(a.x1, b.x1), std::max(a.y1, b.y1), std::min(a.x2, b.x2), std::min(a.y2, b.y2)};
  // The strict comparison keeps boxes that merely touch: (0, 0, 1, 1) and (1, 0, 2, 1) give the
  // zero-width box (1, 0, 1, 1).
  if (r.x1 > r.x2 || r.y1 > r.y2) return NumBox2dNull();
  return r;
}

NumBool NumBox2dContains(const tagGBox2d& box, const tagGBox2d& c) {
  // The null box passes all four comparisons against an ordinary container, so it counts as
  // contained.
  return (box.x1 >= c.x1 - kZeroTol && box.y1 >= c.y1 - kZeroTol && box.x2 <= c.x2 + kZeroTol &&
          box.y2 <= c.y2 + kZeroTol)
             ? 1
             : 0;
}

tagGBox2d NumBox2dTransformed(const tagGBox2d& box, const tagGMatrix2d& m) {
  tagGBox2d r = NumBox2dNull();
  const tagGPosition2d corners[4] = {{box.x1, box.y1}, {box.x2, box.y1}, {box.x2, box.y2}, {box.x1, box.y2}};
  // A rotation or mirror can make any corner the extreme one, so two opposite corners would not be
  // enough.
  for (const auto& c : corners) {
    tagGPosition2d p = NumPoint2dTransformed(c, m);
    NumBox2dExtend(&r, {p.x, p.y, p.x, p.y});
  }
  return r;
}

tagGBox NumBoxFrom2d(const tagGBox2d& box, double z) { return {{box.x1, box.y1, z}, {box.x2, box.y2, z}}; }

tagGBox2d NumBoxTo2d(const tagGBox& box) { return {box.low.x, box.low.y, box.high.x, box.high.y}; }

NumBool NumBoxEqual(const tagGBox& a, const tagGBox& b) {
  const double* pa = &a.low.x;
  const double* pb = &b.low.x;
  // The negated comparison makes a NaN difference count as unequal.
  for (int i = 0; i < 6; ++i)
    if (!(std::fabs(pa[i] - pb[i]) < kZeroTol)) return 0;
  return 1;
}

void NumBoxExtend(tagGBox* box, const tagGBox& by) {
  if (!box) return;
  box->low = {std::min(box->low.x, by.low.x), std::min(box->low.y, by.low.y), std::min(box->low.z, by.low.z)};
  box->high = {std::max(box->high.x, by.high.x), std::max(box->high.y, by.high.y), std::max(box->high.z, by.high.z)};
}

NumBool NumBoxIntersect(const tagGBox& a, const tagGBox& b, tagGBox* out) {
  tagGBox r{{std::max(a.low.x, b.low.x), std::max(a.low.y, b.low.y), std::max(a.low.z, b.low.z)},
            {std::min(a.high.x, b.high.x), std::min(a.high.y, b.high.y), std::min(a.high.z, b.high.z)}};
  bool overlap = r.low.x <= r.high.x && r.low.y <= r.high.y && r.low.z <= r.high.z;
  // The overlap answer is taken from r before this line replaces it with the null box.
  if (!overlap) r = {{kHuge, kHuge, kHuge}, {-kHuge, -kHuge, -kHuge}};
  if (out) *out = r;
  return overlap ? 1 : 0;
}

NumTurnClass NumClassifyTurn(double angle) {
  // Much wider than kZeroTol and private to this function.
  constexpr double kTurnTolerance = 0.0001;
  const double pi = std::numbers::pi;
  // Compares the raw angle without reducing it by full turns, so 5π/2 and -π/2 match nothing,
  // while -0.00005 is still near 0. NaN matches nothing either.
  auto near = [&](double turn) { return std::abs(angle - turn) < kTurnTolerance; };
  return {near(pi / 2) || near(3 * pi / 2), near(0.0) || near(pi) || near(2 * pi)};
}
