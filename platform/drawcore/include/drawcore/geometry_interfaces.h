// Geometry interfaces of the element kinds. Each kind answers the interface of its
// geometry; points are (x, y) doubles in model units, angles radians. Record slots copy
// planar's records byte for byte: line 'g' 48 bytes, ellipse/circle 's' 48 bytes, arc 't'
// 64 bytes, rectangle 'i' 40 bytes, B-spline 127 (a record holding planar-owned arrays).
// Slots 0-2 are IUnknown's; slot numbers stand beside each method. A setter changes the
// element: announce it first with EngNotifyModify(element, iid).
#pragma once

#include "com/bstr.h"
#include "com/unknown.h"
#include "drawcore/frame_interfaces.h"
#include "drawcore/guid.h"
#include "drawcore/symbol_interfaces.h"
#include "planar/records.h"

class IVexGraphic;

VEX_IID(IID_IVexLineGeometry, 8B4691A0-EC58-11CD-BB2E-08003601BDA9);
class IVexLineGeometry : public IUnknown {
 public:
  virtual HRESULT GetLength(double* length) = 0;             // 3
  virtual HRESULT SetLength(double length) = 0;              // 4: keeps the start
  virtual HRESULT GetAngle(double* angle) = 0;               // 5
  virtual HRESULT SetAngle(double angle) = 0;                // 6: about the start
  VEX_RESERVED(7)
  virtual HRESULT GetStartPoint(double* x, double* y) = 0;   // 8
  virtual HRESULT SetStartPoint(double x, double y) = 0;     // 9
  virtual HRESULT GetEndPoint(double* x, double* y) = 0;     // 10
  virtual HRESULT SetEndPoint(double x, double y) = 0;       // 11
  VEX_RESERVED(12) VEX_RESERVED(13)
  virtual HRESULT GetLine(void* line) = 0;                   // 14: 48-byte record
  virtual HRESULT SetLine(const void* line) = 0;             // 15
};

VEX_IID(IID_IVexArcGeometry, 324B6810-0057-11CE-976E-08003601E26D);
class IVexArcGeometry : public IUnknown {
 public:
  virtual HRESULT SetRadius(double radius) = 0;              // 3: keeps centre and angles
  virtual HRESULT GetRadius(double* radius) = 0;             // 4
  virtual HRESULT GetStartAngle(double* angle) = 0;          // 5
  virtual HRESULT SetStartAngle(double angle) = 0;           // 6
  virtual HRESULT GetSweepAngle(double* sweep) = 0;          // 7: signed, positive counter-clockwise
  virtual HRESULT SetSweepAngle(double sweep) = 0;           // 8
  virtual HRESULT GetLength(double* length) = 0;             // 9
  VEX_RESERVED(10) VEX_RESERVED(11)
  virtual HRESULT GetStartPoint(double* x, double* y) = 0;   // 12
  virtual HRESULT SetStartPoint(double x, double y) = 0;     // 13
  virtual HRESULT GetEndPoint(double* x, double* y) = 0;     // 14
  virtual HRESULT SetEndPoint(double x, double y) = 0;       // 15
  virtual HRESULT GetCenter(double* x, double* y) = 0;       // 16
  virtual HRESULT SetCenter(double x, double y) = 0;         // 17
  VEX_RESERVED(18) VEX_RESERVED(19) VEX_RESERVED(20) VEX_RESERVED(21)
  virtual HRESULT GetArc(void* arc) = 0;                     // 22: 64-byte record
  virtual HRESULT SetArc(const void* arc) = 0;               // 23
};

VEX_IID(IID_IVexCircleGeometry, AB0F95D0-0513-11CE-976E-08003601E26D);
class IVexCircleGeometry : public IUnknown {
 public:
  virtual HRESULT GetRadius(double* radius) = 0;             // 3
  virtual HRESULT SetRadius(double radius) = 0;              // 4
  virtual HRESULT GetDiameter(double* diameter) = 0;         // 5
  virtual HRESULT SetDiameter(double diameter) = 0;          // 6
  virtual HRESULT GetCircumference(double* length) = 0;      // 7
  virtual HRESULT GetArea(double* area) = 0;                 // 8
  virtual HRESULT GetCenter(double* x, double* y) = 0;       // 9
  virtual HRESULT SetCenter(double x, double y) = 0;         // 10
  VEX_RESERVED(11) VEX_RESERVED(12) VEX_RESERVED(13) VEX_RESERVED(14)
  virtual HRESULT GetCircle(void* circle) = 0;               // 15: 48-byte record
  virtual HRESULT SetCircle(const void* circle) = 0;         // 16
};

VEX_IID(IID_IVexEllipseGeometry, 58C8CCB0-FB0D-11CD-976E-08003601E26D);
class IVexEllipseGeometry : public IUnknown {
 public:
  virtual HRESULT SetMajorRadius(double radius) = 0;         // 3
  virtual HRESULT GetMajorRadius(double* radius) = 0;        // 4: half axis
  virtual HRESULT GetMinorRadius(double* radius) = 0;        // 5: half axis
  virtual HRESULT SetMinorRadius(double radius) = 0;         // 6
  VEX_RESERVED(7) VEX_RESERVED(8)
  virtual HRESULT GetAngle(double* angle) = 0;               // 9: of the major axis
  virtual HRESULT SetAngle(double angle) = 0;                // 10
  VEX_RESERVED(11) VEX_RESERVED(12)
  virtual HRESULT GetPerimeter(double* length) = 0;          // 13
  virtual HRESULT GetArea(double* area) = 0;                 // 14
  virtual HRESULT GetCenter(double* x, double* y) = 0;       // 15
  virtual HRESULT SetCenter(double x, double y) = 0;         // 16
  VEX_RESERVED(17) VEX_RESERVED(18) VEX_RESERVED(19) VEX_RESERVED(20) VEX_RESERVED(21) VEX_RESERVED(22)
  virtual HRESULT GetEllipse(void* ellipse) = 0;             // 23: 48-byte record
  virtual HRESULT SetEllipse(const void* ellipse) = 0;       // 24
};

// The elliptical arc has a layout of its own (not the ellipse's): angles are parameter angles
// on its ellipse in the counter-clockwise frame, the sweep signed.
VEX_IID(IID_IVexEllipticalArcGeometry, 5FB05A40-1D6D-11CE-976E-08003601E26D);
class IVexEllipticalArcGeometry : public IUnknown {
 public:
  virtual HRESULT SetMajorRadius(double radius) = 0;         // 3: the range stays
  virtual HRESULT GetMajorRadius(double* radius) = 0;        // 4: half axis
  virtual HRESULT SetMinorRadius(double radius) = 0;         // 5
  virtual HRESULT GetMinorRadius(double* radius) = 0;        // 6: half axis
  VEX_RESERVED(7) VEX_RESERVED(8)
  virtual HRESULT SetStartAngle(double angle) = 0;           // 9: keeps the sweep
  virtual HRESULT GetStartAngle(double* angle) = 0;          // 10
  virtual HRESULT GetSweepAngle(double* sweep) = 0;          // 11
  virtual HRESULT SetSweepAngle(double sweep) = 0;           // 12: keeps the start
  virtual HRESULT GetAngle(double* angle) = 0;               // 13: of the major axis
  virtual HRESULT SetAngle(double angle) = 0;                // 14
  virtual HRESULT GetStartPoint(double* x, double* y) = 0;   // 15
  virtual HRESULT SetStartPoint(double x, double y) = 0;     // 16: along the ellipse, the end stays
  virtual HRESULT GetEndPoint(double* x, double* y) = 0;     // 17
  virtual HRESULT SetEndPoint(double x, double y) = 0;       // 18: along the ellipse, the start stays
  virtual HRESULT GetCenter(double* x, double* y) = 0;       // 19
  virtual HRESULT SetCenter(double x, double y) = 0;         // 20
  VEX_RESERVED(21) VEX_RESERVED(22) VEX_RESERVED(23) VEX_RESERVED(24) VEX_RESERVED(25) VEX_RESERVED(26)
  virtual HRESULT GetEllipticalArc(void* arc) = 0;           // 27: 64-byte record
  virtual HRESULT SetEllipticalArc(const void* arc) = 0;     // 28
};

VEX_IID(IID_IVexRectangleGeometry, B605EB70-06AE-11CE-976E-08003601E26D);
class IVexRectangleGeometry : public IUnknown {
 public:
  virtual HRESULT GetWidth(double* width) = 0;               // 3
  virtual HRESULT SetWidth(double width) = 0;                // 4
  virtual HRESULT GetHeight(double* height) = 0;             // 5: signed
  virtual HRESULT SetHeight(double height) = 0;              // 6
  virtual HRESULT SetAngle(double angle) = 0;                // 7
  virtual HRESULT GetAngle(double* angle) = 0;               // 8
  virtual HRESULT GetPerimeter(double* length) = 0;          // 9
  virtual HRESULT GetArea(double* area) = 0;                 // 10
  VEX_RESERVED(11) VEX_RESERVED(12) VEX_RESERVED(13) VEX_RESERVED(14)
  virtual HRESULT GetOrigin(double* x, double* y) = 0;       // 15
  virtual HRESULT SetOrigin(double x, double y) = 0;         // 16
  VEX_RESERVED(17) VEX_RESERVED(18)
  virtual HRESULT GetRectangle(void* rectangle) = 0;         // 19: 40-byte record
  virtual HRESULT SetRectangle(const void* rectangle) = 0;   // 20
};

VEX_IID(IID_IVexPointGeometry, 1854D0C0-06B1-11CE-976E-08003601E26D);
class IVexPointGeometry : public IUnknown {
 public:
  virtual HRESULT SetX(double x) = 0;                        // 3
  virtual HRESULT GetX(double* x) = 0;                       // 4
  virtual HRESULT SetY(double y) = 0;                        // 5
  virtual HRESULT GetY(double* y) = 0;                       // 6
  virtual HRESULT GetPoint(double* x, double* y) = 0;        // 7
  virtual HRESULT SetPoint(double x, double y) = 0;          // 8
};

// Poles are numbered from 1; nodes lie every order - 1 poles, numbered from 1 (0 = none).
VEX_IID(IID_IVexBsplineCurveGeometry, 8FEE9C80-06A9-11CE-976E-08003601E26D);
class IVexBsplineCurveGeometry : public IUnknown {
 public:
  virtual HRESULT GetOrder(LONG* order) = 0;                          // 3
  virtual HRESULT GetLength(double* length) = 0;                      // 4: along the curve
  virtual HRESULT GetEndCondition(LONG* condition) = 0;               // 5: 1 = both end nodes class 1
  virtual HRESULT SetEndCondition(LONG condition) = 0;                // 6
  virtual HRESULT GetPoleCount(LONG* count) = 0;                      // 7
  virtual HRESULT GetNodeCount(LONG* count) = 0;                      // 8
  virtual HRESULT GetNode(LONG node, double* x, double* y) = 0;       // 9
  virtual HRESULT GetPole(LONG pole, double* x, double* y) = 0;       // 10
  virtual HRESULT SetPole(LONG pole, double x, double y) = 0;         // 11
  virtual HRESULT IsClosed(LONG* closed) = 0;                         // 12
  VEX_RESERVED(13)
  virtual HRESULT DeleteNode(LONG node) = 0;                          // 14
  virtual HRESULT SetNode(LONG node, double x, double y) = 0;         // 15
  virtual HRESULT InsertNode(double x, double y, LONG* node) = 0;     // 16
  virtual HRESULT FindNode(double x, double y, LONG* node) = 0;       // 17: 0 = none near
  VEX_RESERVED(18) VEX_RESERVED(19) VEX_RESERVED(20) VEX_RESERVED(21) VEX_RESERVED(22)
  // 23: a planar B-spline record allocated for the caller (planar's B-spline delete frees it).
  virtual HRESULT GetGeometry(void** record) = 0;
  virtual HRESULT SetGeometry(const void* record) = 0;                // 24: copied
};

// Chamfer between two lines: angle and setbacks.
VEX_IID(IID_IVexChamfer, 87CC5DF0-06AD-11CE-976E-08003601E26D);
class IVexChamfer : public IUnknown {
 public:
  virtual HRESULT GetAngle(double* angle) = 0;      // 3
  virtual HRESULT SetAngle(double angle) = 0;       // 4
  virtual HRESULT GetSetback1(double* d) = 0;       // 5
  virtual HRESULT SetSetback1(double d) = 0;        // 6
  virtual HRESULT GetSetback2(double* d) = 0;       // 7
  virtual HRESULT SetSetback2(double d) = 0;        // 8
};

// Curve interfaces whose slot 7 copies the planar record out and slot 8 in (the B-spline's
// slot 7 hands back an allocated record, as IVexBsplineCurveGeometry::GetGeometry).
#define VEX_CURVE2D_INTERFACE(name)                                      \
  class name : public IUnknown {                                         \
   public:                                                               \
    virtual HRESULT GetCurveKind(LONG* kind) = 0;                        \
    virtual HRESULT GetRange2d(double* x0, double* y0, double* x1, double* y1) = 0; \
    VEX_RESERVED(5) VEX_RESERVED(6)                                      \
    virtual HRESULT GetCurve(void* record) = 0;                          \
    virtual HRESULT SetCurve(const void* record) = 0;                    \
  }
VEX_IID(IID_IVexLine2d, A16AFDC0-AEC5-11CD-8BA4-08003624FC01);
VEX_CURVE2D_INTERFACE(IVexLine2d);
VEX_IID(IID_IVexArc2d, 7E3F1A01-5C2B-4D61-9A40-3D1E0A6B2C41);            // private to this engine
VEX_CURVE2D_INTERFACE(IVexArc2d);
// A circle also answers the ellipse's (slot 7: its ellipse record, half axes equal) and an
// elliptical arc also the arc's (slot 7: its 64-byte arc record, half axes different), so
// planar's G2dEllipseIsCircle tells circular arcs from elliptical ones.
VEX_IID(IID_IVexCircle2d, 5816F070-D3E4-11CD-8AEA-08003601B44A);
VEX_CURVE2D_INTERFACE(IVexCircle2d);
VEX_IID(IID_IVexEllipse2d, 9BE196D0-BA85-11CD-8BA4-08003624FC01);
VEX_CURVE2D_INTERFACE(IVexEllipse2d);
VEX_IID(IID_IVexEllipticalArc2d, 6DDF9500-4E38-11CE-976E-08003601E26D);
VEX_CURVE2D_INTERFACE(IVexEllipticalArc2d);
VEX_IID(IID_IVexBspline2d, 9621E230-CBE7-11CD-8BA4-08003624FC01);
VEX_CURVE2D_INTERFACE(IVexBspline2d);
using IVexBsplineCurve2d = IVexBspline2d;
inline constexpr GUID IID_IVexBsplineCurve2d = IID_IVexBspline2d;
// A point element's (slot 7: its position, a tagGPosition2d; no planar record kind: 0).
VEX_IID(IID_IVexPoint2d, 57CDB650-CBE7-11CD-8BA4-08003624FC01);
VEX_CURVE2D_INTERFACE(IVexPoint2d);
// A line string's (slot 7: its kind-104 record).
VEX_IID(IID_IVexLineString2d, 6D7719C0-CBE7-11CD-8BA4-08003624FC01);
VEX_CURVE2D_INTERFACE(IVexLineString2d);
// A rectangle's (slot 7: its 40-byte kind-105 record, as IVexRectangleGeometry::GetRectangle).
VEX_IID(IID_IVexRectangle2d, 5421D320-D3E4-11CD-8AEA-08003601B44A);
VEX_CURVE2D_INTERFACE(IVexRectangle2d);
// A complex string's (GetCurveKind: 112; slot 7: record is a G2dCurveList that receives a new
// list of its members' curves in string order, the array and every record planar memory,
// freed with planar's G2dChainFree; slot 8: E_NOTIMPL, its members are set one by one).
VEX_IID(IID_IVexComplexString2d, 7E3F1A01-5C2B-4D61-9A40-3D1E0A6B2C47);  // private to this engine
VEX_CURVE2D_INTERFACE(IVexComplexString2d);
#undef VEX_CURVE2D_INTERFACE
// The ids the measuring commands ask by for an arc's curve (answered by IVexArc2d, also by an
// elliptical arc) and a complex string's (answered by IVexComplexString2d).
VEX_IID(IID_IVexArcCurve2d, 7D97F660-CBE7-11CD-8BA4-08003624FC01);
VEX_IID(IID_IVexCompositeCurve2d, A42BEB30-CBE7-11CD-8BA4-08003624FC01);

VEX_IID(IID_IVexLineString, 6AF2B850-3EA5-11CE-B0B9-08003601EBE2);
class IVexLineString : public IUnknown {
 public:
  virtual HRESULT GetVertexCount(LONG* count) = 0;   // 3
  virtual HRESULT SetClosed(LONG closed) = 0;        // 4
  virtual HRESULT IsClosed(LONG* closed) = 0;        // 5
};

VEX_IID(IID_IVexLineStringGeometry, 37BCECB0-3EA6-11CE-B0B9-08003601EBE2);
class IVexLineStringGeometry : public IUnknown {
 public:
  VEX_RESERVED(3) VEX_RESERVED(4) VEX_RESERVED(5) VEX_RESERVED(6) VEX_RESERVED(7)
  virtual HRESULT Drop() = 0;  // 8: into separate lines, which become the select set
};

VEX_IID(IID_IVexDropComplexString, BB147E90-912A-11CE-976E-08003601E26D);
class IVexDropComplexString : public IUnknown {
 public:
  VEX_RESERVED(3) VEX_RESERVED(4) VEX_RESERVED(5) VEX_RESERVED(6) VEX_RESERVED(7) VEX_RESERVED(8)
  VEX_RESERVED(9) VEX_RESERVED(10)
  virtual HRESULT Drop() = 0;  // 11
};

// Interfaces that callers only test for (their methods join with the kinds that answer them).
VEX_IID(IID_IVexGroup, C1430B81-CE5D-11CE-9472-0800361C0602);
// A group as an automation object: its members are reached through its IDispatch
// ("DrawingObjects"). Answered by groups as the element itself.
VEX_IID(IID_VexGroupObject, B555E654-4BD7-11D1-BC47-080036BACB02);
// Slots 11-14: what a group's information page shows of it. A group kind answers those it
// knows; the others answer E_NOTIMPL.
class IVexGroup : public IUnknown {
 public:
  VEX_RESERVED(3) VEX_RESERVED(4) VEX_RESERVED(5) VEX_RESERVED(6) VEX_RESERVED(7) VEX_RESERVED(8)
  VEX_RESERVED(9) VEX_RESERVED(10)
  virtual HRESULT GetMemberCount(LONG* count) { return E_NOTIMPL; }                    // 11
  virtual HRESULT IsNested(SHORT* nested) { return E_NOTIMPL; }                        // 12: a member of a group
  virtual HRESULT HoldsGroups(SHORT* holds) { return E_NOTIMPL; }                      // 13: a member is a group
  virtual HRESULT GetHiddenMembers(SHORT* anyHidden, SHORT* allHidden) { return E_NOTIMPL; }  // 14
};
VEX_IID(IID_IVexComplexStringGeometry, F24A0F10-9127-11CE-976E-08003601E26D);
class IVexComplexStringGeometry : public IUnknown {};

VEX_IID(IID_IVexBoundaryFill, 2C488080-CE6A-11CE-A9AF-08003601B487);
class IVexBoundaryFill : public IUnknown {};

// How an area is filled: a fill colour, and a pattern of hatch lines over it in a pattern
// colour. A colour travels as one word: RGB in the low 24 bits and a 0-100 value in the high
// byte, except kVexColorByLayer, kVexColorByStyle (drawn as no fill) and kVexColorNone, which
// travel whole. Pattern types: 0 none, 1 hatch lines at angle A (radians) spaced B (model
// units) apart, 2 the same crossed by a second set at angle C, 3 the named pattern, drawn as
// the lines of type 1. Value A's kind is 0 (an angle). A fill element and a fill style
// answer it; a fill records each change for undo.
VEX_IID(IID_IVexAreaSymbology, E12182A0-2420-11CF-B44E-08003601E84C);
class IVexAreaSymbology : public IUnknown {
 public:
  virtual HRESULT SetFillColor(COLORREF color) = 0;      // 3
  virtual HRESULT GetFillColor(COLORREF* color) = 0;     // 4
  virtual HRESULT SetPatternColor(COLORREF color) = 0;   // 5
  virtual HRESULT GetPatternColor(COLORREF* color) = 0;  // 6
  virtual HRESULT SetValueA(double value) = 0;           // 7: E_INVALIDARG unless finite
  virtual HRESULT GetValueA(double* value) = 0;          // 8
  VEX_RESERVED(9) VEX_RESERVED(10)
  virtual HRESULT GetValueB(double* value) = 0;          // 11
  virtual HRESULT SetValueB(double value) = 0;           // 12: E_INVALIDARG unless above 0
  VEX_RESERVED(13) VEX_RESERVED(14) VEX_RESERVED(15) VEX_RESERVED(16)
  virtual HRESULT GetValueAKind(LONG* kind) = 0;         // 17
  virtual HRESULT GetPatternType(LONG* type) = 0;        // 18
  virtual HRESULT GetValueC(double* value) = 0;          // 19
  virtual HRESULT SetValueC(double value) = 0;           // 20: E_INVALIDARG unless finite
  virtual HRESULT GetPatternName(BSTR* name) = 0;        // 21: the caller frees it
  // 22 (this engine's own): the pattern type (0-3, else E_INVALIDARG) and its name.
  virtual HRESULT SetPattern(LONG type, LPCOLESTR name) = 0;
};

// What a modify command edits on an object that is no element of its own, such as the offset
// relationship: its distance (model units) and the side its copy lies on (1 left of the
// source's direction, 0 right). SetDistance is recorded for undo; the next solve applies it.
VEX_IID(IID_IVexModifyTarget, D443EAAA-833B-11D3-8BEE-080036BACB02);
class IVexModifyTarget : public IUnknown {
 public:
  virtual HRESULT GetDistance(double* distance) = 0;  // 3
  virtual HRESULT SetDistance(double distance) = 0;   // 4: E_INVALIDARG for a negative or non-finite one
  virtual HRESULT GetSide(int* side) = 0;             // 5
};

// The planar curves of a curve element: one reference for lines, arcs, circles, ellipses,
// elliptical arcs and B-splines, the 'i' record for a rectangle. 3: what 4 (2D curves) and
// flags 0; the array and each record are planar memory for the caller, freed with the
// planar array helpers' FreeCurveRefArray (or G2dCurveRefFree each, then G2dFree).
VEX_IID(IID_IVexGeometry2d, 9513A490-B2E6-11CE-B3AC-08003601C4D7);
class IVexGeometry2d : public IUnknown {
 public:
  virtual HRESULT GetCurves(LONG what, LONG flags, ULONG* count, G2dCurveRef** curves) = 0;  // 3
  // The raw geometry records of the same curves (planar/georecords.h: a line string's is one
  // polyline, a complex string gives one per piece), back to back in one block of planar
  // memory (*records, freed with G2dFree); with records null only *count.
  virtual HRESULT GetGeometry(ULONG* count, void** records, LONG what, LONG flags) = 0;  // 4
};

// An element's answer to a change it does not allow (protected elements).
constexpr HRESULT kVexChangeRefused = static_cast<HRESULT>(0x80040210);

// An element a piece of which can be trimmed away. A piece is the stretch of the element
// between its crossings with the cutting elements nearest the pick point on either side, or
// the element's end where no crossing lies on that side; a closed curve has pieces only
// between two crossings, and an element that no cutter crosses has none (S_FALSE, null).
// Crossings at the element's own ends do not delimit, coincident crossings count once.
// Trim: an end piece shortens the element; a middle piece splits it in two, the first part
// keeping the element (its id) and the second a new element with the same layer, symbology
// and attribute sets; a piece of a circle or ellipse leaves an arc or elliptical arc in the
// element's place. Refused (kVexChangeRefused) on a protected element. Handles belong to the
// element and are freed with FreePiece.
VEX_IID(IID_IVexTrimmable, 85673E50-B21E-11CE-997B-08003601E26D);
class IVexTrimmable : public IUnknown {
 public:
  virtual HRESULT FindPiece(ULONG count, IVexGraphic** cutters, const tagGPosition2d* pick, void** piece) = 0;  // 3
  // 4: *hit non-zero while point lies within tolerance (model units) of the piece.
  virtual HRESULT HitPiece(const tagGPosition2d* point, double tolerance, void* piece, int* hit) = 0;
  // 5: the piece's curve (the highlights draw it).
  virtual HRESULT GetPieceCurve(void* piece, tagGCurve2d* record, unsigned char* kind) = 0;
  virtual HRESULT Trim(void* piece) = 0;        // 6
  virtual HRESULT FreePiece(void** piece) = 0;  // 7
};

// A line, arc or elliptical arc whose ends can be continued or cornered.
// FindExtension: the end nearer the pick point is continued (a line along its direction, an
// arc along its ellipse, never past a full turn) to the first crossing with a boundary;
// S_FALSE and a null change when there is none. FindCorner, asked of the second element: both
// are trimmed or extended to the crossing of their carriers nearest the picks, each keeping
// the side its pick lies on; S_FALSE (no change) when they are parallel or do not cross.
// Extend and MakeCorner refuse (kVexChangeRefused) on a protected element.
VEX_IID(IID_IVexExtendable, 216A2EF0-D970-11CE-B3FB-08003601E84C);
class IVexExtendable : public IUnknown {
 public:
  virtual HRESULT FindExtension(ULONG count, IVexGraphic** boundaries, const tagGPosition2d* pick,
                                void** change) = 0;                                                       // 3
  virtual HRESULT FindCorner(IUnknown* first, const tagGPosition2d* firstPick, const tagGPosition2d* secondPick,
                             void** change) = 0;                                                          // 4
  // 5: *hit non-zero while point lies within tolerance of the element as the change leaves it.
  virtual HRESULT HitChange(const tagGPosition2d* point, double tolerance, void* change, int* hit) = 0;
  // 6: the curves the change leaves (count ≤ 2: the element, and the first element of a corner).
  virtual HRESULT GetChangeCurves(void* change, LONG* count, tagGCurve2d records[2], unsigned char kinds[2]) = 0;
  virtual HRESULT Extend(void* change) = 0;       // 7
  virtual HRESULT MakeCorner(void* change) = 0;   // 8
  virtual HRESULT FreeChange(void** change) = 0;  // 9
};
