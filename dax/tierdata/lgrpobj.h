// The automation object of one layer group: its members (look-up, count, adding, removing,
// enumeration), name, second text, internal id and deletion.
#pragma once

#include "drawcore/layer_interfaces.h"
#include "tierface/tierauto.h"
#include "tierobj.h"

class LayerGroupObject final : public TierObject<ILayerGroupObject, IVexLayerGroup> {
 public:
  explicit LayerGroupObject(IUnknown* outer);

  HRESULT Item(VARIANT index, IDispatch** out) override;
  HRESULT get_Count(LONG* out) override;
  HRESULT AddMember(IUnknown* layer) override;
  HRESULT Delete() override;
  HRESULT RemoveMember(VARIANT index) override;
  HRESULT get__NewEnum(IUnknown** out) override;

 private:
  HRESULT Member(IVexLayerGroup* group, const VARIANT& index, IUnknown** member);
};
