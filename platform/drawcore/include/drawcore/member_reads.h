// The reads every container of elements answers through IVexGraphicContainer (the count,
// the members in drawing order, the member at a position, the position of a member) over
// its member list, with that interface's results.
#pragma once

#include "drawcore/member_list.h"

namespace drawcore {

HRESULT CountMembers(const MemberList& members, LONG* count);
HRESULT EnumerateMembers(const MemberList& members, IEnumUnknown** out);
HRESULT MemberAtPosition(const MemberList& members, LONG index, IUnknown** member);
HRESULT PositionOfMember(const MemberList& members, IUnknown* member, LONG* index);

}  // namespace drawcore
