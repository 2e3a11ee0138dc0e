/*
 * Keeps the relationships sensed at a point, or made on purpose, until an element exists to which
 * they can apply. They arrive through SetSensed, CreateConstraint or MoveExisting, and Specs turns
 * them into descriptions for the solver, relating them to a given element or to the stored target.
 * Each non-null element pointer in the list carries one reference, taken by Hold and given back by
 * Drop, because the records themselves do not count.
 */
#include "verbframe/vexconstrainthelper2d.h"

#include <algorithm>
#include <utility>

#include "vexidentity.h"
#include "vexsensedrelationobject.h"

namespace {

void Hold(VexSensedRelationship& relationship) {
  for (IUnknown* element : relationship.elements)
    if (element) element->AddRef();
}

void Drop(VexSensedRelationship& relationship) {
  // The pointer is cleared before its reference is released, so dropping a record again does
  // nothing.
  for (IUnknown*& element : relationship.elements)
    if (element) std::exchange(element, nullptr)->Release();
}

bool Involves(const VexSensedRelationship& relationship, IUnknown* element) {
  // Members are compared by identity, so element must itself already be an identity pointer, as
  // m_pTarget is.
  return std::any_of(std::begin(relationship.elements), std::end(relationship.elements),
                     [element](IUnknown* member) { return member && VexIdentity(member) == element; });
}

// The type a relationship made on purpose reports.
LONG TypeOfKind(solvekit::RelKind kind, LONG keyPoint) {
  switch (kind) {
    case solvekit::RelKind::Horizontal: return kVexSensedHorizontal;
    case solvekit::RelKind::Vertical: return kVexSensedVertical;
    case solvekit::RelKind::Connect: return kVexSensedKeyPoint;
    // For a point on an element, key point -1 means anywhere along it and reports as on-element;
    // key point 2, for example, reports as a key point.
    case solvekit::RelKind::PointOn: return keyPoint < 0 ? kVexSensedOnElement : kVexSensedKeyPoint;
    case solvekit::RelKind::Tangent: return kVexSensedTangent;
    default: return kVexSensedOther;
  }
}

// Kinds whose relationship with key point -1 concerns the element alone.
bool ConcernsElementAlone(solvekit::RelKind kind, LONG keyPoint) {
  return keyPoint < 0 && (kind == solvekit::RelKind::Horizontal || kind == solvekit::RelKind::Vertical ||
                          kind == solvekit::RelKind::Fix);
}

}  // namespace

VexConstraintHelper2d::~VexConstraintHelper2d() { Forget(); }

void VexConstraintHelper2d::Forget() {
  for (auto& relationship : m_relationships) Drop(relationship);
  m_relationships.clear();
  m_pTarget.reset();
  m_nTargetKeyPoint = -1;
}

HRESULT VexConstraintHelper2d::ReplaceTarget(IUnknown* element, LONG keyPoint) {
  // Stored by identity so that Involves can compare it; null clears the target.
  m_pTarget = com::Ref<IUnknown>(element ? VexIdentity(element) : nullptr);
  m_nTargetKeyPoint = keyPoint;
  return S_OK;
}

HRESULT VexConstraintHelper2d::ReplaceTargetClean(IUnknown* element, LONG keyPoint) {
  HRESULT hr = ReplaceTarget(element, keyPoint);
  if (!m_pTarget) return hr;
  // Relationships that involve the new target would relate it to itself, so they go. The partition
  // is stable because the order counts: the getters report the first two.
  auto self = std::stable_partition(m_relationships.begin(), m_relationships.end(),
                                    [this](const VexSensedRelationship& r) { return !Involves(r, m_pTarget.get()); });
  // The references must be dropped before erase, which discards the records without releasing
  // anything.
  std::for_each(self, m_relationships.end(), Drop);
  m_relationships.erase(self, m_relationships.end());
  return hr;
}

HRESULT VexConstraintHelper2d::Release() {
  // Empties the helper and leaves the object itself alive and reusable; no reference count is
  // involved.
  Forget();
  return S_OK;
}

HRESULT VexConstraintHelper2d::GetConstraintsType(LONG* first, LONG* second) const {
  if (!first && !second) return E_POINTER;
  // A position without a relationship reports as nothing sensed, so an empty list is no error.
  if (first) *first = m_relationships.size() > 0 ? m_relationships[0].type : kVexSensedNothing;
  if (second) *second = m_relationships.size() > 1 ? m_relationships[1].type : kVexSensedNothing;
  return S_OK;
}

HRESULT VexConstraintHelper2d::GetConstraints(IUnknown** first, IUnknown** second) const {
  if (!first && !second) return E_POINTER;
  IUnknown** outs[2] = {first, second};
  for (size_t i = 0; i < 2; ++i) {
    if (!outs[i]) continue;
    *outs[i] = i < m_relationships.size()
                   ? static_cast<IVexRelationshipMembers*>(VexSensedRelationObject::Create(m_relationships[i]))
                   : nullptr;
  }
  return S_OK;
}

HRESULT VexConstraintHelper2d::GetGeoms(LONG first, LONG count, IUnknown** elements, LONG* keyPoints) const {
  if (count < 0 || first < 0) return E_INVALIDARG;
  if (count > 0 && !elements) return E_POINTER;
  for (LONG i = 0; i < count; ++i) {
    const size_t at = static_cast<size_t>(first + i);
    const bool held = at < m_relationships.size();
    // These pointers are lent without a reference and last only as long as the helper keeps the
    // relationship. Positions past the end give null and key point -1.
    elements[i] = held ? m_relationships[at].elements[0] : nullptr;
    if (keyPoints) keyPoints[i] = held ? m_relationships[at].keyPoints[0] : -1;
  }
  return S_OK;
}

HRESULT VexConstraintHelper2d::CreateConstraint(REFCLSID relationClass, const tagGPosition2d* position,
                                                IUnknown* element, LONG keyPoint, REFIID iid) {
  if (!element) return E_POINTER;
  solvekit::RelKind kind;
  if (!solvekit::RelKindOfClass(relationClass, &kind)) return E_INVALIDARG;
  VexSensedRelationship relationship;
  relationship.relationClass = relationClass;
  relationship.kind = kind;
  relationship.type = TypeOfKind(kind, keyPoint);
  relationship.elements[0] = VexIdentity(element);
  relationship.keyPoints[0] = keyPoint;
  if (position) relationship.position = *position;
  // Without a position, a horizontal, vertical or fix with key point -1 concerns the element
  // alone. Horizontal with -1 then yields a one-member relationship in Specs, while with key point
  // 1 it relates that point to the target.
  relationship.membersOnly = !position && ConcernsElementAlone(kind, keyPoint);
  // The reference is taken before the record is copied into the list, and the copy there becomes
  // its owner.
  Hold(relationship);
  m_relationships.push_back(relationship);
  return S_OK;
}

HRESULT VexConstraintHelper2d::CreateConstraint(REFCLSID relationClass, IUnknown* element, LONG keyPoint,
                                                REFIID iid) {
  return CreateConstraint(relationClass, nullptr, element, keyPoint, iid);
}

HRESULT VexConstraintHelper2d::MoveExisting(VexConstraintHelper2d* other) {
  if (!other) return E_POINTER;
  // Moving from itself would first drop the references it is about to keep.
  if (other == this) return S_OK;
  for (auto& relationship : m_relationships) Drop(relationship);
  m_relationships = std::move(other->m_relationships);
  // The references moved along with the records, so the other helper must not keep entries it
  // would release a second time. Its target is not moved.
  other->m_relationships.clear();
  return S_OK;
}

void VexConstraintHelper2d::SetSensed(const std::vector<VexSensedRelationship>& sensed) {
  for (auto& relationship : m_relationships) Drop(relationship);
  m_relationships = sensed;
  // Copying brought the pointers without references, so each record takes its own here.
  for (auto& relationship : m_relationships) Hold(relationship);
}

std::vector<solvekit::RelationshipSpec> VexConstraintHelper2d::Specs(IUnknown* element, LONG keyPoint) const {
  // Element and key point are chosen as a pair: with a null element the keyPoint argument is
  // ignored and the stored target's is used.
  IUnknown* target = element ? VexIdentity(element) : m_pTarget.get();
  const LONG targetKeyPoint = element ? keyPoint : m_nTargetKeyPoint;
  std::vector<solvekit::RelationshipSpec> specs;
  for (const auto& r : m_relationships) {
    auto add = [&specs, &r](solvekit::RelKind kind, std::vector<solvekit::RelationshipMember> members) {
      specs.push_back({kind, std::move(members), 0.0, r.position});
    };
    if (!r.elements[0]) continue;  // lined up with a free spot: nothing to relate to
    // Handled before the target is checked, because these need no second member and apply even
    // without a target.
    if (r.membersOnly) {
      add(r.kind, {{r.elements[0], r.keyPoints[0]}});
      continue;
    }
    if (!target) continue;
    const solvekit::RelationshipMember point{target, targetKeyPoint};
    switch (r.type) {
      // A point at a crossing lies on both elements, so it takes two relationships to pin it
      // there.
      case kVexSensedOnTwoElements:
        add(solvekit::RelKind::PointOn, {point, {r.elements[0], -1}});
        add(solvekit::RelKind::PointOn, {point, {r.elements[1], -1}});
        break;
      // Tangency alone would let the point slide away from the element, so the point is also
      // placed on it.
      case kVexSensedTangent:
        add(solvekit::RelKind::Tangent, {{target, -1}, {r.elements[0], -1}});
        add(solvekit::RelKind::PointOn, {point, {r.elements[0], -1}});
        break;
      case kVexSensedKeyPoint:
        // A whole element (a circle through a clicked key point) has no point of its own
        // to connect: the key point lies on it.
        if (targetKeyPoint < 0)
          add(solvekit::RelKind::PointOn, {{r.elements[0], r.keyPoints[0]}, {target, -1}});
        else
          add(r.kind, {point, {r.elements[0], r.keyPoints[0]}});
        break;
      default:
        add(r.kind, {point, {r.elements[0], r.keyPoints[0]}});
        break;
    }
  }
  return specs;
}
