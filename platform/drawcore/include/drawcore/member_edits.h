// The membership changes every container of elements answers through IVexGraphicContainer
// (adding a block of free elements in front, removing some or all members, moving one in
// the drawing order), over its member list and with that interface's results. Each change
// goes through the list's document, which records it for undo; a list that belongs to no
// document refuses (E_FAIL). Tests make each fail by its interface name
// (drawcore::FailEngineCall("IVexGraphicContainer::AddMembers", ...)).
#pragma once

#include "drawcore/member_list.h"

namespace drawcore {

HRESULT AddMembersInFront(MemberList& members, LONG count, IUnknown** elements);
HRESULT RemoveMembersOf(MemberList& members, LONG count, IUnknown** elements);
HRESULT RemoveAllMembersOf(MemberList& members);
HRESULT MoveMemberInOrder(MemberList& members, LONG front, IUnknown* member, IUnknown* reference);

}  // namespace drawcore
