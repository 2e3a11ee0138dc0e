// The enumerator of a relationship's participants (IVexRelationship slot 8): a fixed list
// of (element, key point) records, each element counted for as long as the enumerator
// lives and handed out with a reference for the caller.
#pragma once

#include "com/list_enum.h"
#include "drawcore/element_interfaces.h"
#include "solvekit/solvekit.h"

namespace solvekit {

struct ParticipantItems : com::ListCopy<RelationshipMember, tagVexRELPARTICIPANT> {
  static const IID& Iid() { return IID_IEnumVexParticipants; }
  static void Hold(const RelationshipMember& member) { member.element->AddRef(); }
  static void Drop(const RelationshipMember& member) { member.element->Release(); }
  static HRESULT Give(const RelationshipMember& member, tagVexRELPARTICIPANT* to) {
    *to = {member.element, member.keyPoint};
    to->element->AddRef();
    return S_OK;
  }
  static void TakeBack(const tagVexRELPARTICIPANT& given) { given.element->Release(); }
};
// ParticipantEnum::Create(members): one reference for the caller.
using ParticipantEnum = com::ListEnum<IEnumVexParticipants, ParticipantItems>;

}  // namespace solvekit
