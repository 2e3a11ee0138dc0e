#include "tierhelp/tierhelp.h"

#include "com/ref.h"
#include "drawcore/document.h"
#include "drawcore/document_interfaces.h"
#include "drawcore/layer_manager.h"

HRESULT TierGetLayerCollection(IUnknown* sheet, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (iid != IID_IUnknown && iid != IID_IVexLayerManager) return E_NOINTERFACE;
  auto shown = COM_QUERY_AS(IVexSheet, sheet);
  if (!shown) return E_INVALIDARG;
  com::Ref<IUnknown> document;
  if (FAILED(shown->GetDocument(IID_IUnknown, document.put_void()))) return E_INVALIDARG;
  drawcore::Document* owner = drawcore::Document::From(document.get());
  if (!owner) return E_INVALIDARG;
  return owner->LayerTable().QueryInterface(iid, out);
}
