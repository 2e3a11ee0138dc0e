// The slots of IVexGraphicContainer a container answers straight from its member list: the
// count, the enumeration, the member at a position and the position of one, the reorder and
// the block changes (recorded for undo by the list's document). Owner, the class deriving
// from it, gives its list as Members(); the slots that name, add or take out one member stay
// the owner's own.
#pragma once

#include "drawcore/document_interfaces.h"
#include "drawcore/member_edits.h"
#include "drawcore/member_list.h"
#include "drawcore/member_reads.h"

namespace drawcore {

template <class Owner>
class MemberListContainer : public IVexGraphicContainer {
 public:
  HRESULT GetCount(LONG* count) override { return CountMembers(List(), count); }
  HRESULT HasMembers() override { return List().Size() ? S_OK : S_FALSE; }
  HRESULT EnumMembers(IEnumUnknown** out) override { return EnumerateMembers(List(), out); }
  HRESULT GetMember(LONG index, IUnknown** member) override { return MemberAtPosition(List(), index, member); }
  HRESULT IndexOf(IUnknown* member, LONG* index) override { return PositionOfMember(List(), member, index); }
  HRESULT MoveInDrawingOrder(LONG front, IUnknown* member, IUnknown* reference) override {
    return MoveMemberInOrder(List(), front, member, reference);
  }
  HRESULT AddMembers(LONG count, IUnknown** members) override { return AddMembersInFront(List(), count, members); }
  HRESULT RemoveMembers(LONG count, IUnknown** members) override { return RemoveMembersOf(List(), count, members); }
  HRESULT RemoveAllMembers() override { return RemoveAllMembersOf(List()); }
  HRESULT IsMemberContainer() override { return S_OK; }

 private:
  MemberList& List() { return static_cast<Owner*>(this)->Members(); }
};

}  // namespace drawcore
