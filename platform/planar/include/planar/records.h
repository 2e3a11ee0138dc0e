// planar: the curve records, their kind codes and the status values of every planar function.
//
// Records are plain values copied byte for byte by their users; the layouts and sizes below are
// part of the interface. Every planar function ends with an `int* status` (see G2dStatus); on any
// non-zero status the out values are left untouched.
#pragma once

#include <cstddef>

#include "numerics/numerics.h"

// Status values written to the trailing `int* status` of every planar function.
enum G2dStatus : int {
  G2D_OK = 0,              // done
  G2D_DEGENERATE = 1,      // degenerate input: coincident points, zero length/radius/vector/sweep
  G2D_BAD_ARGUMENT = 2,    // null pointer, non-finite number or one beyond 1e100, malformed record,
                           // unsupported kind, too small a buffer
  G2D_NO_MEMORY = 3,       // allocation failed
  G2D_NO_SUCH_CURVE = 5,   // well-formed input that no curve satisfies (collinear points, radius too small)
  G2D_NOT_CONVERGED = 6,   // an iteration did not converge (never silently answered)
};

// Curve kind codes: the kind travels beside a record (G2dCurveRef).
enum G2dKind : unsigned char {
  G2D_KIND_LINE = 'g',              // 103, G2dLine
  G2D_KIND_POLYLINE = 'h',          // 104, G2dPolyline (a line string's curve; see polylines.h)
  G2D_KIND_RECT = 'i',              // 105, G2dRect
  G2D_KIND_ELLIPSE = 's',           // 115, G2dEllipse (full ellipse or circle)
  G2D_KIND_ARC = 't',               // 116, G2dArc (circular or elliptical arc)
  G2D_KIND_ELLIPTICAL_ARC = 'u',    // 117, element code of an elliptical arc: read as G2D_KIND_ARC
  G2D_KIND_CIRCLE = 'v',            // 118, element code of a circle: read as G2D_KIND_ELLIPSE
  G2D_KIND_BSPLINE = 127,           // G2dBspline
  G2D_KIND_COMPOSITE = 'p',         // 112, G2dCurveList: a chain of curves in travel order (along.h)
  G2D_KIND_ARRAY_SET = 135,         // G2dArraySet: no planar function makes or reads one
};

// Line, 48 bytes: the points base + t·direction for t in [t0, t1]. Lines made here have a unit
// direction (so parameters are distances) and t0 ≤ t1.
struct G2dLine {
  tagGPosition2d base;
  tagGPosition2d direction;
  double t0;
  double t1;
};

// Ellipse or circle, 48 bytes: P(θ) = centre + cos θ·major + sin θ·minor. major and minor are the
// perpendicular half-axis vectors; the sense is part of the record: counter-clockwise (1) when
// minor is major turned +90°, clockwise (0) when turned −90°. A circle has |major| = |minor|.
struct G2dEllipse {
  tagGPosition2d centre;
  tagGPosition2d major;
  tagGPosition2d minor;
};

// Arc, 64 bytes: the first 48 bytes are exactly the ellipse record; start and end are fractions of
// the full turn of its parameter (θ = 2π·fraction) with 0 ≤ start < 1 and start < end ≤ start + 1;
// the arc runs from start to end in the ellipse's sense. 0.0 and 1.0 are the full curve.
struct G2dArc {
  G2dEllipse ellipse;
  double start;
  double end;
};

// Rectangle, 40 bytes: corners origin, origin + width·u, origin + width·u + height·v,
// origin + height·v with u = (cos angle, sin angle) and v = u turned +90°; a negative height lies
// on the other side of u (below the origin at angle 0).
struct G2dRect {
  tagGPosition2d origin;
  double width;
  double height;
  double angle;
};

// B-spline curve, 48 bytes. The arrays belong to planar memory (std::malloc/std::free): poles
// (poleCount points), knots (poleCount + order values, non-decreasing) and, when rational, weights
// (poleCount positive values; null otherwise). capacity is the number of pole slots allocated
// (at least poleCount); flags and reserved are kept 0.
struct G2dBspline {
  int order;
  int poleCount;
  int rational;
  int capacity;
  tagGPosition2d* poles;
  double* knots;
  double* weights;
  int flags;
  int reserved;
};

// Polyline, 24 bytes: straight segments through count points in order, and with closed 1 also
// from the last point back to the first. The first 16 bytes are the header that describes the
// point array: points (8 bytes, planar memory), count (4 bytes), then two flag bytes, closed
// and one kept 0, and two bytes of padding. capacity, the number of point slots allocated (at
// least count), follows the header. A copy of the header shares the point array with the
// record it came from: only one of the two frees it.
struct G2dPolyline {
  tagGPosition2d* points;
  int count;
  unsigned char closed;
  unsigned char flags;
  unsigned char padding[2];
  int capacity;
  int reserved;
};

// Kind 135: a record of four arrays, the record and each array from the general heap
// (std::malloc), not from planar memory; whoever holds one frees the arrays and the record
// itself. Planar makes none; G2dCurveRefFree does not free one.
struct G2dArraySet {
  void* arrays[4];
};

// tagGCurve2d: the 88-byte buffer that holds any of the records above; its kind travels beside it.
union tagGCurve2d {
  G2dLine line;
  G2dRect rect;
  G2dEllipse ellipse;
  G2dArc arc;
  G2dBspline bspline;
  G2dPolyline polyline;
  unsigned char bytes[88];
};

// A curve reference: a record with its kind (planar's CurveRef). A curve object made by
// G2dCurveObjectsFromPair is a reference whose record is planar memory (G2dCurveObjectFree).
struct G2dCurveRef {
  tagGCurve2d* curve;
  unsigned char kind;
};
using CurveRef = G2dCurveRef;

// A curve list, 16 bytes: count curve references from curves (capacity slots allocated).
struct G2dCurveList {
  G2dCurveRef* curves;
  int count;
  int capacity;
};

static_assert(sizeof(G2dLine) == 48, "line record is 48 bytes");
static_assert(sizeof(G2dEllipse) == 48, "ellipse record is 48 bytes");
static_assert(sizeof(G2dArc) == 64, "arc record is 64 bytes");
static_assert(sizeof(G2dRect) == 40, "rectangle record is 40 bytes");
static_assert(sizeof(G2dBspline) == 48, "B-spline record is 48 bytes");
static_assert(sizeof(G2dPolyline) == 24 && offsetof(G2dPolyline, capacity) == 16, "polyline header is 16 bytes");
static_assert(sizeof(G2dCurveList) == 16, "curve list is 16 bytes");
static_assert(sizeof(tagGCurve2d) == 88, "curve buffer is 88 bytes");
static_assert(offsetof(G2dArc, ellipse) == 0, "an arc starts with its ellipse record");
