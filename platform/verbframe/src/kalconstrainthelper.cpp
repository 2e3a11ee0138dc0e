/*
 * Turns the helper's relationship specs into real relationships and keeps a reference to each one
 * made. Both commit methods go through CommitSpecs, which first lets go of the previous commit's
 * relationships.
 */
#include "verbframe/kalconstrainthelper.h"

#include <algorithm>

#include "basekit/errors.h"

KalConstraintHelper::~KalConstraintHelper() { ReleaseCommitted(); }

// Gives up the references only; nothing here deletes the relationships themselves.
void KalConstraintHelper::ReleaseCommitted() {
  for (IUnknown* relationship : m_committed) relationship->Release();
  m_committed.clear();
}

HRESULT KalConstraintHelper::Commit(IUnknown* view, LONG flags) {
  // Only a relationship that is not membersOnly needs the target. A missing one becomes the
  // answer, yet the specs there are still get created.
  const bool targetMissing = !m_pTarget && std::any_of(m_relationships.begin(), m_relationships.end(),
                                                       [](const auto& r) { return !r.membersOnly; });
  return CommitSpecs(Specs(), targetMissing);
}

HRESULT KalConstraintHelper::CommitToKeyPoint(IUnknown* view, IUnknown* element, LONG keyPoint, LONG flags) {
  if (!element) return E_POINTER;
  return CommitSpecs(Specs(element, keyPoint), false);
}

HRESULT KalConstraintHelper::CommitSpecs(const std::vector<solvekit::RelationshipSpec>& specs, bool targetMissing) {
  ReleaseCommitted();
  HRESULT first = targetMissing ? HRerr(E_FAIL, nullptr, __FILE__, __LINE__) : S_OK;
  // S_FALSE means there was nothing to commit.
  if (specs.empty()) return FAILED(first) ? first : S_FALSE;
  for (const auto& spec : specs) {
    IUnknown* relationship = nullptr;
    HRESULT hr = solvekit::CreateRelationship(spec, &relationship);
    if (SUCCEEDED(hr) && relationship) m_committed.push_back(relationship);
    // Later specs are still tried after a failure; the first failure is what the caller gets.
    if (FAILED(hr) && SUCCEEDED(first)) first = HRerr(hr, nullptr, __FILE__, __LINE__);
  }
  return first;
}
