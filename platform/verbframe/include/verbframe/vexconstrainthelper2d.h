// What relationship sensing found at one input point (a relationship holder): the
// relationships that tie the point to the drawing - a key point it lies on, an element or
// two it lies on, key points it is level with or above, a tangency - and the target they
// apply to, an element's key point (the start of the line being placed, say). A holder
// also takes relationships a command makes on purpose (CreateConstraint), and makes them
// all permanent when the element is placed (KalConstraintHelper::Commit).
//
//   KalConstraintHelper start;
//   sensing.Evaluate(view, document, &point, &start, 0);   // fills it
//   start.GetConstraintsType(&t0, &t1);                    // 2: on a key point, 17: nothing
//   start.ReplaceTarget(line, 0);                          // they tie the line's start
//   start.Commit(view, 0);                                 // now permanent relationships
#pragma once

#include <vector>

#include "com/ref.h"
#include "com/unknown.h"
#include "numerics/numerics.h"
#include "solvekit/solvekit.h"

// Types that GetConstraintsType reports for a sensed relationship.
constexpr LONG kVexSensedHorizontal = 0;     // level with a key point (or a horizontal line)
constexpr LONG kVexSensedVertical = 1;       // above or below a key point (or a vertical line)
constexpr LONG kVexSensedKeyPoint = 2;       // on a key point of an element
constexpr LONG kVexSensedOnElement = 3;      // on one element
constexpr LONG kVexSensedOnTwoElements = 6;  // where two elements meet
constexpr LONG kVexSensedNothing = 17;       // no relationship (the second type when one was sensed)
constexpr LONG kVexSensedTangent = 19;       // the target touches an element there
constexpr LONG kVexSensedOther = 20;         // a relationship made on purpose of another kind
constexpr LONG kVexSensedMidpoint = 21;      // the middle of a line or an arc (CLSID_SensedRelation21)

// One relationship of a holder. Members are the other side's: the element(s) and key
// point(s) the target is related to (key point -1: the element itself).
struct VexSensedRelationship {
  CLSID relationClass{};     // CLSID_ConnectRelation, CLSID_SensedRelation0, ...
  solvekit::RelKind kind = solvekit::RelKind::Connect;
  LONG type = kVexSensedNothing;
  IUnknown* elements[2] = {nullptr, nullptr};  // counted by the holder
  LONG keyPoints[2] = {-1, -1};
  tagGPosition2d position{};  // the point it was sensed at
  tagGPosition2d source{};    // alignment: the key point lined up with
  // The relationship concerns the members alone, not the target (a line made horizontal).
  bool membersOnly = false;
};

class VexConstraintHelper2d {
 public:
  VexConstraintHelper2d() = default;
  virtual ~VexConstraintHelper2d();
  VexConstraintHelper2d(const VexConstraintHelper2d&) = delete;
  VexConstraintHelper2d& operator=(const VexConstraintHelper2d&) = delete;

  // Makes the relationships permanent between the target and their members (flags 0).
  virtual HRESULT Commit(IUnknown* view, LONG flags) = 0;

  // The relationships now apply to key point keyPoint of element (null: no target yet).
  HRESULT ReplaceTarget(IUnknown* element, LONG keyPoint);
  // The same, dropping the relationships that would tie the new target to itself.
  HRESULT ReplaceTargetClean(IUnknown* element, LONG keyPoint);
  // Forgets the target and every relationship.
  HRESULT Release();
  // The types of the first two relationships (kVexSensedNothing where there is none).
  HRESULT GetConstraintsType(LONG* first, LONG* second) const;
  // The first two relationships as objects (IVexRelationshipMembers, and
  // IVexRelationshipElements whose slot 12 enumerates elements with their key points;
  // one reference each for the caller, null where there is none). Either may be null.
  HRESULT GetConstraints(IUnknown** first, IUnknown** second) const;
  // Elements and key points of the relationships from index first on, up to count of them
  // (no references; null and -1 past the last one).
  HRESULT GetGeoms(LONG first, LONG count, IUnknown** elements, LONG* keyPoints) const;
  // Adds a relationship of class relationClass between the target and key point keyPoint
  // of element, sensed at position; a horizontal or vertical relationship, or a fix, of
  // element with key point -1 concerns element alone. E_INVALIDARG for an unknown class.
  HRESULT CreateConstraint(REFCLSID relationClass, const tagGPosition2d* position, IUnknown* element, LONG keyPoint,
                           REFIID iid);
  HRESULT CreateConstraint(REFCLSID relationClass, IUnknown* element, LONG keyPoint, REFIID iid);
  // Takes over the relationships of other (which is left empty), keeping this target.
  HRESULT MoveExisting(VexConstraintHelper2d* other);

  IUnknown* Target() const { return m_pTarget.get(); }
  LONG TargetKeyPoint() const { return m_nTargetKeyPoint; }
  const std::vector<VexSensedRelationship>& Relationships() const { return m_relationships; }
  // Replaces the relationships by those found by sensing (members are counted here).
  void SetSensed(const std::vector<VexSensedRelationship>& sensed);
  // The relationships as solver relationships on element's key point keyPoint (the target's
  // when element is null). Relationships of a holder without target are left out.
  std::vector<solvekit::RelationshipSpec> Specs(IUnknown* element = nullptr, LONG keyPoint = -1) const;

 protected:
  com::Ref<IUnknown> m_pTarget;
  LONG m_nTargetKeyPoint = -1;
  std::vector<VexSensedRelationship> m_relationships;

 private:
  void Add(VexSensedRelationship relationship);
  void Forget();
};
