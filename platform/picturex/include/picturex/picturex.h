// picturex: elements made from planar's curve records, driving dimensions placed on
// elements, the nearest point of an element and an element's environment.
//
// Creation: PixCreateLine(container, record, 0, &element, 1) and the others make an element
// of the record's kind and hand out its IUnknown with one reference. With free 1 the
// element stays free: it belongs to no container, is never recorded for undo and joins
// container (the document's add container when container is null) when it is registered
// (EngRegisterNewObject) or added through the persistence manager. With free 0 it is added
// to that container at once, as an undoable change. Records are read, never kept:
//   line G2dLine, point tagGPosition2d, rectangle G2dRect, arc G2dArc (on a circle),
//   circle G2dEllipse (equal half axes), ellipse G2dEllipse, elliptical arc G2dArc,
//   B-spline curve G2dBspline (its arrays are copied).
// A record that is not of the kind gives E_INVALIDARG; a null record or out E_POINTER.
//
// Dimensions: PixPlace...Dimension makes a driven dimension (drawcore::Dimension; slot 7
// of IVexDimension makes it driving where the solver can hold its value) and adds it to
// container (the first element's add container when null), undoably, with one reference
// for the caller. Its kind and what it measures are drawcore's dimension table. Elements are
// taken at points (tagGPosition, z unused): at a key point the dimension measures that key
// point, elsewhere a line as a whole, a circle, arc or ellipse by its centre, others by the
// nearest key point. Flags (1: a relationship was sensed there) are the commands' and do
// not change the dimension. axis 1 along the points, 2 horizontal or vertical by where the
// dimension is placed (slot 90), 3 along axisElement (a line; none falls back to 1).
// One element that has nothing of the kind gives E_INVALIDARG; elements that give no
// value together (two crossing lines for a distance, parallel lines for an angle, a
// circle for an angle) give E_FAIL; null outs E_POINTER.
#pragma once

#include <cstddef>

#include "com/unknown.h"
#include "numerics/numerics.h"

HRESULT PixCreateLine(IUnknown* container, const void* line, LONG reserved, IUnknown** element, LONG free);
HRESULT PixCreatePoint(IUnknown* container, const void* point, LONG reserved, IUnknown** element, LONG free);
HRESULT PixCreateRectangle(IUnknown* container, const void* rectangle, LONG reserved, IUnknown** element, LONG free);
HRESULT PixCreateArc(IUnknown* container, const void* arc, LONG reserved, IUnknown** element, LONG free);
HRESULT PixCreateCircle(IUnknown* container, const void* circle, LONG reserved, IUnknown** element, LONG free);
HRESULT PixCreateEllipse(IUnknown* container, const void* ellipse, LONG reserved, IUnknown** element, LONG free);
HRESULT PixCreateEllipticalArc(IUnknown* container, const void* arc, LONG reserved, IUnknown** element, LONG free);
HRESULT PixCreateBsplineCurve(IUnknown* container, const void* curve, LONG reserved, IUnknown** element, LONG free);
// Text boxes (drawcore's TextBox) at origin (a tagGPosition; z is not used), empty, in the
// default character format, delivered as above. PixCreateTextBox makes a box that fits its
// text; PixCreateTextBoxInRect a box of the given height and width (their magnitudes; the
// text wraps at the width) turned by angle (radians). unitKind names the unit of the given
// sizes: 12 model sizes, 11 paper sizes (the same lengths on a sheet at its own scale);
// others give E_INVALIDARG. The box itself shows its sizes in paper units either way.
HRESULT PixCreateTextBox(IUnknown* container, const void* origin, LONG reserved, IUnknown** box, LONG free);
HRESULT PixCreateTextBoxInRect(IUnknown* container, const void* origin, const double* height, const double* width,
                               const double* angle, LONG unitKind, LONG reserved, IUnknown** box, LONG free);
// A line string (drawcore's LineString) from a polyline (G2dPolyline): only its header is
// read, so a copy of the header does. Fewer than two points or a point that is not finite:
// E_INVALIDARG.
HRESULT PixCreateLineString(IUnknown* container, const void* polyline, LONG reserved, IUnknown** element, LONG free);
// A complex string from a curve list (G2dCurveList): one member per curve, in list order
// (lines, arcs and elliptical arcs, circles and ellipses, B-splines, polylines as line
// strings), carrying lineStyle (an IVexStyled key, 0 none). An empty list, a curve of another
// kind or a malformed one: E_INVALIDARG, nothing made. E_FAIL when no document receives it.
HRESULT PixCreateComplexString(IUnknown* container, const void* curveList, LONG lineStyle, IUnknown** element,
                               LONG free);

// Length and angle of a line (or a rectangle's side "l0".."l3"). ownSide 1 draws the
// length on the line's left side, 0 on its right.
HRESULT PixPlaceLineLengthDimension(IUnknown* container, IUnknown* element, LONG a, LONG b, LONG c, LONG d,
                                    LONG ownSide, IUnknown** dimension, LONG flags);
HRESULT PixPlaceLineAngleDimension(IUnknown* container, IUnknown* element, LONG a, LONG b, LONG c, LONG d,
                                   IUnknown** dimension, LONG flags);
// Of an arc: radius, diameter, length along it, sweep. Of a circle: radius (an arc's too),
// diameter.
HRESULT PixPlaceRadiusDimension(IUnknown* container, IUnknown* element, LONG a, LONG b, LONG c, LONG d,
                                IUnknown** dimension);
HRESULT PixPlaceArcDiameterDimension(IUnknown* container, IUnknown* element, LONG a, LONG b, LONG c, LONG d,
                                     IUnknown** dimension);
HRESULT PixPlaceArcLengthDimension(IUnknown* container, IUnknown* element, LONG a, LONG b, LONG c, LONG d,
                                   IUnknown** dimension);
HRESULT PixPlaceSweepDimension(IUnknown* container, IUnknown* element, LONG a, LONG b, LONG c, LONG d,
                               IUnknown** dimension, LONG flags);
HRESULT PixPlaceCircleDimension(IUnknown* container, IUnknown* element, LONG a, LONG b, LONG c, LONG d,
                                IUnknown** dimension);
HRESULT PixPlaceCircleDiameterDimension(IUnknown* container, IUnknown* element, LONG a, LONG b, LONG c, LONG d,
                                        IUnknown** dimension);
// The length along a B-spline curve (kind 6); it is never driving.
HRESULT PixPlaceCurveDimension(IUnknown* container, IUnknown* element, LONG a, LONG b, LONG c, LONG d,
                               IUnknown** dimension);
// An axis of an ellipse, end to end (kind 2): axis 2 the minor axis, any other value the major.
HRESULT PixPlaceEllipseAxisDimension(IUnknown* container, IUnknown* element, LONG axis, LONG b, LONG c, LONG d,
                                     IUnknown** dimension);

// The angle between two lines (or ellipses' major axes) on the sides of the points taken.
HRESULT PixPlaceAngleDimension(IUnknown* container, IUnknown* element1, const tagGPosition* point1, LONG flag1,
                               IUnknown* element2, const tagGPosition* point2, LONG flag2, LONG a, LONG b, LONG c,
                               LONG d, LONG axis, IUnknown** dimension, LONG flags);
// The distance between two elements taken at points.
HRESULT PixPlaceDistanceDimension(IUnknown* container, IUnknown* element1, const tagGPosition* point1, LONG flag1,
                                  IUnknown* element2, const tagGPosition* point2, LONG flag2, LONG a, LONG b, LONG c,
                                  LONG d, LONG axis, IUnknown* axisElement, IUnknown** dimension);

// One end of a distance. The caller owns the element references.
struct DimensionAnchor {
  IUnknown* element;        // 0
  IUnknown* secondElement;  // 8: where two elements meet at the point, else null
  tagGPosition point;       // 16
  tagGPosition point2;      // 40: the same point again
  LONG flag;                // 64: 1 a relationship was sensed at the point
  LONG reserved;            // 68
};
static_assert(sizeof(DimensionAnchor) == 72, "pointers are 8 bytes on this platform");
static_assert(offsetof(DimensionAnchor, point) == 16 && offsetof(DimensionAnchor, flag) == 64);

// The distance between two anchored points (an anchor on two elements measures the point
// where they meet, kept on the first).
HRESULT PixPlaceAnchoredDistanceDimension(IUnknown* container, const DimensionAnchor* anchor1,
                                          const DimensionAnchor* anchor2, LONG a, LONG b, LONG c, LONG d, LONG axis,
                                          IUnknown* axisElement, IUnknown** dimension, LONG flags);
// The angle at point 1 from point 2 to point 3.
HRESULT PixPlaceAngularDimension(IUnknown* container, IUnknown* element1, const tagGPosition* point1, LONG flag1,
                                 IUnknown* element2, const tagGPosition* point2, LONG flag2, IUnknown* element3,
                                 const tagGPosition* point3, LONG flag3, LONG a, LONG b, LONG c, LONG d,
                                 IUnknown** dimension, LONG flags);
// Twice the distance between two elements (a centre line and a point: the diameter across it).
HRESULT PixPlaceSymmetricDiameterDimension(IUnknown* container, IUnknown* element1, const tagGPosition* point1,
                                           LONG flag1, IUnknown* element2, const tagGPosition* point2, LONG flag2,
                                           LONG a, LONG b, LONG c, LONG d, LONG axis, IUnknown* axisElement,
                                           IUnknown** dimension);
// The origin of a chain of coordinates (value 0) at the element taken at point.
HRESULT PixPlaceCoordinateOriginDimension(IUnknown* container, IUnknown* element, LONG a, LONG b, LONG flag,
                                          const tagGPosition* point, LONG c, LONG d, LONG axis,
                                          IUnknown* axisElement, IUnknown** dimension);
// A coordinate measured from origin: a coordinate dimension (its origin, axis and axis
// element) or an element taken at point 1 (axis 1).
HRESULT PixPlaceCoordinateDimension(IUnknown* container, IUnknown* origin, const tagGPosition* point1, LONG flag1,
                                    IUnknown* element, const tagGPosition* point, LONG flag, LONG a, LONG b, LONG c,
                                    LONG d, IUnknown** dimension);

// The distance from a model point to the lines a dimension is drawn with (its dimension line
// and extension lines). The graphic view may be null. E_POINTER for a null dimension or
// out, E_INVALIDARG for an element that is no dimension, E_FAIL when what it measures no
// longer places it.
HRESULT PixDimensionDistance(IUnknown* graphicView, IUnknown* dimension, const tagGPosition2d* point, double* distance);

// The point of the element's curve nearest to point (a point element's own position);
// point itself when the element has no curve.
tagGPosition2d PixElementClosestPoint(IUnknown* element, tagGPosition2d point);

// Rebuilds a fillet: arc is an arc element that the relationship solver joins to two
// neighbours as their fillet. Mode 2 (the only one) makes the circular arc tangent to both
// neighbours' carriers (a line unbounded, an arc as its full circle or ellipse, other curves
// as they are): with a radius, the one whose centre lies nearest point; with radius -1.0,
// the one through point nearest the arc as it is. The arc keeps the neighbour it starts on
// and its sense. S_OK: written to the arc (announced, so recorded for undo); S_FALSE: no such
// arc, the arc left as it was; E_INVALIDARG: no fillet, a neighbour without a curve (a
// rectangle or point) or a mode other than 2. The nine trailing arguments are reserved (0).
HRESULT PixRecomputeFillet(LONG mode, IUnknown* arc, double radius, const tagGPosition2d* point, LONG, LONG, LONG,
                           LONG, LONG, LONG, LONG, LONG, LONG);

// The fillet builders: a circular arc tangent to first and second (their carriers: lines
// unbounded, arcs as their full circles or ellipses), in the corner that holds the steering
// point (x, y): its centre is the solution nearest the steering point. With a radius the arc
// has that radius; with -1.0 the radius is the mean of the steering point's distances to the
// two carriers. The arc runs the short way between its tangent points. E_FAIL: no such arc;
// E_INVALIDARG: an element without a curve (a rectangle or point) or an unknown mode.
// PixCreateFillet makes the arc as a free element for container (element order: the second
// pick, then the first). PixUpdateFillet rebuilds *element (an arc element) in place:
//   mode 0 changes only the arc;
//   mode 1 also places a free arc in its container (EngRegisterNewObject); with trim 1 it
//     deletes the connect relationships that joined first and second at their corner and
//     moves the end of each line or circular arc on the corner's side to its tangent point
//     (trim 0 and other curves leave them); and joins arc, first and second with the fillet
//     relationship (RelGetFilletInfo answers first as a, second as b); recorded for undo.
// The reserved arguments are 0.
HRESULT PixCreateFillet(IUnknown* container, IUnknown* second, IUnknown* first, double x, double y, double radius,
                        LONG reserved, IUnknown** element, LONG reserved2, LONG trim);
HRESULT PixUpdateFillet(IUnknown* container, IUnknown* first, IUnknown* second, double x, double y, double radius,
                        LONG reserved, IUnknown** element, LONG mode, LONG trim);

// The chamfer builders: a line from the first line to the second that cuts their corner C
// (where their carriers cross). The steering point (x, y) chooses the corner's side: on each
// line the chamfer's end lies on the side of C where the steering point lies (along that
// line's direction). Setback A is the distance from C to the end on the first line, setback
// B to the end on the second; the angle is the angle at the end on the first line between
// the chamfer and the first line (inside the corner's triangle). The forms:
//   AB       both setbacks;
//   AngleA   the angle and setback A; AngleB the angle and setback B;
//   Angle    the angle, the chamfer passing through the steering point;
//   A, B     that setback, the chamfer passing through the steering point (update only).
// The values' signs are not looked at: a negative angle or setback counts as its size.
// The chamfer runs from its end on the first line to its end on the second. E_FAIL: no such
// chamfer (parallel lines, a setback or angle that leaves no triangle, a steering point on
// the wrong side); E_INVALIDARG: an element that is no line. Create forms make a free line
// element for container; update forms rebuild *element in place: mode 0 changes only the
// chamfer; mode 1 also places a free chamfer in its container, deletes the connect
// relationships that joined the two lines at their corner, moves the end of each line on
// the corner's side to the chamfer's end on it, and joins chamfer, first and second with the
// chamfer relationship (RelGetChamferInfo answers first as a, second as b); recorded for undo.
HRESULT PixCreateChamferAB(IUnknown* container, IUnknown* first, IUnknown* second, double x, double y, double a,
                           double b, LONG reserved, IUnknown** element);
HRESULT PixCreateChamferAngleA(IUnknown* container, IUnknown* first, IUnknown* second, double x, double y,
                               double angle, double a, LONG reserved, IUnknown** element);
HRESULT PixCreateChamferAngleB(IUnknown* container, IUnknown* first, IUnknown* second, double x, double y,
                               double angle, double b, LONG reserved, IUnknown** element);
HRESULT PixCreateChamferAngle(IUnknown* container, IUnknown* first, IUnknown* second, double x, double y,
                              double angle, LONG reserved, IUnknown** element);
HRESULT PixUpdateChamferAB(IUnknown* container, IUnknown* first, IUnknown* second, double x, double y, double a,
                           double b, LONG reserved, IUnknown** element, LONG mode);
HRESULT PixUpdateChamferAngleA(IUnknown* container, IUnknown* first, IUnknown* second, double x, double y,
                               double angle, double a, LONG reserved, IUnknown** element, LONG mode);
HRESULT PixUpdateChamferAngleB(IUnknown* container, IUnknown* first, IUnknown* second, double x, double y,
                               double angle, double b, LONG reserved, IUnknown** element, LONG mode);
HRESULT PixUpdateChamferAngle(IUnknown* container, IUnknown* first, IUnknown* second, double x, double y,
                              double angle, LONG reserved, IUnknown** element, LONG mode);
HRESULT PixUpdateChamferA(IUnknown* container, IUnknown* first, IUnknown* second, double x, double y, double a,
                          LONG reserved, IUnknown** element, LONG mode);
HRESULT PixUpdateChamferB(IUnknown* container, IUnknown* first, IUnknown* second, double x, double y, double b,
                          LONG reserved, IUnknown** element, LONG mode);
// A chamfer read against its lines: its angle and setbacks as above (the end nearer the
// first line's carrier is its end on the first line). E_FAIL for parallel lines.
HRESULT PixGetChamferAngle(IUnknown* chamfer, IUnknown* first, IUnknown* second, double* angle);
HRESULT PixGetChamferSetbackA(IUnknown* chamfer, IUnknown* first, IUnknown* second, double* setback);
HRESULT PixGetChamferSetbackB(IUnknown* chamfer, IUnknown* first, IUnknown* second, double* setback);
// *doesNotFit 1 when an end of the chamfer does not lie on its line's reach: the segment or
// its stretch toward the corner (within the distance tolerance); else 0.
HRESULT PixCheckChamfer(IUnknown* chamfer, IUnknown* first, IUnknown* second, LONG* doesNotFit);

// The environment (IVexEnvironment: its name and the container it shows) of the document
// that holds graphic, or that a free graphic was made for, asked for iid. E_FAIL when the
// graphic belongs to no document. context is not used.
HRESULT PixGetElementEnvironment(IUnknown* graphic, IUnknown* context, REFIID iid, void** out);

// Leaders and balloons (drawcore's Leader and Balloon), added to container (the document's
// add container when null) undoably, with one reference for the caller; they draw by the
// document's active dimension style. PixCreateLeader makes a leader from start to connect
// (tagGPosition; z unused), its start end attached to startElement when one is given.
// PixCreateBalloon makes a balloon at position, its leader's start attached to element
// there when one is given (flag is the command's and does not change the balloon). A null
// point or out gives E_POINTER; a point that is not finite E_INVALIDARG.
HRESULT PixCreateLeader(IUnknown* container, IUnknown* startElement, const void* start, LONG startFlags,
                        IUnknown* connectElement, const void* connect, LONG connectFlags, IUnknown** leader);
HRESULT PixCreateBalloon(IUnknown* container, IUnknown* element, const void* position, LONG flag, IUnknown** balloon);

// The layer of an element by name. PixGetElementLayer gives *name (a BSTR for the caller
// to free): S_FALSE and a null name for an element without a layer (a free element that
// asks for none, an element of a document read without layers), E_NOTIMPL for an object
// that is no element. PixSetElementLayer puts the element on the document's layer of that
// name (compared without regard to case), recorded for undo: E_INVALIDARG for an empty
// name or one the document has no layer of (nothing changes); a free element keeps the
// name and takes that layer when it joins a document. Null arguments give E_POINTER.
HRESULT PixGetElementLayer(IUnknown* element, BSTR* name);
HRESULT PixSetElementLayer(IUnknown* element, BSTR name);
