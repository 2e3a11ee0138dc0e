#include "lgrpobj.h"

#include "drawcore/eng.h"
#include "layerobj.h"
#include "tierutil.h"

namespace {
constexpr const char kSource[] = "dax\\tierdata\\lgrpobj.cpp";

HRESULT Report(HRESULT hr, int line) { return HRerr(hr, nullptr, kSource, line); }
}  // namespace

LayerGroupObject::LayerGroupObject(IUnknown*)
    : AutomationWrapper(CLSID_LayerGroupObject, IID_ILayerGroupObject, DIID_LayerGroup, false) {}

HRESULT LayerGroupObject::Group(com::Ref<IVexLayerGroup>& group) {
  HRESULT hr = Engine(IID_IVexLayerGroup, group);
  return FAILED(hr) ? Report(hr, __LINE__) : hr;
}

HRESULT LayerGroupObject::Member(IVexLayerGroup* group, const VARIANT& index, IUnknown** member) {
  IndexLookups lookups{
      [&](LPCOLESTR name, IUnknown** found) { return group->MemberByName(name, found); },
      [&](LONG id, IUnknown** found) { return group->MemberById(id, found); },
      [&](LONG position, IUnknown** found) { return group->MemberByPosition(position, found); }};
  return LookUpIndex(index, lookups, member, kSource);
}

template <class Change>
HRESULT LayerGroupObject::Modify(Change change) {
  com::Ref<IVexLayerGroup> group;
  HRESULT hr = Group(group);
  if (FAILED(hr)) return hr;
  if (FAILED(hr = EngNotifyModify(group.get(), IID_IVexLayerGroup))) return Report(hr, __LINE__);
  hr = change(group.get());
  if (hr == E_INVALIDARG || hr == DISP_E_BADINDEX || hr == DISP_E_TYPEMISMATCH) return hr;
  if (FAILED(hr)) return Report(hr, __LINE__);
  if (FAILED(hr = EngRecompute())) return Report(hr, __LINE__);
  return S_OK;
}

HRESULT LayerGroupObject::Item(VARIANT index, IDispatch** out) {
  if (!out) return E_POINTER;  // checked before anything is looked up
  *out = nullptr;
  com::Ref<IVexLayerGroup> group;
  HRESULT hr = Group(group);
  if (FAILED(hr)) return hr;
  com::Ref<IUnknown> member;
  if (FAILED(hr = Member(group.get(), index, member.put()))) return hr;
  return DispatchOf(member.get(), out, kSource);
}

HRESULT LayerGroupObject::get_Application(IDispatch** out) { return CollectionApplication(out, kSource); }

HRESULT LayerGroupObject::get_Parent(IDispatch** out) { return LayerParent(EngineObject(), out, kSource); }

HRESULT LayerGroupObject::get_Count(LONG* out) {
  if (!out) return E_POINTER;
  com::Ref<IVexLayerGroup> group;
  HRESULT hr = Group(group);
  if (SUCCEEDED(hr) && FAILED(hr = group->GetCount(out))) return Report(hr, __LINE__);
  return hr;
}

HRESULT LayerGroupObject::AddMember(IUnknown* layer) {
  com::Ref<IUnknown> member;
  HRESULT hr = layer ? layer->QueryInterface(IID_IUnknown, member.put_void()) : E_POINTER;
  if (FAILED(hr)) return Report(hr, __LINE__);
  return Modify([&](IVexLayerGroup* group) { return group->AddMember(member.get()); });
}

HRESULT LayerGroupObject::Delete() {
  HRESULT hr = EngineObject() ? EngDeleteObject(EngineObject()) : E_UNEXPECTED;
  if (SUCCEEDED(hr)) hr = EngRecompute();
  return FAILED(hr) ? Report(hr, __LINE__) : S_OK;
}

HRESULT LayerGroupObject::RemoveMember(VARIANT index) {
  com::Ref<IVexLayerGroup> group;
  HRESULT hr = Group(group);
  if (FAILED(hr)) return hr;
  com::Ref<IUnknown> member;
  if (FAILED(hr = Member(group.get(), index, member.put()))) return hr;
  return Modify([&](IVexLayerGroup* changed) { return changed->RemoveMember(member.get()); });
}

HRESULT LayerGroupObject::put_Name(BSTR name) {
  return Modify([&](IVexLayerGroup* group) { return group->SetName(name); });
}

HRESULT LayerGroupObject::get_Name(BSTR* out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  com::Ref<IVexLayerGroup> group;
  HRESULT hr = Group(group);
  if (SUCCEEDED(hr) && FAILED(hr = group->GetName(out))) return Report(hr, __LINE__);
  return hr;
}

HRESULT LayerGroupObject::put_Description(BSTR text) {
  return Modify([&](IVexLayerGroup* group) { return group->SetText(text); });
}

HRESULT LayerGroupObject::get_Description(BSTR* out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  com::Ref<IVexLayerGroup> group;
  HRESULT hr = Group(group);
  if (SUCCEEDED(hr) && FAILED(hr = group->GetText(out))) return Report(hr, __LINE__);
  return hr;
}

HRESULT LayerGroupObject::get_InternalId(BSTR* out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  com::Ref<IVexLayerGroup> group;
  LONG id = 0;
  HRESULT hr = Group(group);
  if (FAILED(hr)) return hr;
  if (FAILED(hr = group->GetId(&id))) return Report(hr, __LINE__);
  return InternalIdText(id, out);
}

HRESULT LayerGroupObject::get__NewEnum(IUnknown** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  com::Ref<IVexLayerGroup> group;
  com::Ref<IEnumUnknown> members;
  HRESULT hr = Group(group);
  if (FAILED(hr)) return hr;
  if (FAILED(hr = group->EnumMembers(members.put()))) return Report(hr, __LINE__);
  return NewDispatchEnum(members.get(), out, kSource);
}
