/*
 * Turns a member list into an enumerator whose first reference belongs to the caller.
 */
#include "participant_enum.h"

#include "solvekit/participants.h"

namespace solvekit {

HRESULT CreateParticipantEnum(const std::vector<RelationshipMember>& members, IEnumVexParticipants** out) {
  if (!out) return E_POINTER;
  *out = ParticipantEnum::Create(members);
  return S_OK;
}

}  // namespace solvekit
