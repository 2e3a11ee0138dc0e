// The engine's own face of a layer (IVexLayerFace): what the layer tells about itself, read
// from its manager's entry each time.
#pragma once

#include "com/ref.h"
#include "com/simple_object.h"
#include "drawcore/layer_interfaces.h"

namespace drawcore {

class LayerHandle;
struct LayerEntry;

class LayerFace final : public com::SimpleObject<IVexLayerFace> {
 public:
  explicit LayerFace(LayerHandle* layer);  // one reference for the caller

  HRESULT GetName(BSTR* name) override;
  HRESULT GetText(BSTR* text) override;
  HRESULT GetId(LONG* id) override;
  HRESULT GetParent(IDispatch** parent) override;
  HRESULT GetProtection(LONG* flag) override;
  HRESULT GetValue(LONG* value) override;
  HRESULT GetElementCount(LONG* count) override;
  HRESULT GetActive(LONG* active) override;
  HRESULT GetPosition(LONG* position) override;
  HRESULT GetGroupCount(LONG* count) override;
  HRESULT GetManager(IUnknown** manager) override;
  HRESULT GetDisplayName(BSTR* text) override;

 private:
  ~LayerFace();
  const LayerEntry* Entry() const;

  LayerHandle* layer_;  // counted
};

}  // namespace drawcore
