// numerics: table-driven tests of the call-site conventions and property tests over random input.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "numerics/numerics.h"

namespace {

// Checks the numerics functions against tables of hand-computed results and then against each
// other over 500 rounds of random transforms. The fixed cases pin down signs, multiplication
// order, tolerance limits and the results for degenerate input. The random rounds compare a
// composed matrix with its steps applied one by one, and the 3D and 4x4 forms with the 2D one. The
// tests share only constants and comparison helpers, so they do not depend on running in order.
constexpr double kPi = std::numbers::pi;
// Tight limit for the angle table, whose expected values differ from the computed ones by rounding
// alone.
constexpr double kEps = 1e-12;

// Compares each coordinate separately, not by distance. A NaN makes the comparison false, so a NaN
// result fails an EXPECT_TRUE.
bool Near(const tagGPosition2d& a, const tagGPosition2d& b, double tol = 1e-9) {
  return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol;
}
bool Near3(const tagGPosition& a, const tagGPosition& b, double tol = 1e-9) {
  return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol;
}
bool AllFinite(const tagGPosition2d& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

TEST(NumericsTolerances, AbsoluteValuesAreOrdered) {
  EXPECT_DOUBLE_EQ(NumZeroTolerance(), 1e-8);
  EXPECT_DOUBLE_EQ(NumDistanceTolerance(), 1e-6);
  // A length accepted as not degenerate must never count as zero, which needs the distance
  // tolerance to be the larger one.
  EXPECT_GT(NumDistanceTolerance(), NumZeroTolerance());
  EXPECT_GT(NumLengthTolerance(), 0.0);
}

// The expected answer is an int so that it compares directly with the NumBool result.
struct EqualCase {
  tagGPosition2d a, b;
  int equal;
};
TEST(NumericsPoints, EqualityWithinZeroTolerance) {
  // Offsets of 5e-9 and 2e-8 lie on either side of the 1e-8 limit. The case at 1000 works because
  // doubles there are spaced about 1e-13 apart, so an offset of 1e-9 survives. The NaN pair shows
  // that identical non-finite points are still unequal.
  const EqualCase cases[] = {
      {{0, 0}, {0, 0}, 1},
      {{1, 1}, {1 + 5e-9, 1}, 1},
      {{1, 1}, {1 + 2e-8, 1}, 0},
      {{1000, -1000}, {1000, -1000 + 1e-9}, 1},
      {{1e-3, 1e-3}, {2e-3, 1e-3}, 0},
      {{NAN, 0}, {NAN, 0}, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(NumPoints2dEqual(c.a, c.b), c.equal) << c.a.x << "," << c.b.x;
}

TEST(NumericsVectors, BasicOperations) {
  tagGPosition2d a{1, 2}, b{4, 6};
  // The differences are 3 and 4, so the distance is exactly 5.
  EXPECT_DOUBLE_EQ(NumDistance2d(a, b), 5.0);
  EXPECT_TRUE(Near(NumVector2dBetween(a, b), {3, 4}));
  EXPECT_TRUE(Near(NumPointBetween(0.5, a, b), {2.5, 4}));
  EXPECT_TRUE(Near(NumPointBetween(0.0, a, b), a));
  EXPECT_TRUE(Near(NumPointPlusVector(a, {1, 1}), {2, 3}));
  EXPECT_TRUE(Near(NumVector2dUnit({3, 4}), {0.6, 0.8}));
  EXPECT_TRUE(Near(NumVector2dUnit({0, 0}), {0, 0}));
  // The NaN length is caught before the division, so the result is the zero vector and not NaN.
  EXPECT_TRUE(AllFinite(NumVector2dUnit({NAN, 1})));
  EXPECT_DOUBLE_EQ(NumVector2dLength({3, 4}), 5.0);
  EXPECT_DOUBLE_EQ(NumVector2dDot({1, 2}, {3, 4}), 11.0);
  EXPECT_TRUE(Near(NumVector2dNormal({1, 0}), {0, 1}));
  EXPECT_TRUE(Near(NumVector2dScale({1, -2}, -1), {-1, 2}));
  // This value and the next lie below and above the zero tolerance of 1e-8.
  EXPECT_TRUE(NumVector2dIsZero({1e-9, 0}));
  EXPECT_FALSE(NumVector2dIsZero({1e-7, 0}));
}

struct AngleCase {
  tagGPosition2d a, b;
  double angle;
};
TEST(NumericsVectors, AngleFromFirstToSecond) {
  // The pairs with b = (0, 1) and (0, -1) fix the sign for each direction of turn. For (-1,
  // -1e-300) the cross is -1e-300 and atan2 rounds to -π, so the case fails unless that is folded
  // to π. For (2, 2) and (-3, 3) the cross is 12 and the dot 0, which gives π/2 without unit
  // vectors.
  const AngleCase cases[] = {
      {{1, 0}, {0, 1}, kPi / 2},   {{1, 0}, {0, -1}, -kPi / 2}, {{0, 1}, {1, 0}, -kPi / 2},
      {{1, 0}, {-1, 0}, kPi},      {{1, 0}, {-1, -1e-300}, kPi}, {{1, 0}, {1, 1}, kPi / 4},
      {{0, 0}, {1, 0}, 0.0},       {{2, 2}, {-3, 3}, kPi / 2},
  };
  for (const auto& c : cases) EXPECT_NEAR(NumVector2dAngle(c.a, c.b), c.angle, kEps);
}

TEST(NumericsVectors, PerpendicularWithinTolerance) {
  EXPECT_TRUE(NumVector2dPerpendicular({1, 0}, {0, 5}));
  // The cosine here is about 1e-9 and passes; in the next line it is about 1e-6 and does not.
  EXPECT_TRUE(NumVector2dPerpendicular({1, 0}, {1e-9, 1}));
  EXPECT_FALSE(NumVector2dPerpendicular({1, 0}, {1e-6, 1}));
  // The dot product with a zero vector is 0, so this case depends on the explicit zero test.
  EXPECT_FALSE(NumVector2dPerpendicular({0, 0}, {0, 1}));
}

TEST(NumericsPositions, From2dTo2dAndTransform4) {
  tagGPosition p = NumPositionFrom2d({1, 2});
  EXPECT_TRUE(Near3(p, {1, 2, 0}));
  EXPECT_TRUE(Near(NumPositionTo2d({3, 4, 5}), {3, 4}));
  tagGMatrix4 t = NumMatrix4Translation({1, 2, 3});
  EXPECT_TRUE(Near3(NumPositionTransform4({1, 1, 1}, t), {2, 3, 4}));
  tagGPosition out{};
  // The type of the matrix argument selects the overload: 4x4 here, the 3D record in the next
  // call.
  NumPosition3dTransformed(&out, NumMatrix4Scaling(2.0), {1, 2, 3});
  EXPECT_TRUE(Near3(out, {2, 4, 6}));
  NumPosition3dTransformed(&out, NumMatrix3dTranslation({1, 0, 0}), {1, 2, 3});
  EXPECT_TRUE(Near3(out, {2, 2, 3}));
  tagGMatrix4 zero{};  // w = 0 everywhere: no division, no NaN
  tagGPosition z = NumPositionTransform4({1, 2, 3}, zero);
  // The sums are all 0 as well, so this holds only because the division by w is skipped.
  EXPECT_TRUE(std::isfinite(z.x) && std::isfinite(z.y) && std::isfinite(z.z));
}

// The name is printed on failure, since a matrix alone would not show which row of the table
// broke.
struct TransformCase {
  const char* name;
  tagGMatrix2d m;
  tagGPosition2d in, out;
};
TEST(NumericsMatrix2d, KnownTransforms) {
  // Two rows traced: the half turn about (1, 1) takes (2, 1) to (1, 0), (-1, 0) and back to (0,
  // 1). The diagonal mirror through (0, 1) takes (1, 1) to (1, 0), swaps it to (0, 1) and shifts
  // it to (0, 2).
  const TransformCase cases[] = {
      {"rotation 90", NumMatrix2dRotation(kPi / 2), {1, 0}, {0, 1}},
      {"rotation about", NumMatrix2dRotationAbout(kPi, {1, 1}), {2, 1}, {0, 1}},
      {"translation", NumMatrix2dTranslation({2, -3}), {1, 1}, {3, -2}},
      {"scaling", NumMatrix2dScaling(2.0), {1, -1}, {2, -2}},
      {"scaling xy", NumMatrix2dScaling(2.0, 3.0), {1, 1}, {2, 3}},
      {"scaling about", NumMatrix2dScalingAbout(2.0, {1, 1}), {2, 2}, {3, 3}},
      {"mirror x axis", NumMatrix2dMirror({1, 0}, {0, 0}), {1, 2}, {1, -2}},
      {"mirror diagonal through point", NumMatrix2dMirror({1, 1}, {0, 1}), {1, 1}, {0, 2}},
      {"reflection (1,0)", NumMatrix2dReflection({1, 0}), {3, 4}, {3, -4}},
      {"mirror zero direction is identity", NumMatrix2dMirror({0, 0}, {5, 5}), {3, 4}, {3, 4}},
  };
  for (const auto& c : cases) EXPECT_TRUE(Near(NumPoint2dTransformed(c.in, c.m), c.out)) << c.name;
  // Vectors ignore the translation.
  EXPECT_TRUE(Near(NumVector2dTransformed({1, 0}, NumMatrix2dTranslation({5, 5})), {1, 0}));
  // An eighth of a turn with a positive y result confirms the counter-clockwise sense for vectors
  // too.
  EXPECT_TRUE(Near(NumVector2dTransformed({1, 0}, NumMatrix2dRotation(kPi / 4)), {std::sqrt(0.5), std::sqrt(0.5)}));
}

TEST(NumericsMatrix2d, ProductAppliesFirstOperandFirst) {
  // T(−x, −y) · R · T(x, y) rotates about (x, y).
  tagGMatrix2d m = NumMatrix2dMultiply(NumMatrix2dMultiply(NumMatrix2dTranslation({-1, 0}), NumMatrix2dRotation(kPi / 2)),
                                       NumMatrix2dTranslation({1, 0}));
  // The point goes (2, 0), (1, 0), (0, 1), (1, 1). Applying the factors in the opposite order
  // would end at (-1, 3), so a reversed product cannot pass.
  EXPECT_TRUE(Near(NumPoint2dTransformed({2, 0}, m), {1, 1}));
  // Translate then scale differs from scale then translate.
  tagGMatrix2d ts = NumMatrix2dMultiply(NumMatrix2dTranslation({1, 0}), NumMatrix2dScaling(2.0));
  tagGMatrix2d st;
  // Uses the out-pointer form, so both forms of the product are covered.
  NumMatrix2dMultiply(&st, NumMatrix2dScaling(2.0), NumMatrix2dTranslation({1, 0}));
  // The origin moves to (1, 0) and is doubled to (2, 0); in the other order the scaling leaves it
  // at 0 and only the shift remains.
  EXPECT_TRUE(Near(NumPoint2dTransformed({0, 0}, ts), {2, 0}));
  EXPECT_TRUE(Near(NumPoint2dTransformed({0, 0}, st), {1, 0}));
}

TEST(NumericsMatrix2d, InverseAndSingular) {
  // Unequal scale factors followed by a rotation give a linear part that is not symmetric, so an
  // inverse with its off-diagonal entries swapped would be noticed.
  tagGMatrix2d m = NumMatrix2dMultiply(NumMatrix2dScaling(2.0, 0.5), NumMatrix2dRotationAbout(0.3, {4, -1}));
  tagGMatrix2d inv = NumMatrix2dInverse(m);
  tagGPosition2d p{3, 7};
  EXPECT_TRUE(Near(NumPoint2dTransformed(NumPoint2dTransformed(p, m), inv), p));
  // The shift by (9, 9) is a marker: if it is still there after the failed inverse, out was not
  // written.
  tagGMatrix2d out = NumMatrix2dTranslation({9, 9});
  EXPECT_EQ(NumMatrix2dInverse(NumMatrix2dScaling(0.0), &out), 0);
  EXPECT_TRUE(Near(NumPoint2dTransformed({0, 0}, out), {9, 9}));  // untouched
  // The value form has no status to return, so it shows the same failure as an identity matrix.
  tagGMatrix2d id = NumMatrix2dInverse(NumMatrix2dScaling(0.0));
  EXPECT_TRUE(Near(NumPoint2dTransformed({1, 2}, id), {1, 2}));
  // A view mapping V = S(zoom)·T(ox, −oy)·Reflection((1, 0)) and its inverse.
  tagGMatrix2d v = NumMatrix2dMultiply(NumMatrix2dMultiply(NumMatrix2dScaling(3.0), NumMatrix2dTranslation({2, -5})),
                                       NumMatrix2dReflection({1, 0}));
  // The mapping takes (1, 1) to (3, 3), (5, -2) and (5, 2); the inverse has to bring it back
  // through scaling, shift and reflection.
  EXPECT_TRUE(Near(NumPoint2dTransformed(NumPoint2dTransformed({1, 1}, v), NumMatrix2dInverse(v)), {1, 1}));
}

TEST(NumericsMatrix3d, From2dTranslationScalingMultiply) {
  tagGTransform3d t = NumMatrix3dFrom2d(NumMatrix2dRotation(kPi / 2));
  tagGPosition out;
  // The z value 7 is there to show that lifting a 2D matrix leaves z alone.
  NumPosition3dTransformed(&out, t, {1, 0, 7});
  EXPECT_TRUE(Near3(out, {0, 1, 7}));
  tagGTransform3d id = NumMatrix3dScaling(1.0);
  NumPosition3dTransformed(&out, id, {1, 2, 3});
  EXPECT_TRUE(Near3(out, {1, 2, 3}));
  // The shift is the second point minus the first, (1, 0, -1); swapped arguments would change both
  // signs.
  tagGTransform3d tr = NumMatrix3dTranslation(tagGPosition{1, 2, 3}, tagGPosition{2, 2, 2});
  NumPosition3dTransformed(&out, tr, {0, 0, 0});
  EXPECT_TRUE(Near3(out, {1, 0, -1}));
  tagGTransform3d both;
  NumMatrix3dMultiply(&both, NumMatrix3dTranslation(tagGPosition{1, 0, 0}), NumMatrix3dScaling(2.0));
  NumPosition3dTransformed(&out, both, {0, 0, 0});
  EXPECT_TRUE(Near3(out, {2, 0, 0}));  // translate first, then scale
  // The first row is the image of the x unit vector, so (1, 0, 0) must come out as (0, 1, 0).
  // Treating the vectors as columns would give (0, -1, 0).
  tagGMatrix3x3 rz = NumMatrix3x3FromVectors({0, 1, 0}, {-1, 0, 0}, {0, 0, 1});
  NumPosition3dTransformed(&out, NumMatrix3dFromRotation(rz), {1, 0, 0});
  EXPECT_TRUE(Near3(out, {0, 1, 0}));
}

TEST(NumericsMatrix4, ScalingRotationTranslationConvert) {
  tagGMatrix4 id = NumMatrix4Scaling(1.0);
  // Indices divisible by 5, that is 0, 5, 10 and 15, are the diagonal of a 4x4 matrix stored by
  // rows.
  for (int i = 0; i < 16; ++i) EXPECT_DOUBLE_EQ(id.m[i], (i % 5 == 0) ? 1.0 : 0.0);
  tagGMatrix4 r = NumMatrix4RotationAbout(kPi / 2, {0, 0, 1}, {1, 0, 0});
  // Relative to the axis through (1, 0, 0) the point is (1, 0, 0); it turns to (0, 1, 0) and moves
  // back to (1, 1, 0).
  EXPECT_TRUE(Near3(NumPositionTransform4({2, 0, 0}, r), {1, 1, 0}));
  tagGMatrix4 t = NumMatrix4Translation({0, 0, 5});
  EXPECT_DOUBLE_EQ(t.m[14], 5.0);  // translation in entries 12, 13, 14
  // A placement that applies T2, then F, then R, then T1.
  tagGMatrix4 t2 = NumMatrix4Translation({1, 0, 0});
  tagGMatrix4 f = NumMatrix4Scaling(2.0);
  tagGMatrix4 rot = NumMatrix4RotationAbout(kPi / 2, {0, 0, 1}, {0, 0, 0});
  tagGMatrix4 t1 = NumMatrix4Translation({0, 0, 1});
  tagGMatrix4 all = NumMatrix4Multiply(NumMatrix4Multiply(NumMatrix4Multiply(t2, f), rot), t1);
  // The origin goes to (1, 0, 0), is doubled to (2, 0, 0), turned to (0, 2, 0) and lifted to (0,
  // 2, 1). A change in the order of the factors shows up here.
  EXPECT_TRUE(Near3(NumPositionTransform4({0, 0, 0}, all), {0, 2, 1}));
  tagGTransform3d conv;
  // ASSERT ends the test on failure, because conv has no values until the conversion succeeds and
  // the lines below read it.
  ASSERT_EQ(NumMatrix4Convert(all, &conv), 1);
  tagGPosition out;
  NumPosition3dTransformed(&out, conv, {0, 0, 0});
  EXPECT_TRUE(Near3(out, {0, 2, 1}));
  // The origin checks the translation alone; a point with three different coordinates also
  // exercises the linear part on the way to the 3D record and back.
  EXPECT_TRUE(Near3(NumPositionTransform4({3, 4, 5}, NumMatrix4From3d(conv)), NumPositionTransform4({3, 4, 5}, all)));
  tagGMatrix4 proj = id;
  // Makes w depend on x, which a 3D record without a projective column cannot hold.
  proj.m[3] = 0.5;
  EXPECT_EQ(NumMatrix4Convert(proj, &conv), 0);
  tagGMatrix4 bad = id;
  // Entry 0 is not looked at by the affine test, so only the finiteness check can reject this
  // matrix.
  bad.m[0] = NAN;
  EXPECT_EQ(NumMatrix4Convert(bad, &conv), 0);
  // A zero axis is identity, never NaN.
  tagGMatrix4 z = NumMatrix4RotationAbout(1.0, {0, 0, 0}, {1, 1, 1});
  EXPECT_TRUE(Near3(NumPositionTransform4({1, 2, 3}, z), {1, 2, 3}));
}

TEST(NumericsBoxes, MakeEqualExtendUnionIntersection) {
  tagGBox2d e = NumBox2dMake(0, 0, 0, 0);
  EXPECT_TRUE(NumBox2dEqual(e, tagGBox2d{0, 0, 0, 0}));
  tagGBox2d a = NumBox2dMake(2, 3, 0, 1);  // normalised
  EXPECT_DOUBLE_EQ(a.x1, 0);
  EXPECT_DOUBLE_EQ(a.y2, 3);
  tagGBox2d b = NumBox2dMake(1, 2, 5, 6);
  tagGBox2d u = NumBox2dUnion(a, b);
  EXPECT_TRUE(NumBox2dEqual(u, tagGBox2d{0, 1, 5, 6}));
  tagGBox2d i = NumBox2dIntersection(a, b);
  // a is (0, 1, 2, 3) and b is (1, 2, 5, 6), so the larger low corner is (1, 2) and the smaller
  // high corner (2, 3).
  EXPECT_TRUE(NumBox2dEqual(i, tagGBox2d{1, 2, 2, 3}));
  tagGBox2d none = NumBox2dIntersection(a, NumBox2dMake(10, 10, 11, 11));
  EXPECT_TRUE(NumBox2dEqual(none, tagGBox2d{1e30, 1e30, -1e30, -1e30}));
  tagGBox2d n = NumBox2dNull();
  NumBox2dExtend(&n, a);
  // Extending the null box by a must give a itself, which is what lets a running union start from
  // it.
  EXPECT_TRUE(NumBox2dEqual(n, a));
  EXPECT_TRUE(NumBox2dContains(i, a));
  // b reaches x = 5 while a ends at x = 2.
  EXPECT_FALSE(NumBox2dContains(b, a));
  tagGBox2d rot = NumBox2dTransformed(NumBox2dMake(-1, -1, 1, 1), NumMatrix2dRotation(kPi / 4));
  // The corner (1, -1) lies √2 from the origin and turns onto the x axis, so the range box grows
  // from 1 to √2.
  EXPECT_NEAR(rot.x2, std::sqrt(2.0), 1e-12);
  tagGBox b3 = NumBoxFrom2d(a);
  EXPECT_TRUE(NumBox2dEqual(NumBoxTo2d(b3), a));
  EXPECT_DOUBLE_EQ(b3.low.z, 0.0);
  tagGBox z{};
  EXPECT_TRUE(NumBoxEqual(z, tagGBox{}));
  // The 3D null box is written out by hand; the two extensions then build up the range from
  // nothing.
  tagGBox r{{1e30, 1e30, 1e30}, {-1e30, -1e30, -1e30}};
  NumBoxExtend(&r, {{0, 0, 0}, {1, 1, 1}});
  NumBoxExtend(&r, {{-1, 2, 0}, {0, 3, 0}});
  EXPECT_TRUE(NumBoxEqual(r, {{-1, 0, 0}, {1, 3, 1}}));
  tagGBox clip;
  EXPECT_TRUE(NumBoxIntersect(r, {{0.5, 0.5, -5}, {5, 5, 5}}, &clip));
  // In z the second box spans -5 to 5, so the limits 0 and 1 come from r, while the low x and y
  // come from the second box.
  EXPECT_TRUE(NumBoxEqual(clip, {{0.5, 0.5, 0}, {1, 3, 1}}));
  EXPECT_FALSE(NumBoxIntersect(r, {{5, 5, 5}, {6, 6, 6}}, &clip));
}

// ---- properties over random input (fixed seed) ----

TEST(NumericsProperties, TransformsComposeAsDocumented) {
  // The fixed seed repeats the same values on each run of a build, so a failure can be reproduced.
  std::mt19937_64 rng(20240531);
  std::uniform_real_distribution<double> coord(-1000.0, 1000.0);
  std::uniform_real_distribution<double> ang(-10.0, 10.0);
  // Factors stay at 0.01 or above, so the scaling, and the product left that is inverted below,
  // never become singular.
  std::uniform_real_distribution<double> fac(0.01, 100.0);
  for (int i = 0; i < 500; ++i) {
    tagGMatrix2d a = NumMatrix2dRotationAbout(ang(rng), {coord(rng), coord(rng)});
    tagGMatrix2d b = NumMatrix2dScalingAbout(fac(rng), {coord(rng), coord(rng)});
    tagGMatrix2d c = NumMatrix2dMirror({coord(rng), coord(rng)}, {coord(rng), coord(rng)});
    tagGPosition2d p{coord(rng), coord(rng)};
    // (A·B)·C applied to p equals C(B(A(p))), and the product is associative.
    tagGPosition2d seq = NumPoint2dTransformed(NumPoint2dTransformed(NumPoint2dTransformed(p, a), b), c);
    tagGMatrix2d left = NumMatrix2dMultiply(NumMatrix2dMultiply(a, b), c);
    tagGMatrix2d right = NumMatrix2dMultiply(a, NumMatrix2dMultiply(b, c));
    // The allowance grows with the result, because scaling by up to 100 makes coordinates large
    // and rounding errors grow with them.
    double tol = 1e-9 * (1.0 + std::fabs(seq.x) + std::fabs(seq.y));
    EXPECT_TRUE(Near(NumPoint2dTransformed(p, left), seq, tol));
    EXPECT_TRUE(Near(NumPoint2dTransformed(p, right), seq, tol));
    // Inverse undoes; mirror is an involution; 3D and 4x4 forms agree with the 2D one.
    EXPECT_TRUE(Near(NumPoint2dTransformed(NumPoint2dTransformed(p, left), NumMatrix2dInverse(left)), p,
                     1e-7 * (1.0 + std::fabs(p.x) + std::fabs(p.y))));
    // Mirroring twice about the same line returns the point, so no inverse is needed here.
    EXPECT_TRUE(Near(NumPoint2dTransformed(NumPoint2dTransformed(p, c), c), p, 1e-8));
    tagGPosition q;
    // z = 3 has to come through unchanged while x and y follow the 2D product.
    NumPosition3dTransformed(&q, NumMatrix3dFrom2d(left), NumPositionFrom2d(p, 3.0));
    EXPECT_TRUE(Near3(q, NumPositionFrom2d(seq, 3.0), tol));
    tagGPosition q4 = NumPositionTransform4(NumPositionFrom2d(p), NumMatrix4From3d(NumMatrix3dFrom2d(left)));
    EXPECT_TRUE(Near3(q4, NumPositionFrom2d(seq), tol));
    // Vector angle of rotated vectors equals the rotation angle (mod 2π).
    double theta = ang(rng);
    tagGPosition2d v{coord(rng), coord(rng)};
    tagGPosition2d w = NumVector2dTransformed(v, NumMatrix2dRotation(theta));
    // The measured angle lies in (-π, π] but theta runs from -10 to 10, so they may differ by full
    // turns. For theta = 7 the angle is about 0.717, and remainder reduces the difference of -2π
    // to 0.
    double diff = std::remainder(NumVector2dAngle(v, w) - theta, 2 * kPi);
    EXPECT_NEAR(diff, 0.0, 1e-9);
  }
}

TEST(NumericsTurns, QuarterTurnsSwapAxesAndHalfAndFullTurnsKeepThemWithinATenThousandth) {
  struct Case {
    double angle;
    NumBool quarter;
    NumBool keepsAxes;
  };
  // Offsets of 0.00009 and 0.00011 lie on either side of the 0.0001 limit. A slightly negative
  // angle still counts as no turn, but -π/2 and -π match neither class because angles are not
  // normalised.
  const Case cases[] = {
      {0.0, 0, 1},           {0.00009, 0, 1},          {-0.00009, 0, 1},        {kPi / 2, 1, 0},
      {kPi / 2 + 0.00009, 1, 0}, {kPi / 2 + 0.00011, 0, 0}, {kPi, 0, 1},          {3 * kPi / 2 - 0.00009, 1, 0},
      {2 * kPi, 0, 1},       {kPi / 4, 0, 0},          {-kPi / 2, 0, 0},         {-kPi, 0, 0},
  };
  for (const Case& c : cases) {
    NumTurnClass turn = NumClassifyTurn(c.angle);
    // The angle is printed on failure to identify the row; both flags are checked, so an angle put
    // in the wrong class fails twice.
    EXPECT_EQ(turn.quarter, c.quarter) << c.angle;
    EXPECT_EQ(turn.keepsAxes, c.keepsAxes) << c.angle;
  }
}

}  // namespace
