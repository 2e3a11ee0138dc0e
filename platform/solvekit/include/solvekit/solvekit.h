// solvekit: the relationships of a document and the solver that keeps them.
//
// Permanent relationships live in their document as objects (IVexRelationship,
// IVexRelationshipMembers): made and deleted through the calls below inside the
// document's undo groups, they are undone and redone with it, copied by the object copier
// with the elements they join, deleted with those elements and written to the dump.
// Driving dimensions (drawcore::Dimension elements whose driving flag is set) are
// relationships too: their value drives what they measure. Temporary relationships belong
// to a TempRelationshipSet (solvekit/temp_relationship_set.h) and are neither undone nor
// dumped.
//
// EngRecompute solves, in every open document, the connected components that changed
// since the last solve (an element changed, a relationship came, went or changed, or
// temporary relationships are present). The library installs itself into drawcore when
// it is loaded.
//
//   IUnknown* rel = nullptr;
//   RelAddConnectPoints(lineA, 1, lineB, 0, nullptr, &rel, 0);   // recorded for undo
//   EngRecompute();
//   solvekit::SolveOutcome last = solvekit::LastSolve(document);
#pragma once

#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "drawcore/document_interfaces.h"
#include "drawcore/json_writer.h"
#include "numerics/numerics.h"
#include "solvekit/relationship_kinds.h"
#include "solvekit/sketch.h"

namespace solvekit {

struct RelationshipMember {
  IUnknown* element = nullptr;
  LONG keyPoint = -1;  // -1: the element itself
};

// What a relationship is: its kind, members and (for the kinds that have one) its value
// or position.
struct RelationshipSpec {
  RelKind kind = RelKind::Connect;
  std::vector<RelationshipMember> members;
  double value = 0.0;
  tagGPosition2d at{0.0, 0.0};
  LONG side = 0;  // an offset's side: 1 left of its source's direction, 0 right
};

// The answer of the last solve of a document.
struct SolveOutcome {
  SolveStatus status = SolveStatus::Solved;
  std::vector<LONG> failed;  // ids of the permanent relationships and dimensions that failed
  int componentsSolved = 0;
};

// Makes a permanent relationship in the document of its members (all in one document),
// recorded for undo. relationship (may be null) receives it with a reference.
// E_INVALIDARG: members missing, free or in different documents, or not fitting the kind.
HRESULT CreateRelationship(const RelationshipSpec& spec, IUnknown** relationship);
// What a relationship object (permanent, or a driving dimension) is; false otherwise.
bool DescribeRelationship(IUnknown* relationship, RelationshipSpec* spec);
// Every dimension, driving or driven, that measures element (a rectangle for the dimensions
// of its sides): their count and an array of them with a reference each, freed with
// RelFreeRelationshipLists.
HRESULT GetElementDimensions(IUnknown* element, LONG* count, IUnknown*** dimensions);
// Solves the components of the document that changed (what EngRecompute runs). S_OK when
// everything holds, S_FALSE when some component failed or is degenerate (see LastSolve).
HRESULT SolveDocument(IUnknown* document);
SolveOutcome LastSolve(IUnknown* document);
// Whether the document keeps the sketch of a solve for the next solve of the same structure
// (the steps of a drag), on by default; off, every solve builds its sketch anew. Both solve
// to the same bits: the switch is there to compare them.
void KeepSolveSketches(IUnknown* document, bool keep);
// The dump entries of the document's relationships:
//   {"id", "kind", "elements": [ids], "keyPoints": [..], "satisfied", "value"?}; an offset
//   also "distance" and "side" (1 left, 0 right).
void WriteRelationships(IUnknown* document, nlohmann::json& list);
// The same list written as it goes.
void WriteRelationships(IUnknown* document, drawcore::JsonWriter& json);
// Puts solvekit's hooks (solver, copier, detacher) into drawcore; done when the library
// loads, again after drawcore's hooks were reset.
void InstallEngineHooks();

}  // namespace solvekit

// The engine's relationship calls. Results: S_OK; E_POINTER for a missing argument;
// E_INVALIDARG for elements that cannot take the relationship; kRelCannotAdd where said.
inline constexpr HRESULT kRelCannotAdd = static_cast<HRESULT>(0x80040210);

// Connects key point kpA of a to key point kpB of b. container: where the relationship
// goes (null: the members' document). relationship may be null.
HRESULT RelAddConnectPoints(IUnknown* a, LONG kpA, IUnknown* b, LONG kpB, IUnknown* container, IUnknown** relationship,
                            LONG flags);
// Makes a (line, circle or arc) tangent to b (circle or arc, or an ellipse, elliptical arc or
// B-spline curve, touched where the solve finds), or b to a; kRelCannotAdd when neither
// pairing is possible.
HRESULT RelAddTangent(IUnknown* a, IUnknown* b, IUnknown* container, IUnknown** relationship, LONG flags);
// The builders below answer kRelCannotAdd, making nothing, when the members cannot take
// the relationship. container: where it goes (null: the members' document).
// A line kept horizontal, or vertical.
HRESULT RelAddHorizontal(IUnknown* line, IUnknown* container, IUnknown** relationship, LONG flags);
HRESULT RelAddVertical(IUnknown* line, IUnknown* container, IUnknown** relationship, LONG flags);
// Key point kpA of a kept level with (above) key point kpB of b.
HRESULT RelAddHorizontalPoints(IUnknown* a, LONG kpA, IUnknown* b, LONG kpB, IUnknown* container,
                               IUnknown** relationship, LONG flags);
HRESULT RelAddVerticalPoints(IUnknown* a, LONG kpA, IUnknown* b, LONG kpB, IUnknown* container, IUnknown** relationship,
                             LONG flags);
// Two lines kept parallel.
HRESULT RelAddParallel(IUnknown* a, IUnknown* b, IUnknown* container, IUnknown** relationship, LONG flags);
// Two lines kept perpendicular; a line and a circle or arc: the line's carrier passes
// through the centre.
HRESULT RelAddPerpendicular(IUnknown* a, IUnknown* b, IUnknown* container, IUnknown** relationship, LONG flags);
// Two circles, arcs, ellipses or elliptical arcs, in any pairing, kept concentric.
HRESULT RelAddConnect(IUnknown* a, IUnknown* b, IUnknown* container, IUnknown** relationship, LONG flags);
// Two lines on one carrier.
HRESULT RelAddCollinear(IUnknown* a, IUnknown* b, IUnknown* container, IUnknown** relationship, LONG flags);
// Two lines of one length, two circles or circular arcs of one radius, or two ellipses or
// elliptical arcs of the same half axes (a circle with an ellipse: kRelCannotAdd).
HRESULT RelAddEqual(IUnknown* a, IUnknown* b, IUnknown* container, IUnknown** relationship, LONG flags);
// Key point keyPoint of element (-1: a point element itself) kept on target (a line,
// circle, arc, ellipse, elliptical arc, B-spline curve, line string, point, or a side of a
// rectangle: the carrier of that side, the relationship naming the side and joining the
// rectangle, or a complex string: at each solve the member curve nearest the point, other
// than the point's own element, so that a member's end held on its string stays on the
// next member); a whole line, circle or arc (-1) with a point element as target: the curve
// passes through the point. A whole rectangle is no target.
HRESULT RelAddPointOn(IUnknown* element, LONG keyPoint, IUnknown* target, IUnknown* container, IUnknown** relationship,
                      LONG flags);
// The key point kept on b1 and on b2: two point-on relationships, the first given out; both
// or neither are made.
HRESULT RelAddPointOnBoth(IUnknown* element, LONG keyPoint, IUnknown* b1, IUnknown* b2, IUnknown* container,
                          IUnknown** relationship, LONG flags);
// Fixes key point keyPoint of element where it is, or the whole element for -1. No
// relationship is given out (relationship, when given, is set to null).
HRESULT RelAddFix(IUnknown* element, LONG keyPoint, IUnknown* container, IUnknown** relationship, LONG flags);
// Moves key point keyPoint of element (-1: a point element's only one) by the matrix,
// recorded for undo; its relationships stay on it. The caller solves next.
HRESULT RelMoveKeypoint(IUnknown* element, LONG keyPoint, const tagGMatrix2d* matrix);
// b kept the mirror image of a about the line axis (points, lines, circles and arcs: their
// defining points mirror, a circle or arc keeps a's radius). Its satisfied flag
// (IVexRelationship slot 13) says whether b can be brought there while the axis, a and
// everything else stay put, b's own one-element relationships (fix, dimensions) with it.
HRESULT RelAddSymmetric(IUnknown* axis, IUnknown* a, IUnknown* b, IUnknown* container, IUnknown** relationship,
                        LONG flags);
// copy kept the offset of source by *distance (its size) on *side of the source (1 left of the
// source's direction as planar walks its curves, 0 right; chains.h): whenever the source
// changes or the distance is set, the solve rebuilds copy as planar's offset of the source,
// and a copy moved on its own goes back there. source: a line, circle, arc, ellipse,
// elliptical arc, B-spline curve, line string or complex string; copy: an element of the
// kind the offset gives (a B-spline curve for ellipses and B-splines, a complex string of
// as many members for a complex string). The relationship (type code 46, class
// CLSID_OffsetRelationship) answers IVexModifyTarget (its distance and side) and
// IVexCommandInfo (its modify command "ModifyAssociativeOffset_Command") and IVexKeypoints
// with one key point, its handle: the copy's point opposite the start of the source's chain;
// setting it sets the distance to the size of the point's distance from the source (the
// side stays). kRelCannotAdd,
// making nothing, when the elements cannot take it or the offset cannot be made.
HRESULT RelAddOffset(IUnknown* source, IUnknown* copy, const double* distance, const LONG* side, IUnknown* container,
                     IUnknown** relationship, LONG flags);
// A temporary relationship over the enumerated elements: while it exists they are the
// elements being edited, which the solver moves first. Deleted with RelDelete.
HRESULT RelCreateSetRelationship(IEnumUnknown* elements, LONG flags, IUnknown** setRelationship);
// Deletes a relationship (recorded for undo when permanent) or a set relationship.
HRESULT RelDelete(IUnknown* relationship);
// Deletes every permanent relationship of element (recorded for undo).
HRESULT RelRemoveRelationships(IUnknown* element);
// Transforms element by the 2D matrix and solves, the transformed element held where the
// transform put it, so what it is related to follows.
HRESULT RelTransformElement(IUnknown* element, const tagGMatrix2d* matrix);
// *related = 1 when a relationship (permanent or driving) sits on key point *keyPoint of
// element (flags: 1), else 0. For a point element, whose only key point stands for the
// whole element, *keyPoint comes back as (unsigned)-1 and every relationship of the
// element counts.
HRESULT RelHasKeypointRelation(IUnknown* element, LONG flags, unsigned* keyPoint, LONG* related);
// The permanent relationships of element: their count and, in arrays allocated for the
// caller (each may be null when not wanted), the relationships (with references), the
// element's key point in each and each type code. Free with RelFreeRelationshipLists.
HRESULT RelGetElementRelationships(IUnknown* element, LONG* count, IUnknown*** relationships, LONG** keyPoints,
                                   LONG** types);
// Releases and frees the lists RelGetElementRelationships (count, relationships, and its
// key points and types in the two LONG arrays) or the set lists below gave; any may be null.
HRESULT RelFreeRelationshipLists(LONG count, IUnknown** relationships, LONG* types, LONG relatedCount,
                                 IUnknown** related, LONG* extra);
// The relationships around a select set (IVexSelectSet or IEnumUnknown of its elements), in
// arrays allocated for the caller (each out may be null when not wanted): first the
// permanent relationships and driving dimensions whose members all lie in the set, with
// their type codes; then the related objects that tie the set to the rest of the drawing
// (relationships reaching outside it), with their type codes in extra. External to the
// set when relatedCount > 0.
HRESULT RelGetSetRelationships(IUnknown* set, LONG* count, IUnknown*** relationships, LONG** types,
                               LONG* relatedCount, IUnknown*** related, LONG** extra);
// The same for a set about to be moved: a relationship that holds one of its elements to a
// place on the sheet (a key point fixed at a position, a curve through a point) ties it too.
HRESULT RelGetMovedSetRelationships(IUnknown* set, LONG* count, IUnknown*** relationships, LONG** types,
                                    LONG* relatedCount, IUnknown*** related, LONG** extra);
// Whether element is the line of a chamfer (the arc of a fillet) and, when it is, the
// relationship and the two elements it joins (each out may be null).
HRESULT RelGetChamferInfo(IUnknown* element, LONG* isChamfer, IUnknown** relationship, IUnknown** a, IUnknown** b);
HRESULT RelGetFilletInfo(IUnknown* element, LONG* isFillet, IUnknown** relationship, IUnknown** a, IUnknown** b);

// Dragging a selection. One drag runs at a time in the process:
//   RelDragPrepare(set); RelDragBegin(set, &origin);
//   { RelDragStep(); RelDragTo(&point); } ...    // a solved drag, at every pointer move
//   RelDragEnd(&point); RelDragRelease();
// Between RelDragBegin and RelDragEnd the selection (IVexSelectSet or IEnumUnknown) is
// moved by the pointer's displacement from origin and held there, while the elements
// related to it follow as their relationships demand; fixed geometry holds. A move the
// relationships cannot meet is refused (E_FAIL) and leaves everything where the last good
// move put it. RelDragEnd leaves the selection moved by its point's displacement from
// origin (also when no RelDragTo came, as in a rigid drag) and keeps the result as changes
// of the document's open undo group. A drag that RelDragEnd did not end leaves every
// element where RelDragBegin found it, once RelDragRelease (or the next RelDragBegin) lets
// it go. E_UNEXPECTED: a step, move or end with no drag running; E_INVALIDARG: a set with
// no element in a document.
HRESULT RelDragPrepare(IUnknown* set);
HRESULT RelDragBegin(IUnknown* set, const tagGPosition2d* origin);
HRESULT RelDragStep();
HRESULT RelDragTo(const tagGPosition2d* point);
HRESULT RelDragEnd(const tagGPosition2d* point);
HRESULT RelDragRelease();
// *flag = 1 when a drag of the set must be solved (a relationship ties it to an element
// outside it, or one of its elements or key points is fixed), else 0: the set may be moved
// as a rigid picture.
HRESULT RelSetDragQuery(IUnknown* set, int* flag);
