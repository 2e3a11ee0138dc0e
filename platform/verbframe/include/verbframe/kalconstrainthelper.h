// The relationship holder of the drafting commands: what was sensed at one input point,
// made permanent in the document when the element is placed.
//
//   holder.ReplaceTarget(line, 1);       // the line's end
//   holder.Commit(view, 0);              // its sensed relationships become permanent
//   holder.CommitToKeyPoint(view, arc, 2, 0);   // or onto another key point
#pragma once

#include "verbframe/vexconstrainthelper2d.h"

class KalConstraintHelper : public VexConstraintHelper2d {
 public:
  KalConstraintHelper() = default;
  ~KalConstraintHelper() override;

  // Creates one permanent relationship per relationship held, in the document of the
  // target (recorded for undo); the holder keeps them. S_FALSE when it holds none; E_FAIL
  // without a target in a document when relationships need one; otherwise the first
  // failure of the relationships (the others are still made).
  HRESULT Commit(IUnknown* view, LONG flags) override;
  // The same with key point keyPoint of element in place of the target.
  HRESULT CommitToKeyPoint(IUnknown* view, IUnknown* element, LONG keyPoint, LONG flags);
  // The relationships the last commit made (one reference each).
  const std::vector<IUnknown*>& Committed() const { return m_committed; }

 private:
  HRESULT CommitSpecs(const std::vector<solvekit::RelationshipSpec>& specs, bool targetMissing);
  void ReleaseCommitted();

  std::vector<IUnknown*> m_committed;
};
