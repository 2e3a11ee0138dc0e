/*
 * Serves a layer group's members to automation clients. Item and RemoveMember turn an index into a
 * member through the same look-up, so they accept the same indexes. Membership changes run inside
 * Modify, reads go through Wrapped, Read or ReadWrapped, and engine objects are handed out as
 * dispatch wrappers.
 */
#include "lgrpobj.h"

#include "drawcore/eng.h"
#include "tierutil.h"

#define VEX_SOURCE_PATH "dax\\tierdata\\lgrpobj.cpp"

LayerGroupObject::LayerGroupObject(IUnknown*)
    : TierObject(CLSID_LayerGroupObject, IID_ILayerGroupObject, DIID_LayerGroup, IID_IVexLayerGroup) {}

// The three look-ups search this group and not the whole sheet. They borrow group, so the caller
// must hold its reference until the call returns.
HRESULT LayerGroupObject::Member(IVexLayerGroup* group, const VARIANT& index, IUnknown** member) {
  IndexLookups lookups{
      [&](LPCOLESTR name, IUnknown** found) { return group->MemberByName(name, found); },
      [&](LONG id, IUnknown** found) { return group->MemberById(id, found); },
      [&](LONG position, IUnknown** found) { return group->MemberByPosition(position, found); }};
  return LookUpIndex(index, lookups, member, VEX_SOURCE_PATH);
}

HRESULT LayerGroupObject::Item(VARIANT index, IDispatch** out) {
  if (!out) return E_POINTER;  // checked before anything is looked up
  *out = nullptr;
  com::Ref<IVexLayerGroup> group;
  HRESULT hr = Wrapped(group);
  if (FAILED(hr)) return hr;
  com::Ref<IUnknown> member;
  if (FAILED(hr = Member(group.get(), index, member.put()))) return hr;
  return DispatchOf(member.get(), out, VEX_SOURCE_PATH);
}

HRESULT LayerGroupObject::get_Count(LONG* out) { return Read(&IVexLayerGroup::GetCount, out); }

// The layer is reduced to its IUnknown before Modify starts, so a null or failing argument ends
// here with no change begun.
HRESULT LayerGroupObject::AddMember(IUnknown* layer) {
  com::Ref<IUnknown> member;
  HRESULT hr = layer ? layer->QueryInterface(IID_IUnknown, member.put_void()) : E_POINTER;
  if (FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  return Modify([&](IVexLayerGroup* group) { return group->AddMember(member.get()); });
}

// Deletes the group object itself through the engine; a failed deletion skips the recompute.
HRESULT LayerGroupObject::Delete() {
  HRESULT hr = EngineObject() ? EngDeleteObject(EngineObject()) : E_UNEXPECTED;
  if (SUCCEEDED(hr)) hr = EngRecompute();
  return FAILED(hr) ? HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__) : S_OK;
}

HRESULT LayerGroupObject::RemoveMember(VARIANT index) {
  com::Ref<IVexLayerGroup> group;
  HRESULT hr = Wrapped(group);
  if (FAILED(hr)) return hr;
  com::Ref<IUnknown> member;
  // Resolving the index ahead of Modify means that one that finds nothing returns its error before
  // the change starts.
  if (FAILED(hr = Member(group.get(), index, member.put()))) return hr;
  return Modify([&](IVexLayerGroup* changed) { return changed->RemoveMember(member.get()); });
}

HRESULT LayerGroupObject::get__NewEnum(IUnknown** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  com::Ref<IEnumUnknown> members;
  HRESULT hr = ReadWrapped([&](IVexLayerGroup* group) { return group->EnumMembers(members.put()); });
  // The engine enumerates plain IUnknown members; the new enumerator wraps them for clients that
  // expect dispatch objects.
  return FAILED(hr) ? hr : NewDispatchEnum(members.get(), out, VEX_SOURCE_PATH);
}
