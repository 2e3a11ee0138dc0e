// The object of one layer group of a layer manager: IVexLayerGroup over the manager's entry
// of its id.
#pragma once

#include <cstdint>

#include "com/counted.h"
#include "com/ref.h"
#include "drawcore/layer_manager.h"
#include "manager_relation.h"

namespace drawcore {

class LayerGroupHandle final : public com::Counted<IVexLayerGroup> {
 public:
  // With one reference for the caller.
  static LayerGroupHandle* Create(LayerManager* manager, uint16_t id) { return new LayerGroupHandle(manager, id); }
  static LayerGroupHandle* From(IUnknown* object);  // no reference
  uint16_t Id() const { return id_; }
  LayerManager* Manager() const { return manager_.get(); }

  HRESULT QueryInterface(REFIID iid, void** out) override;
  HRESULT GetId(LONG* id) override;
  HRESULT EnumMembers(IEnumUnknown** members) override;
  HRESULT MemberByName(LPCOLESTR name, IUnknown** layer) override;
  HRESULT MemberById(LONG id, IUnknown** layer) override;
  HRESULT MemberByPosition(LONG position, IUnknown** layer) override;
  HRESULT GetCount(LONG* count) override;
  HRESULT AddMember(IUnknown* layer) override;
  HRESULT RemoveMember(IUnknown* layer) override;
  HRESULT SetName(BSTR name) override;
  HRESULT GetName(BSTR* name) override;
  HRESULT SetText(BSTR text) override;
  HRESULT GetText(BSTR* text) override;

 private:
  LayerGroupHandle(LayerManager* manager, uint16_t id) : manager_(manager), id_(id) {}
  ~LayerGroupHandle() override { manager_->Forget(this, id_); }  // the manager hands out a new one when asked again
  const LayerGroupEntry* Entry() const { return manager_->FindGroup(id_); }
  // The member layer's object when `found` is a member, S_FALSE otherwise.
  HRESULT MemberAnswer(const LayerEntry* found, IUnknown** layer);

  com::Ref<LayerManager> manager_;
  uint16_t id_;
  ManagerRelation relation_{static_cast<IVexLayerGroup*>(this), manager_.get(), [this] { return Entry() != nullptr; }};
};

}  // namespace drawcore
