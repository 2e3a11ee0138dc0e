/*
 * Dissolves selected groups and lifts selected members out of theirs, then selects the results.
 * WorkOn sizes one result array up front, passes each element to Dissolve, to Ungroup or straight
 * to that array, and fills the select set from it at the end. Both helpers give elements their new
 * container before an emptied group is deleted. A failing step ends the work before the select set
 * is refilled.
 */
#include "dropgg.h"

#include "clustersids.h"
#include "com/ref.h"
#include "drawcore/element_interfaces.h"
#include "drawcore/eng.h"

IMPLEMENT_VEX_COMMAND(DropGG, VexMsgTarget, CLSID_DropGG, kDropGroupProgId)

HRESULT DropGG::WorkOn(ElementArray& selection) {
  // The selection array holds its own references, so emptying the select set does not lose the
  // elements.
  HRESULT hr = m_pSelectSet->Clear();
  if (FAILED(hr)) return Report(hr);
  LONG total = 0;
  // Append does not grow the array, so the room is counted first: a line and a group of three need
  // 1 + 3 = 4 slots.
  if (FAILED(hr = CountAfterDrop(selection, &total))) return hr;
  ElementArray selected;
  if (FAILED(hr = selected.Reserve(total))) return Report(hr);
  for (LONG i = 0; i < selection.Count(); ++i) {
    IUnknown* element = selection[i];
    auto container = COM_QUERY_AS(IVexGraphicContainer, element);
    // Groups dissolve; a container that is not a group stays put and is only reselected; anything
    // else may leave its group.
    if (container && container->IsMemberContainer() == S_OK) hr = Dissolve(container.get(), element, selected);
    else if (container) hr = selected.Append(element);
    else if (SUCCEEDED(hr = Ungroup(element))) hr = selected.Append(element);
    if (FAILED(hr)) return hr;
  }
  if (FAILED(hr = m_pSelectSet->Clear())) return Report(hr);
  if (FAILED(hr = m_pSelectSet->AddArray(selected.Count(), selected.Data()))) return Report(hr);
  if (FAILED(hr = EngRecompute())) return Report(hr);
  return S_OK;
}

// A group counts its members, any other element itself.
HRESULT DropGG::CountAfterDrop(ElementArray& selection, LONG* total) {
  *total = 0;
  for (LONG i = 0; i < selection.Count(); ++i) {
    LONG members = 1;
    if (IsGroupElement(selection[i])) {
      HRESULT hr = COM_QUERY_AS(IVexGraphicContainer, selection[i])->GetCount(&members);
      if (FAILED(hr)) return Report(hr);
    }
    *total += members;
  }
  return S_OK;
}

// The members enter the group's owner as one block, the frontmost first, so they keep their
// drawing order; the emptied group is deleted. A refused add puts them back in the group.
HRESULT DropGG::Dissolve(IVexGraphicContainer* group, IUnknown* element, ElementArray& selected) {
  LONG count = 0;
  HRESULT hr = group->GetCount(&count);
  if (FAILED(hr)) return Report(hr);
  ElementArray members;
  if (FAILED(hr = members.Reserve(count))) return Report(hr);
  com::Ref<IEnumUnknown> enumeration;
  if (FAILED(hr = group->EnumMembers(enumeration.put()))) return Report(hr);
  for (com::Ref<IUnknown> member; enumeration->Next(1, member.put(), nullptr) == S_OK;) {
    selected.Append(member.get());
    members.Append(member.get());
  }
  // Enumeration runs back to front, while AddMembers takes the frontmost first: a, b, c becomes c,
  // b, a.
  members.Reverse();
  com::Ref<IVexGraphicContainer> owner;
  if (FAILED(hr = GetOwnerContainer(element, owner.put()))) return Report(hr);
  if (!owner || owner->IsMemberContainer() != S_OK) return S_OK;
  if (FAILED(hr = EngNotifyModifyContainer(group))) return Report(hr);
  // From here until the add below, the members are in no container; the references in the array
  // still hold them.
  if (FAILED(hr = group->RemoveAllMembers())) return Report(hr);
  if (members.Count() > 0) {
    if (FAILED(hr = EngNotifyModifyContainer(owner.get()))) return Report(hr);
    for (LONG i = 0; i < members.Count(); ++i)
      if (FAILED(hr = EngNotifyModify(members[i], IID_IVexGraphic))) break;
    if (SUCCEEDED(hr)) hr = owner->AddMembers(members.Count(), members.Data());
    // Reached by a failed announcement as well as a refused add, since the members are already out
    // of the group by then. The first failure is the one answered.
    if (FAILED(hr)) {
      Report(hr);
      HRESULT back = group->AddMembers(members.Count(), members.Data());
      if (FAILED(back)) Report(back);
      return hr;
    }
  }
  if (FAILED(hr = EngDeleteObject(element))) return Report(hr);
  return S_OK;
}

// A member of a group moves to the container the engine names for it; a group it leaves
// empty is deleted once the element has its new place.
HRESULT DropGG::Ungroup(IUnknown* element) {
  com::Ref<IVexGraphicContainer> owner;
  HRESULT hr = GetOwnerContainer(element, owner.put());
  if (FAILED(hr)) return Report(hr);
  if (hr != S_OK || !owner || owner->IsMemberContainer() != S_OK) return S_OK;
  com::Ref<IUnknown> targetObject;
  if (FAILED(hr = EngGetUngroupTarget(element, targetObject.put()))) return Report(hr);
  auto target = COM_QUERY_AS(IVexGraphicContainer, targetObject.get());
  if (!target || SameObject(target.get(), owner.get())) return S_OK;
  // Read before the move, so 1 means that the element is the last member and the group can go.
  LONG count = 0;
  if (FAILED(hr = owner->GetCount(&count))) return Report(hr);
  if (FAILED(hr = EngNotifyModify(owner.get(), IID_IVexGraphicContainer))) return Report(hr);
  if (FAILED(hr = MoveToContainer(element, owner.get(), target.get()))) return hr;
  if (count == 1 && FAILED(hr = EngDeleteObject(owner.get()))) return Report(hr);
  return S_OK;
}
