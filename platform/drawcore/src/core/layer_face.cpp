/*
 * Answers questions about one layer for the engine's own layer face. Name, text, id, protection
 * and value are passed on to the LayerHandle; element count, position, group count and the like
 * are worked out from the manager's tables at each call, so no result can go stale. Once the
 * manager has dropped the layer, Entry gives null and the ReadEntry calls answer E_FAIL.
 */
#include "layer_face.h"

#include <algorithm>

#include "drawcore/document.h"
#include "drawcore/eng.h"
#include "layer_handle.h"

namespace drawcore {

// The layer does not keep the faces its GetFace makes, so this reference closes no cycle.
LayerFace::LayerFace(LayerHandle* layer) : SimpleObject(IID_IVexLayerFace), layer_(layer) { layer_->AddRef(); }

LayerFace::~LayerFace() { layer_->Release(); }

const LayerEntry* LayerFace::Entry() const { return layer_->Manager()->FindLayer(layer_->Id()); }

HRESULT LayerFace::GetName(BSTR* name) { return layer_->GetName(name); }

HRESULT LayerFace::GetText(BSTR* text) { return layer_->GetText(text); }

HRESULT LayerFace::GetId(LONG* id) { return layer_->GetId(id); }

HRESULT LayerFace::GetParent(IDispatch** parent) {
  if (!parent) return E_POINTER;
  *parent = nullptr;
  com::Ref<IVexPersistManager> document;
  // The parent is the document the layer belongs to, handed out as IDispatch with the reference
  // that QueryInterface adds.
  HRESULT hr = EngGetObjectDocument(static_cast<IVexLayer*>(layer_), document.put());
  return SUCCEEDED(hr) ? document->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(parent)) : hr;
}

HRESULT LayerFace::GetProtection(LONG* flag) { return layer_->GetProtection(flag); }

HRESULT LayerFace::GetValue(LONG* value) { return layer_->GetValue(value); }

HRESULT LayerFace::GetElementCount(LONG* count) {
  Document* document = layer_->Manager()->OwnerDocument();
  return ReadEntry(Entry(), count, [&](const LayerEntry& entry) {
    // A manager without a document has no elements to count, so the answer is 0 and not an error.
    if (!document) return LONG{0};
    const auto& elements = document->Elements();
    return static_cast<LONG>(std::count_if(elements.begin(), elements.end(),
                                           [&](Element* element) { return element->LayerId() == entry.id; }));
  });
}

HRESULT LayerFace::GetActive(LONG* active) {
  return ReadEntry(Entry(), active, [&](const LayerEntry& entry) { return LONG{entry.id == layer_->Manager()->ActiveId()}; });
}

HRESULT LayerFace::GetPosition(LONG* position) {
  const auto& layers = layer_->Manager()->Layers();
  // entry points into the same vector, so the distance from its start is the index: the first
  // layer gives 1, the third 3, as LayerByPosition expects.
  return ReadEntry(Entry(), position, [&](const LayerEntry& entry) { return static_cast<LONG>(&entry - layers.data() + 1); });
}

HRESULT LayerFace::GetGroupCount(LONG* count) {
  const auto& groups = layer_->Manager()->Groups();
  return ReadEntry(Entry(), count, [&](const LayerEntry& entry) {
    // Groups store member ids and layers know nothing of their groups, so each group's list is
    // searched.
    return static_cast<LONG>(std::count_if(groups.begin(), groups.end(), [&](const LayerGroupEntry& group) {
      return std::find(group.members.begin(), group.members.end(), entry.id) != group.members.end();
    }));
  });
}

HRESULT LayerFace::GetManager(IUnknown** manager) { return layer_->Relation().GetRelated(manager, IID_VexRelatedLayerManager); }

HRESULT LayerFace::GetDisplayName(BSTR* text) {
  // A layer "Walls" with the text "outer" shows as "Walls (outer)", without a text as "Walls".
  return ReadEntryText(Entry(), text, [](const LayerEntry& entry) {
    return entry.text.empty() ? entry.name : entry.name + L" (" + entry.text + L")";
  });
}

}  // namespace drawcore
