// The object of one layer of a layer manager: IVexLayer over the manager's entry of its id.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "com/counted.h"
#include "com/ref.h"
#include "drawcore/element_interfaces.h"
#include "drawcore/leader_interfaces.h"
#include "drawcore/layer_manager.h"
#include "manager_relation.h"

namespace drawcore {

class LayerHandle final : public com::Counted<IVexLayer, IVexClassInfo, IVexFaceManager> {
 public:
  // With one reference for the caller.
  static LayerHandle* Create(LayerManager* manager, uint16_t id) { return new LayerHandle(manager, id); }
  static LayerHandle* From(IUnknown* object);  // no reference
  uint16_t Id() const { return id_; }
  LayerManager* Manager() const { return manager_.get(); }
  IVexRelatedObjects& Relation() { return relation_; }

  HRESULT QueryInterface(REFIID iid, void** out) override;
  HRESULT GetProtection(LONG* flag) override;
  HRESULT GetId(LONG* id) override;
  HRESULT SetProtection(LONG flag) override;
  HRESULT SetName(BSTR name) override;
  HRESULT GetName(BSTR* name) override;
  HRESULT SetText(BSTR text) override;
  HRESULT GetText(BSTR* text) override;
  HRESULT GetValue(LONG* value) override;
  HRESULT SetValue(LONG value) override;
  HRESULT GetClassId(CLSID* out) override;
  HRESULT GetOwnerRecord(LONG* out) override;
  HRESULT GetFace(REFIID iid, void** face) override;             // the engine's own layer face

 private:
  LayerHandle(LayerManager* manager, uint16_t id) : manager_(manager), id_(id) {}
  ~LayerHandle() override { manager_->Forget(this, id_); }  // the manager hands out a new one when asked again
  // The face interface: the face a module registered (made once, kept while this lives), or
  // the engine's own.
  HRESULT QueryFace(void** out);
  const LayerEntry* Entry() const { return manager_->FindLayer(id_); }

  com::Ref<LayerManager> manager_;
  uint16_t id_;
  ManagerRelation relation_{static_cast<IVexLayer*>(this), manager_.get(), [this] { return Entry() != nullptr; }};
  com::Ref<IUnknown> face_;  // the registered face's own IUnknown, aggregated into this
  bool faceAsked_ = false;
};

// A new string of text, E_POINTER for a null out.
HRESULT CopyOut(const std::wstring& text, BSTR* out);

// A value of a layer's or a group's entry, null once its manager dropped it: E_POINTER for a
// null out, E_FAIL for a dropped entry. field is a member of the entry or a reading of it.
template <class Entry, class Field>
HRESULT ReadEntry(const Entry* entry, LONG* out, Field field) {
  if (!out) return E_POINTER;
  if (!entry) return E_FAIL;
  *out = static_cast<LONG>(std::invoke(field, *entry));
  return S_OK;
}

// A text of the entry as a new string; a null one when it cannot be read.
template <class Entry, class Field>
HRESULT ReadEntryText(const Entry* entry, BSTR* out, Field field) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!entry) return E_FAIL;
  return CopyOut(std::invoke(field, *entry), out);
}

}  // namespace drawcore
