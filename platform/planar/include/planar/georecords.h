// planar: the raw geometry records the engine's elements hand out (IVexGeometry2d slot 4), and
// the curve records read from them.
//
// A record is a 24-byte header and a body; an element's records lie back to back in one block
// of planar memory (G2dFree). All numbers are little-endian, doubles IEEE 8-byte values,
// points two doubles (x, y). Every record starts on an 8-byte boundary and its size (header
// included) is a multiple of 8, so the arrays of a body are read in place.
//
// Header: the type in the low 15 bits of the first two bytes (bit 15 is not part of it), the
// record's size in bytes at byte 4, flags at byte 18 (bit 0: a line given by base, direction
// and parameter range rather than by two points).
//
// Types and bodies (angles in radians, sense 1 counter-clockwise, 0 clockwise):
//   24  line            flag bit 0: base, direction, t0, t1; else first point, second point
//   32  rectangle       origin, width, height, angle
//   89  circle          centre, radius, sense
//   93  B-spline        pole count p, rational flag, knot count k, order, closed flag, two
//                       flag bytes, one value (kept 0); then p poles, p weights when rational,
//                       k knots
//   97  circular arc    centre, radius, start angle, end angle, sense
//   99  ellipse         centre, axis vector (the major half-axis), axis ratio (minor/major), sense
//   126 elliptical arc  start angle, end angle, centre, axis vector, axis ratio, sense
//   132 polyline        point count n, closed flag, flag byte; then n points
//
// Raw region record (several loops of curves in one record): the header (type 0, its size), the loop
// count L (4 bytes, then 4 kept 0); then L loops, each the curve count n (4 bytes), two flag
// bytes, two bytes kept 0, then n curves; each curve a kind byte ('g' line by two points, 'h'
// polyline, 'i' rectangle, 's' ellipse, 't' elliptical arc, 127 B-spline), seven bytes kept 0
// and the body of the matching type above ('s' as 99, 't' as 126), its size rounded up to 8.
// After the last loop: a point and one byte (then seven kept 0).
#pragma once

#include <cstddef>
#include <cstdint>

#include "planar/records.h"

enum G2dGeometryType : std::uint16_t {
  G2D_GEO_LINE = 24,
  G2D_GEO_RECT = 32,
  G2D_GEO_CIRCLE = 89,
  G2D_GEO_BSPLINE = 93,
  G2D_GEO_CIRCULAR_ARC = 97,
  G2D_GEO_ELLIPSE = 99,
  G2D_GEO_ELLIPTICAL_ARC = 126,
  G2D_GEO_POLYLINE = 132,
};

struct G2dGeometryHeader {
  std::uint16_t type;  // low 15 bits
  std::uint16_t reserved0;
  std::uint32_t size;  // bytes, header included, a multiple of 8
  unsigned char reserved1[10];
  unsigned char flags;  // byte 18
  unsigned char reserved2[5];
};
constexpr unsigned char G2D_GEO_LINE_PARAMETRIC = 1;

struct G2dGeoLinePoints {
  tagGPosition2d first, second;
};
struct G2dGeoCircle {
  tagGPosition2d centre;
  double radius;
  unsigned char sense, reserved[7];
};
struct G2dGeoBsplineHead {
  std::int32_t poleCount, rational, knotCount;
  unsigned char order, closed, flags[2];
  double value;
};
struct G2dGeoCircularArc {
  tagGPosition2d centre;
  double radius, start, end;
  unsigned char sense, reserved[7];
};
struct G2dGeoEllipse {
  tagGPosition2d centre, axis;
  double ratio;
  unsigned char sense, reserved[7];
};
struct G2dGeoEllipticalArc {
  double start, end;
  tagGPosition2d centre, axis;
  double ratio;
  unsigned char sense, reserved[7];
};
struct G2dGeoPolylineHead {
  std::int32_t count;
  unsigned char closed, flags, reserved[2];
};

static_assert(sizeof(G2dGeometryHeader) == 24 && offsetof(G2dGeometryHeader, size) == 4 &&
                  offsetof(G2dGeometryHeader, flags) == 18,
              "header: type at 0, size at 4, flags at 18, 24 bytes");
static_assert(sizeof(G2dLine) == 48 && sizeof(G2dGeoLinePoints) == 32 && sizeof(G2dRect) == 40, "line and rectangle bodies");
static_assert(sizeof(G2dGeoCircle) == 32 && offsetof(G2dGeoCircle, sense) == 24, "circle body");
static_assert(sizeof(G2dGeoBsplineHead) == 24 && offsetof(G2dGeoBsplineHead, order) == 12 &&
                  offsetof(G2dGeoBsplineHead, value) == 16,
              "B-spline body head");
static_assert(sizeof(G2dGeoCircularArc) == 48 && offsetof(G2dGeoCircularArc, sense) == 40, "circular arc body");
static_assert(sizeof(G2dGeoEllipse) == 48 && offsetof(G2dGeoEllipse, sense) == 40, "ellipse body");
static_assert(sizeof(G2dGeoEllipticalArc) == 64 && offsetof(G2dGeoEllipticalArc, centre) == 16 &&
                  offsetof(G2dGeoEllipticalArc, sense) == 56,
              "elliptical arc body");
static_assert(sizeof(G2dGeoPolylineHead) == 8, "polyline body head");

// The records of count curves back to back in one new block of planar memory (*records, its
// size in *size): a composite gives its pieces, so *written may exceed count. Status 2 for a
// kind without a record, 3 when memory runs out.
void G2dGeometryFromCurves(const G2dCurveRef* curves, int count, void** records, size_t* size, int* written,
                           int* status);
// The record after record (by its size).
const void* G2dNextGeometry(const void* record);
// The curve of one record into the 88-byte buffer *curve and its kind (a B-spline's and a
// polyline's arrays point into the record, which must outlive the curve: copy it with
// G2dCurveRefCopy and G2dCurveRefCopyArrays to keep it). Status 2 for a type without a curve
// or a malformed record; the buffer is then untouched.
void G2dCurveFromGeometry(const void* record, tagGCurve2d* curve, unsigned char* kind, int* status);
// One curve entry of a raw region record as above ('s' and 't' bodies of types 99 and 126),
// within the available bytes; *size: the bytes it takes, kind byte and padding included.
void G2dCurveFromRegionEntry(const unsigned char* entry, size_t available, tagGCurve2d* curve, unsigned char* kind,
                             size_t* size, int* status);
// A deep copy of a curve reference: the record into new planar memory (*copy), its arrays
// still shared; then G2dCurveRefCopyArrays gives the copy arrays of its own.
void G2dCurveRefCopy(const G2dCurveRef* curve, G2dCurveRef* copy, int* status);
void G2dCurveRefCopyArrays(const G2dCurveRef* curve, G2dCurveRef* copy, int* status);
