// The layer face: aggregated by the engine into its layer objects when their face interface
// is asked. It hands most slots on to the engine's own layer face, answers the parent slot
// with the layer's automation parent and refuses the slots it does not offer.
#pragma once

#include "drawcore/layer_interfaces.h"
#include "facebase/facebase.h"

class FLayer final : public FaceBase {
 public:
  explicit FLayer(IUnknown* outer) : FaceBase(outer) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;

 private:
  class Face final : public IVexLayerFace {
   public:
    explicit Face(FLayer* owner) : m_pOwner(owner) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT GetName(BSTR* name) override;
    HRESULT Reserved4() override { return E_UNEXPECTED; }
    HRESULT GetText(BSTR* text) override;
    HRESULT Reserved6() override { return E_UNEXPECTED; }
    HRESULT GetId(LONG* id) override;
    HRESULT GetParent(IDispatch** parent) override;
    HRESULT GetProtection(LONG* flag) override;
    HRESULT GetValue(LONG* value) override;
    HRESULT GetElementCount(LONG* count) override;
    HRESULT GetActive(LONG* active) override;
    HRESULT Reserved13() override { return E_UNEXPECTED; }
    HRESULT GetPosition(LONG* position) override;
    HRESULT Reserved15() override { return E_UNEXPECTED; }
    HRESULT GetGroupCount(LONG* count) override;
    HRESULT Reserved17() override { return E_UNEXPECTED; }
    HRESULT GetManager(IUnknown** manager) override;
    HRESULT Reserved19() override { return E_UNEXPECTED; }
    HRESULT GetDisplayName(BSTR* text) override;
    HRESULT Reserved21() override { return E_UNEXPECTED; }
    HRESULT Reserved22() override { return E_UNEXPECTED; }
    HRESULT Reserved23() override { return E_UNEXPECTED; }

   private:
    // The same slot of the engine's own face with the same argument; a failure is reported.
    template <class Slot, class Argument>
    HRESULT Forward(Slot slot, Argument argument);

    FLayer* m_pOwner;
  };

  ~FLayer() override = default;

  Face m_face{this};
};
