// numerics: the platform's mathematical helpers for the drafting modules.
// Tolerances, points and vectors, 2D/3D/4x4 matrices and range boxes. No status: each
// function returns its result (or fills the out value the call sites name).
//
// Conventions (one line each):
// - Units: lengths in database units, angles in radians, counter-clockwise positive.
// - Matrices act on row vectors: p' = p·M; the product A·B (NumMatrix*Multiply(A, B)) applies A first.
// - Degenerate input never yields NaN or infinity (a zero vector stays zero, a singular inverse gives
//   identity, see each line); plain arithmetic (sums, products, transforms) passes its input through.
#pragma once

#include <cstdint>

using NumBool = int;  // 0 false, 1 true (the platform's BOOL)

// ---- value types (layouts are part of the interface; sizes checked below) ----
struct tagGPosition2d {  // point or vector in the plane
  double x;
  double y;
};
struct tagGPosition {  // 3D position or vector
  double x;
  double y;
  double z;
};
struct tagGBox {  // 3D range box: low corner, high corner
  tagGPosition low;
  tagGPosition high;
};
struct tagGBox2d {  // 2D range box: (x1, y1) low corner, (x2, y2) high corner
  double x1;
  double y1;
  double x2;
  double y2;
};
// 2D affine matrix, 64 bytes: rows m[0], m[1] are the images of the x and y unit vectors,
// m[2] the translation (p' = (x, y, 1)·[m]); reserved is kept zero.
struct tagGMatrix2d {
  double m[3][2];
  double reserved[2];
};
// 3D affine transform, 112 bytes (the engine's transform record): rows m[0..2] the images of
// the unit vectors, m[3] the translation; reserved is kept zero.
struct tagGTransform3d {
  double m[4][3];
  double reserved[2];
};
// 3x3 linear matrix (rows).
struct tagGMatrix3x3 {
  double m[3][3];
};
// 4x4 homogeneous matrix of doubles, row-major, row vectors: entries 12, 13, 14 the translation,
// entries 3, 7, 11 the projective column (0 for affine), entry 15 normally 1.
struct tagGMatrix4 {
  double m[16];
};
using Matrix2d = tagGMatrix2d;
using Transform3d = tagGTransform3d;

static_assert(sizeof(tagGPosition2d) == 16, "tagGPosition2d is two doubles");
static_assert(sizeof(tagGPosition) == 24, "tagGPosition is three doubles");
static_assert(sizeof(tagGBox) == 48, "tagGBox is two positions");
static_assert(sizeof(tagGBox2d) == 32, "tagGBox2d is four doubles");
static_assert(sizeof(tagGMatrix2d) == 64, "the 2D matrix record is 64 bytes");
static_assert(sizeof(tagGTransform3d) == 112, "the 3D transform record is 112 bytes");
static_assert(sizeof(tagGMatrix4) == 128, "the 4x4 matrix is 16 doubles");

// ---- tolerances (absolute, database units; fit for drawings from 1e-3 to 1e3 units) ----
// NumZeroTolerance: 1e-8, zero and equality tests (|x| < tolerance); also used as the angle tolerance (radians).
double NumZeroTolerance();
// NumDistanceTolerance: 1e-6, the least accepted length (shorter segments, radii and axes are degenerate).
double NumDistanceTolerance();
// NumLengthTolerance: 1e-6, the length resolution of measurements (areas, strips).
double NumLengthTolerance();

// ---- points and vectors ----
// NumPoints2dEqual: 1 when the distance of a and b is below NumZeroTolerance.
NumBool NumPoints2dEqual(const tagGPosition2d& a, const tagGPosition2d& b);
double NumDistance2d(const tagGPosition2d& a, const tagGPosition2d& b);  // 0 for non-finite input
tagGPosition2d NumVector2dMake(double x, double y);
tagGPosition2d NumVector2dBetween(const tagGPosition2d& a, const tagGPosition2d& b);  // b − a
tagGPosition2d NumPointBetween(double t, const tagGPosition2d& a, const tagGPosition2d& b);  // a + t(b − a)
tagGPosition2d NumPointPlusVector(const tagGPosition2d& p, const tagGPosition2d& v);  // p + v
// NumVector2dUnit: v / |v|; a vector shorter than 1e-300 (or non-finite) gives (0, 0).
tagGPosition2d NumVector2dUnit(const tagGPosition2d& v);
double NumVector2dLength(const tagGPosition2d& v);  // 0 for non-finite input
double NumVector2dDot(const tagGPosition2d& a, const tagGPosition2d& b);
// NumVector2dAngle: signed angle from a to b in (−π, π], counter-clockwise positive; 0 when either is zero.
double NumVector2dAngle(const tagGPosition2d& a, const tagGPosition2d& b);
// NumVector2dIsZero: 1 when |v| < NumZeroTolerance.
NumBool NumVector2dIsZero(const tagGPosition2d& v);
// NumVector2dPerpendicular: 1 when the cosine of the angle between a and b is below NumZeroTolerance; 0 for a zero vector.
NumBool NumVector2dPerpendicular(const tagGPosition2d& a, const tagGPosition2d& b);
// NumVector2dNormal: v turned a quarter turn counter-clockwise, (−y, x), same length.
tagGPosition2d NumVector2dNormal(const tagGPosition2d& v);
tagGPosition2d NumVector2dScale(const tagGPosition2d& v, double factor);
tagGPosition2d NumPoint2dTransformed(const tagGPosition2d& p, const tagGMatrix2d& m);   // p·M with translation
tagGPosition2d NumVector2dTransformed(const tagGPosition2d& v, const tagGMatrix2d& m);  // v·M without translation
tagGPosition NumPositionFrom2d(const tagGPosition2d& p, double z = 0.0);  // (x, y, z)
tagGPosition2d NumPositionTo2d(const tagGPosition& p);                    // (x, y), z dropped
// NumPositionTransform4: (x, y, z, 1)·M divided by w; w of magnitude below 1e-300 is taken as 1.
tagGPosition NumPositionTransform4(const tagGPosition& p, const tagGMatrix4& m);
// NumPosition3dTransformed: out = point through the transform (4x4 as NumPositionTransform4, or the 3D record).
void NumPosition3dTransformed(tagGPosition* out, const tagGMatrix4& m, const tagGPosition& p);
void NumPosition3dTransformed(tagGPosition* out, const tagGTransform3d& m, const tagGPosition& p);

// ---- 2D matrices ----
tagGMatrix2d NumMatrix2dIdentity();
tagGMatrix2d NumMatrix2dRotation(double angle);  // about the origin, counter-clockwise
tagGMatrix2d NumMatrix2dRotationAbout(double angle, const tagGPosition2d& centre);
tagGMatrix2d NumMatrix2dTranslation(const tagGPosition2d& vector);
tagGMatrix2d NumMatrix2dScaling(double factor);  // uniform, about the origin
tagGMatrix2d NumMatrix2dScaling(double sx, double sy);
tagGMatrix2d NumMatrix2dScalingAbout(double factor, const tagGPosition2d& centre);
// NumMatrix2dMirror: reflection about the line through point along direction; a zero direction gives identity.
tagGMatrix2d NumMatrix2dMirror(const tagGPosition2d& direction, const tagGPosition2d& point);
// NumMatrix2dReflection: reflection about the line through the origin along axis; a zero axis gives identity.
tagGMatrix2d NumMatrix2dReflection(const tagGPosition2d& axis);
tagGMatrix2d NumMatrix2dMultiply(const tagGMatrix2d& a, const tagGMatrix2d& b);  // applies a, then b
void NumMatrix2dMultiply(tagGMatrix2d* out, const tagGMatrix2d& a, const tagGMatrix2d& b);
// NumMatrix2dInverse: the inverse; singular (|det| ≤ 1e-14·max entry²) or non-finite gives identity
// (the BOOL form answers 0 then and leaves out untouched).
tagGMatrix2d NumMatrix2dInverse(const tagGMatrix2d& m);
NumBool NumMatrix2dInverse(const tagGMatrix2d& m, tagGMatrix2d* out);

// NumTurnClass: how a turn by angle (radians, not normalised) treats horizontal and vertical
// directions, within 0.0001 rad: a quarter turn (π/2 or 3π/2) swaps them; no turn, a half or a
// full turn (0, π, 2π) keeps them; any other angle, a negative one included, does neither.
struct NumTurnClass {
  NumBool quarter;
  NumBool keepsAxes;
};
NumTurnClass NumClassifyTurn(double angle);

// ---- 3D transforms ----
tagGTransform3d NumMatrix3dIdentity();
tagGTransform3d NumMatrix3dFrom2d(const tagGMatrix2d& m);  // acts on x, y as m; z unchanged
tagGTransform3d NumMatrix3dTranslation(const tagGPosition& vector);
tagGTransform3d NumMatrix3dTranslation(const tagGPosition& from, const tagGPosition& to);  // by to − from
tagGTransform3d NumMatrix3dScaling(double factor);  // 1.0 = identity
tagGTransform3d NumMatrix3dMultiply(const tagGTransform3d& a, const tagGTransform3d& b);  // applies a, then b
void NumMatrix3dMultiply(tagGTransform3d* out, const tagGTransform3d& a, const tagGTransform3d& b);
// NumMatrix3x3FromVectors: the 3x3 matrix whose rows are r0, r1, r2.
tagGMatrix3x3 NumMatrix3x3FromVectors(const tagGPosition& r0, const tagGPosition& r1, const tagGPosition& r2);
// NumMatrix3dFromRotation: the transform with that 3x3 linear part and no translation.
tagGTransform3d NumMatrix3dFromRotation(const tagGMatrix3x3& rotation);

// ---- 4x4 matrices ----
tagGMatrix4 NumMatrix4Scaling(double factor);  // 1.0 = identity
tagGMatrix4 NumMatrix4Translation(const tagGPosition& vector);
// NumMatrix4RotationAbout: rotation by angle (right-handed) about the axis direction through point;
// a zero axis gives identity.
tagGMatrix4 NumMatrix4RotationAbout(double angle, const tagGPosition& axis, const tagGPosition& point);
tagGMatrix4 NumMatrix4Multiply(const tagGMatrix4& a, const tagGMatrix4& b);  // applies a, then b
tagGMatrix4 NumMatrix4From3d(const tagGTransform3d& m);
// NumMatrix4Convert: the 4x4 as the engine's 3D transform record; 0 (out untouched) unless it is finite
// and affine (projective column (0, 0, 0) and entry 15 equal to 1 within NumZeroTolerance).
NumBool NumMatrix4Convert(const tagGMatrix4& m, tagGTransform3d* out);

// ---- boxes ----
// NumBox2dMake: the box of the two corners, normalised (x1 ≤ x2, y1 ≤ y2); four zeros make the empty box.
tagGBox2d NumBox2dMake(double x1, double y1, double x2, double y2);
// NumBox2dNull: the null box (1e30, 1e30, −1e30, −1e30) that extending ignores.
tagGBox2d NumBox2dNull();
NumBool NumBox2dEqual(const tagGBox2d& a, const tagGBox2d& b);  // every coordinate within NumZeroTolerance
void NumBox2dExtend(tagGBox2d* box, const tagGBox2d& by);       // box becomes the union (componentwise min/max)
tagGBox2d NumBox2dUnion(const tagGBox2d& a, const tagGBox2d& b);
// NumBox2dIntersection: the common part; the null box when they do not overlap (touching counts as overlap).
tagGBox2d NumBox2dIntersection(const tagGBox2d& a, const tagGBox2d& b);
// NumBox2dContains: 1 when box lies within container (NumZeroTolerance slack).
NumBool NumBox2dContains(const tagGBox2d& box, const tagGBox2d& container);
// NumBox2dTransformed: the range box of the box's four corners transformed by m.
tagGBox2d NumBox2dTransformed(const tagGBox2d& box, const tagGMatrix2d& m);
tagGBox NumBoxFrom2d(const tagGBox2d& box, double z = 0.0);  // both z values z
tagGBox2d NumBoxTo2d(const tagGBox& box);                     // z dropped
NumBool NumBoxEqual(const tagGBox& a, const tagGBox& b);      // every coordinate within NumZeroTolerance
void NumBoxExtend(tagGBox* box, const tagGBox& by);           // box becomes the union
// NumBoxIntersect: out = common part of a and b; answers 0 (out the 3D null box) when they do not overlap.
NumBool NumBoxIntersect(const tagGBox& a, const tagGBox& b, tagGBox* out);
