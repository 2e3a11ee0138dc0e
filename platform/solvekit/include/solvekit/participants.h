// An enumerator of (element, key point) records over a fixed list, for objects that hand
// out the elements a relationship ties (IVexRelationship slot 8, IVexRelationshipElements
// slot 12). The elements are counted while the enumerator lives.
#pragma once

#include <vector>

#include "solvekit/solvekit.h"

namespace solvekit {

// One reference for the caller in *out.
HRESULT CreateParticipantEnum(const std::vector<RelationshipMember>& members, IEnumVexParticipants** out);

}  // namespace solvekit
