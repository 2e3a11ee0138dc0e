#include "participant_enum.h"

#include "solvekit/participants.h"

#include <algorithm>

namespace solvekit {

ParticipantEnum* ParticipantEnum::Create(const std::vector<RelationshipMember>& members) {
  return new ParticipantEnum(members);
}

ParticipantEnum::ParticipantEnum(const std::vector<RelationshipMember>& members) : members_(members) {
  for (const RelationshipMember& m : members_) m.element->AddRef();
}

ParticipantEnum::~ParticipantEnum() {
  for (const RelationshipMember& m : members_) m.element->Release();
}

HRESULT ParticipantEnum::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (iid != IID_IUnknown && iid != IID_IEnumVexParticipants) return E_NOINTERFACE;
  *out = static_cast<IEnumVexParticipants*>(this);
  AddRef();
  return S_OK;
}

ULONG ParticipantEnum::Release() {
  ULONG left = --refs_;
  if (left == 0) delete this;
  return left;
}

HRESULT ParticipantEnum::Next(ULONG count, tagVexRELPARTICIPANT* items, ULONG* fetched) {
  if (!items) return E_POINTER;
  if (count > 1 && !fetched) return E_INVALIDARG;
  ULONG given = 0;
  for (; given < count && cursor_ < members_.size(); ++given, ++cursor_) {
    items[given] = {members_[cursor_].element, members_[cursor_].keyPoint};
    items[given].element->AddRef();
  }
  if (fetched) *fetched = given;
  return given == count ? S_OK : S_FALSE;
}

HRESULT ParticipantEnum::Skip(ULONG count) {
  const std::size_t left = members_.size() - cursor_;
  cursor_ += std::min<std::size_t>(count, left);
  return count <= left ? S_OK : S_FALSE;
}

HRESULT ParticipantEnum::Reset() {
  cursor_ = 0;
  return S_OK;
}

HRESULT ParticipantEnum::Clone(IEnumVexParticipants** out) {
  if (!out) return E_POINTER;
  ParticipantEnum* copy = Create(members_);
  copy->cursor_ = cursor_;
  *out = copy;
  return S_OK;
}

HRESULT CreateParticipantEnum(const std::vector<RelationshipMember>& members, IEnumVexParticipants** out) {
  if (!out) return E_POINTER;
  *out = ParticipantEnum::Create(members);
  return S_OK;
}

}  // namespace solvekit
