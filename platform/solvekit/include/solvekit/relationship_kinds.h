// The kinds of relationship the solver keeps, their relationship type codes
// (IVexRelationship::GetRelationshipType, RelGetElementRelationships), their dump names,
// the class ids that commands name them by, and the values of the temporary relationship
// and failed-status protocols.
#pragma once

#include <cstddef>

#include "drawcore/guid.h"
#include "win/types.h"

namespace solvekit {

// Type codes: the one table of IVexRelationship::GetRelationshipType, the relationship
// lists (RelGetElementRelationships, RelGetSetRelationships) and the dump. Members are
// (element, key point) pairs; key point -1 is the element itself.
enum class RelKind : LONG {
  Horizontal = 0,         // (line, -1)
  Vertical = 1,           // (line, -1)
  Connect = 2,            // (a, kp), (b, kp): the key points coincide
  PointOn = 3,            // (a, kp) on (b, -1), a line, circle, arc, ellipse or point
  Tangent = 4,            // (line or circle, -1), (circle or arc, -1)
  Parallel = 5,           // two lines
  Perpendicular = 6,      // two lines
  Equal = 7,              // two lines (length), two circles/arcs (radius), two ellipses (half axes)
  Collinear = 8,          // two lines
  Concentric = 9,         // two circles, arcs, ellipses or elliptical arcs
  Length = 10,            // (line, -1): value; or two key points: their distance
  Angle = 11,             // (line, -1) or two key points of one element: direction value
  Chamfer = 12,           // (chamfer line, -1), (a, -1), (b, -1): its ends lie on a and b
  Fillet = 13,            // (arc, -1), (a, -1), (b, -1): tangent to a and b
  Radius = 14,            // (circle, arc or ellipse, -1): value
  Sweep = 15,             // (arc, -1): value
  Fix = 16,               // (element, -1) fixes all of it; (element, kp) fixes that key point
  MajorAxis = 17,         // (ellipse, -1): half axis value
  MinorAxis = 18,         // (ellipse, -1): half axis value
  HorizontalPoints = 19,  // (a, kp), (b, kp): the key points level with each other
  VerticalPoints = 20,    // (a, kp), (b, kp): the key points above each other
  AxisAngle = 21,         // (ellipse, -1): angle value
  SameCarrier = 22,       // (copy, -1), (original, -1): the original keeps to the copy's line or circle
  Through = 23,           // (element, -1) passes through the relationship's position
  Symmetric = 24,         // (axis line, -1), (a, -1), (b, -1): b is a's mirror image about the axis
  Set = 30,               // the elements being edited together (a temporary set relationship)
  Offset = 46,            // (source, -1), (copy, -1): the copy is the source's offset by value
};

// The kind a permanent relationship is kept as: Horizontal and Vertical given two key
// points are the key-point kinds.
RelKind StoredKind(RelKind kind, size_t memberCount);

// "horizontal", "connect", ...: the name in the document dump.
const char* RelKindName(RelKind kind);

// The relationship type (CS_constraint_type) of a temporary relationship.
enum TempConstraintType : LONG {
  kTempHolder = 0,          // a holder's sensed relationships, made temporary
  kTempHolderTangent = 1,   // as 0 (a tangent zone's holder)
  kTempPointOn = 3,         // (a, kp) on (b, -1)
  kTempSameCarrier = 4,     // (copy, -1), (original, -1)
  kTempRadius = 10,
  kTempLength = 11,
  kTempAngle = 12,
  kTempSweep = 14,
  kTempFixed = 16,          // (element, kp): the key point, or the whole element for -1
  kTempDirection = 28,      // (element, kp), (element, kp): direction between key points
  kTempThrough = 30,        // (element, -1) through a position
  kTempEllipseAngle = 38,
  kTempMajorAxis = 39,
  kTempMinorAxis = 40,
};

// CC_failed_status: what DeleteFailed found after a solve.
enum FailedStatus : LONG {
  kFailedNone = 0,     // every temporary relationship holds
  kFailedDeleted = 2,  // failed temporary relationships were deleted: solve again
  kFailedReport = 3,   // relationships failed that deleting temporary ones cannot mend: tell the user
};

// Relationship classes. The sensed classes stand for what sensing may find: class 0 a point
// where two elements meet and class 4 a point on one element (both PointOn), the tangent
// class a tangency, align classes 6 and 7 two key points level (Horizontal) or above each
// other (Vertical), class 21 the middle of a line or an arc (PointOn: committed, it keeps the
// point on the element).
VEX_IID(CLSID_ConnectRelation, 2DCE8440-FB1E-11CD-812F-080036C6FD01);
VEX_IID(CLSID_HorizontalRelation, 3B5D7A20-6C1E-4F0A-8B52-1D9E0C4A7F02);
VEX_IID(CLSID_VerticalRelation, 3B5D7A20-6C1E-4F0A-8B52-1D9E0C4A7F03);
VEX_IID(CLSID_SensedRelation0, 458D3420-FB1E-11CD-812F-080036C6FD01);
VEX_IID(CLSID_SensedRelation4, 104D3C70-FB1E-11CD-812F-080036C6FD01);
VEX_IID(CLSID_SensedRelation21, 3B5D7A20-6C1E-4F0A-8B52-1D9E0C4A7F21);  // private to this engine
VEX_IID(CLSID_AlignRelation6, 2DB8A9F0-B25B-11CE-8D79-080036CB7502);
VEX_IID(CLSID_AlignRelation7, 2DB8A9F1-B25B-11CE-8D79-080036CB7502);
VEX_IID(CLSID_TangentRelation, 3B5D7A20-6C1E-4F0A-8B52-1D9E0C4A7F08);
VEX_IID(CLSID_FixRelation, 3B5D7A20-6C1E-4F0A-8B52-1D9E0C4A7F09);
VEX_IID(CLSID_OffsetRelationship, BA910D90-4360-11D3-88B0-0800366D6A03);
VEX_IID(IID_ConnectRelation, 0EBA2377-B091-11CE-B066-08003601DD4B);
VEX_IID(IID_HorizontalRelation, 3B5D7A20-6C1E-4F0A-8B52-1D9E0C4A7F12);
VEX_IID(IID_VerticalRelation, 3B5D7A20-6C1E-4F0A-8B52-1D9E0C4A7F13);

// The kind a relationship class makes; false for a class that is not one.
bool RelKindOfClass(REFCLSID clsid, RelKind* kind);

}  // namespace solvekit
