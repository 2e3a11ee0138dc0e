/*
 * Gives out the one or two elements of a sensed relationship, as an array or an enumeration, each
 * with its key point. An empty slot is skipped in both forms.
 */
#include "vexsensedrelationobject.h"

#include <algorithm>

#include "solvekit/participants.h"

VexSensedRelationObject* VexSensedRelationObject::Create(const VexSensedRelationship& relationship) {
  return new VexSensedRelationObject(relationship);
}

VexSensedRelationObject::VexSensedRelationObject(const VexSensedRelationship& relationship)
    : MultiObject(IID_IVexRelationshipMembers, {IID_IVexRelationshipElements}), relationship_(relationship) {
  // The copied relationship holds plain pointers, so each element is counted here and released in
  // the destructor.
  for (IUnknown* element : relationship_.elements)
    if (element) element->AddRef();
}

VexSensedRelationObject::~VexSensedRelationObject() {
  for (IUnknown* element : relationship_.elements)
    if (element) element->Release();
}

// Called with capacity 0, this returns just the count. With two members and capacity 1, found
// reaches 2 but one is written, and *count is 1. Each member written carries a reference for the
// caller.
HRESULT VexSensedRelationObject::GetMembers(LONG capacity, IUnknown** members, LONG* keyPoints, LONG* count) {
  if (!count || (capacity > 0 && (!members || !keyPoints))) return E_POINTER;
  LONG found = 0;
  for (int i = 0; i < 2; ++i) {
    IUnknown* element = relationship_.elements[i];
    if (!element) continue;
    if (found < capacity) {
      members[found] = element;
      element->AddRef();
      keyPoints[found] = relationship_.keyPoints[i];
    }
    ++found;
  }
  // Asked without room, the count tells how many there are; otherwise how many were given.
  *count = capacity > 0 ? std::min(found, capacity) : found;
  return S_OK;
}

HRESULT VexSensedRelationObject::EnumElements(IEnumVexParticipants** out) {
  std::vector<solvekit::RelationshipMember> members;
  // Slot i of elements belongs to slot i of keyPoints, so both are taken together.
  for (int i = 0; i < 2; ++i)
    if (relationship_.elements[i]) members.push_back({relationship_.elements[i], relationship_.keyPoints[i]});
  return solvekit::CreateParticipantEnum(members, out);
}
