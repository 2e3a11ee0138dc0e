/*
 * Ties a group of edited elements to a store for as long as the object is attached, holding
 * references that keep the elements alive. The constructor registers it; Detach, called directly
 * or by the destructor, takes it out again. The interface methods answer from the element list
 * alone, so they still work after Detach.
 */
#include "set_relationship.h"

#include "com/query_among.h"
#include "com/unknown_enum.h"
#include "participant_enum.h"
#include "relationship_store.h"
#include "solvekit/relationship_kinds.h"

namespace solvekit {

SetRelationship* SetRelationship::Create(RelationshipStore* store, const std::vector<IUnknown*>& elements) {
  return new SetRelationship(store, elements);
}

SetRelationship::SetRelationship(RelationshipStore* store, const std::vector<IUnknown*>& elements)
    : store_(store), document_(store->OwnerDocument()->Identity()), elements_(elements) {
  // An element listed twice gets two references, and the destructor's loop over the same list
  // releases both.
  for (IUnknown* e : elements_) e->AddRef();
  store_->AddSetRelationship(this);
}

SetRelationship::~SetRelationship() {
  Detach();
  for (IUnknown* e : elements_) e->Release();
}

void SetRelationship::Detach() {
  // Makes a second call harmless, as when the destructor runs after an explicit Detach.
  if (!store_) return;
  // The document may have closed and taken the store with it.
  if (RelationshipStore::Of(document_.get(), false) == store_) store_->RemoveSetRelationship(this);
  // Cleared last, since the lookup and the removal above both need the old pointer.
  store_ = nullptr;
}

SetRelationship* SetRelationship::From(IUnknown* object) {
  return com::FromPrivate<SetRelationship>(object, IID_SolvekitSetRelationship);
}

HRESULT SetRelationship::QueryInterface(REFIID iid, void** out) {
  if (com::AnswerPrivate(this, iid, IID_SolvekitSetRelationship, out)) return S_OK;
  return com::QueryAmong<IVexRelationship>(this, iid, out, {IID_IVexRelationship});
}

HRESULT SetRelationship::GetRelationshipType(LONG* type) {
  if (!type) return E_POINTER;
  *type = static_cast<LONG>(RelKind::Set);
  return S_OK;
}

HRESULT SetRelationship::EnumParticipants(IEnumVexParticipants** out) {
  if (!out) return E_POINTER;
  std::vector<RelationshipMember> members;
  for (IUnknown* element : elements_) members.push_back({element, -1});
  *out = ParticipantEnum::Create(members);
  return S_OK;
}

// It only marks what is edited: nothing to hold or fail.
HRESULT SetRelationship::IsSatisfied(LONG* satisfied) {
  if (!satisfied) return E_POINTER;
  *satisfied = 1;
  return S_OK;
}

}  // namespace solvekit
