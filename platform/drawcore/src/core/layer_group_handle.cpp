/*
 * Presents one layer group as an object that stores its manager and the group's id, not the entry.
 * Reads look the entry up anew, so after the group is deleted they fail with E_FAIL instead of
 * touching old memory, and they work again if the deletion is undone. Changes go to the manager,
 * which records them for undo and notifies. Layers are handed out as objects with a reference for
 * the caller.
 */
#include "layer_group_handle.h"

#include <algorithm>

#include "com/unknown_enum.h"
#include "com/query_among.h"
#include "layer_handle.h"
#include "wrapper_query.h"

// Private to this engine: asked of any IUnknown, answers the group object itself (no reference).
VEX_IID(IID_DrawcoreLayerGroupHandle, 7E3F1A01-5C2B-4D61-9A40-3D1E0A6B2CF2);

namespace drawcore {

LayerGroupHandle* LayerGroupHandle::From(IUnknown* object) { return com::FromPrivate<LayerGroupHandle>(object, IID_DrawcoreLayerGroupHandle); }

HRESULT LayerGroupHandle::QueryInterface(REFIID iid, void** out) {
  if (com::AnswerPrivate(this, iid, IID_DrawcoreLayerGroupHandle, out)) return S_OK;
  // relation_ is a member and not a base class, so QueryAmong could not reach it.
  if (iid == IID_IVexRelatedObjects) return com::GivePart(this, static_cast<IVexRelatedObjects*>(&relation_), out);
  HRESULT hr = com::QueryAmong<IVexLayerGroup>(this, iid, out, {IID_IVexLayerGroup});
  // Only an interface the group itself lacks goes on to the automation wrapper; other results are
  // final.
  if (hr != E_NOINTERFACE) return hr;
  return AnswerThroughWrapper(CLSID_LayerGroupObject, static_cast<IVexLayerGroup*>(this), nullptr, DIID_LayerGroup, iid,
                              out);
}

HRESULT LayerGroupHandle::GetId(LONG* id) {
  if (!id) return E_POINTER;
  // The id itself is fixed, but a deleted group must not report one.
  if (!Entry()) return E_FAIL;
  *id = kLayerGroupEngineIdBase + id_;
  return S_OK;
}

HRESULT LayerGroupHandle::EnumMembers(IEnumUnknown** members) {
  if (!members) return E_POINTER;
  *members = nullptr;
  const LayerGroupEntry* entry = Entry();
  if (!entry) return E_FAIL;
  std::vector<IUnknown*> layers;
  for (uint16_t member : entry->members)
    if (IUnknown* layer = manager_->LayerObject(member)) layers.push_back(layer);
  *members = com::UnknownEnum::Create(layers);
  // LayerObject added a reference to each object for this method, which are given up once the
  // enumerator is built.
  com::ReleaseAll(layers);
  return S_OK;
}

HRESULT LayerGroupHandle::MemberAnswer(const LayerEntry* found, IUnknown** layer) {
  const LayerGroupEntry* entry = Entry();
  if (!entry) return E_FAIL;
  // The manager finds layers outside this group too, so the id must also be in the member list.
  // The callers have already set *layer to null for the S_FALSE case.
  if (!found || std::find(entry->members.begin(), entry->members.end(), found->id) == entry->members.end())
    return S_FALSE;
  *layer = manager_->LayerObject(found->id);
  return S_OK;
}

HRESULT LayerGroupHandle::MemberByName(LPCOLESTR name, IUnknown** layer) {
  if (!layer) return E_POINTER;
  *layer = nullptr;
  if (!name) return E_POINTER;
  return MemberAnswer(manager_->FindLayer(std::wstring(name)), layer);
}

HRESULT LayerGroupHandle::MemberById(LONG id, IUnknown** layer) {
  if (!layer) return E_POINTER;
  *layer = nullptr;
  // The low 16 bits pick the layer, so an id from LayerHandle::GetId works here as long as
  // kLayerEngineIdBase leaves those bits zero.
  return MemberAnswer(manager_->FindLayer(static_cast<uint16_t>(id & 0xFFFF)), layer);
}

HRESULT LayerGroupHandle::MemberByPosition(LONG position, IUnknown** layer) {
  if (!layer) return E_POINTER;
  *layer = nullptr;
  const LayerGroupEntry* entry = Entry();
  if (!entry) return E_FAIL;
  // Positions count from 1 in the order the members were added; 0, negative numbers and those past
  // the end give S_FALSE.
  if (position < 1 || static_cast<size_t>(position) > entry->members.size()) return S_FALSE;
  *layer = manager_->LayerObject(entry->members[static_cast<size_t>(position) - 1]);
  return S_OK;
}

HRESULT LayerGroupHandle::GetCount(LONG* count) {
  return ReadEntry(Entry(), count, [](const LayerGroupEntry& entry) { return entry.members.size(); });
}

HRESULT LayerGroupHandle::AddMember(IUnknown* layer) {
  // The id is 0 for a deleted layer or one of another manager, whose equal number would otherwise
  // name the wrong layer here.
  uint16_t id = manager_->LayerIdOf(layer);
  if (!id) return E_INVALIDARG;
  return manager_->AddToGroup(id_, id);
}

HRESULT LayerGroupHandle::RemoveMember(IUnknown* layer) {
  uint16_t id = manager_->LayerIdOf(layer);
  if (!id) return E_INVALIDARG;
  return manager_->RemoveFromGroup(id_, id);
}

// A null BSTR counts as an empty string, which the manager refuses as a name but SetText accepts
// as an empty text.
HRESULT LayerGroupHandle::SetName(BSTR name) { return manager_->RenameGroup(id_, name ? name : L""); }

HRESULT LayerGroupHandle::GetName(BSTR* name) { return ReadEntryText(Entry(), name, &LayerGroupEntry::name); }

HRESULT LayerGroupHandle::SetText(BSTR text) { return manager_->SetGroupText(id_, text ? text : L""); }

HRESULT LayerGroupHandle::GetText(BSTR* text) { return ReadEntryText(Entry(), text, &LayerGroupEntry::text); }

}  // namespace drawcore
